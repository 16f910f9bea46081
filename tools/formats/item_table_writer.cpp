/*
 * Builds the item tables, the rank list text, the recipe table and the item blocks of a save. For
 * the item tables one routine, Lay, walks a table's fields in file order and serves three uses:
 * gathering the column list, putting a row's values and counting the fields. Header and rows
 * therefore come from the same calls and stay in step. Rows must be added to a writer made for the
 * same table. Saved items go through one recursive routine, which both block functions use.
 */
#include "formats/item_table_writer.h"

#include <stdexcept>

namespace vorn_tools {
namespace {

// One column a field: the writer only needs names and type words.
struct Layout {
  // Set t to store values, columns to gather the header, or neither to count only. Both pointers
  // are borrowed, so what they point to must outlive the Layout.
  TblWriter* t;        // null: count fields into `fields`
  std::vector<TblColumn>* columns;
  std::size_t fields = 0;

  // Counts in every mode, but adds a column only while a header is being gathered.
  void Col(const std::string& name, uint32_t type) {
    ++fields;
    if (columns != nullptr) columns->push_back({name, type});
  }
  // In each of these methods the type word and the writer call must name the same width, as the
  // first fills the header and the second the row. Returning the Layout lets a case of Lay read as
  // a list of columns.
  Layout& U8(const char* n, uint8_t v) { Col(n, kTblU8); if (t) t->U8(v); return *this; }
  Layout& U16(const char* n, uint16_t v) { Col(n, kTblU16); if (t) t->U16(v); return *this; }
  Layout& U32(const char* n, uint32_t v) { Col(n, kTblU32); if (t) t->U32(v); return *this; }
  Layout& F32(const char* n, float v) { Col(n, kTblF32); if (t) t->F32(v); return *this; }
  Layout& Text(const char* n, const std::string& v) { Col(n, kTblText); if (t) t->Text(v); return *this; }
};

// Writes params[first] to params[first + 5] as pairs, 12 columns a call. The names carry the
// absolute index, so first = 12 gives ParamMin12 to ParamMax17.
void Ranges(Layout& l, const ItemTableRow& r, int first) {
  for (int i = first; i < first + 6; ++i) {
    // The temporary string lives to the end of the full statement, so its c_str() stays valid
    // throughout the call.
    l.U16(("ParamMin" + std::to_string(i)).c_str(), r.params[i][0]);
    l.U16(("ParamMax" + std::to_string(i)).c_str(), r.params[i][1]);
  }
}
// One column a parameter, taken from the first element of the pair; the second element is ignored.
void Singles(Layout& l, const ItemTableRow& r, int first) {
  for (int i = first; i < first + 6; ++i) l.U16(("Param" + std::to_string(i)).c_str(), r.params[i][0]);
}
void Descriptions(Layout& l, const ItemTableRow& r) {
  for (int i = 0; i < 4; ++i) l.Text(("Text" + std::to_string(i + 1)).c_str(), r.description[i]);
}
void ClassFlags(Layout& l, const ItemTableRow& r) {
  for (int i = 0; i < 20; ++i) l.U8(("Class" + std::to_string(i)).c_str(), r.classFlags[i]);
}
void Prices(Layout& l, const ItemTableRow& r) {
  l.U32("Price", r.price).U32("Sell", r.sellPrice).U32("Smith", r.smithPrice);
}
void Power(Layout& l, const ItemTableRow& r) {
  l.U16("BaseLimit", r.baseLimit).U32("PowerLevel", r.powerLevel).U32("SecondPower", r.secondPower);
}
void SocketCounts(Layout& l, const ItemTableRow& r) {
  l.U16("UpperMin", r.upperCount[0]).U16("UpperMax", r.upperCount[1]);
  l.U16("PrefillMin", r.prefillCount[0]).U16("PrefillMax", r.prefillCount[1]);
  l.U16("PrefillGroup", static_cast<uint16_t>(r.prefillGroup));
  l.U16("LowerMin", r.lowerCount[0]).U16("LowerMax", r.lowerCount[1]);
}
// All five upper ids come before the five lower ones, not in alternation.
void FixedSockets(Layout& l, const ItemTableRow& r) {
  for (int k = 0; k < 5; ++k) l.U32(("Upper" + std::to_string(k + 1)).c_str(), r.fixedUpper[k]);
  for (int k = 0; k < 5; ++k) l.U32(("Lower" + std::to_string(k + 1)).c_str(), r.fixedLower[k]);
}
void ArmourLooks(Layout& l, const ItemTableRow& r) {
  l.Text("ArmourMesh", r.armourMesh).Text("AltArmourMesh", r.altArmourMesh).U8("Glove", r.gloveFlag);
  l.Text("ArmourTexture", r.armourTexture).Text("Model", r.model).Text("Texture", r.texture);
}
void LearnLevels(Layout& l, const ItemTableRow& r) {
  for (int i = 0; i < 20; ++i) l.U16(("Learn" + std::to_string(i)).c_str(), r.learnLevels[i]);
}

// The order of calls in a case is the column order of that table. A change made here reaches
// header, rows and field count together, but the helpers are shared, so changing one of them
// alters every table that calls it.
void Lay(Layout& l, ItemTable table, const ItemTableRow& r) {
  switch (table) {
    case ItemTable::Plain:
      l.U32("ID", r.id).Text("Name", r.name);
      l.U16("Hp", r.recovery[0]).U16("WeaponRepair", r.recovery[1]).U16("RingRepair", r.recovery[2]);
      l.U16("Cure", r.recovery[3]).U32("Price", r.price).U32("Sell", r.sellPrice);
      l.Text("Model", r.model).Text("Texture", r.texture);
      Descriptions(l, r);
      return;
    case ItemTable::Important:
      l.U32("ID", r.id).Text("Name", r.name).U32("Price", r.price).Text("Model", r.model).Text("Texture", r.texture);
      Descriptions(l, r);
      return;
    case ItemTable::Buildup:
      l.U32("ID", r.id).Text("Name", r.name).U32("Extra", r.extraValue).U32("Level", r.requiredLevel);
      l.U16("BaseMin", r.base[0]).U16("BaseMax", r.base[1]);
      // The three calls cover parameters 0 to 17, 36 columns in all.
      Ranges(l, r, 0);
      Ranges(l, r, 6);
      Ranges(l, r, 12);
      Prices(l, r);
      l.Text("Model", r.model).Text("Texture", r.texture).Text("ExtraText", r.extraText);
      Descriptions(l, r);
      return;
    case ItemTable::Wepon:
      l.U32("ID", r.id).Text("Name", r.name).Text("Kind", r.weaponKindName).U32("Level", r.requiredLevel);
      l.U16("BaseMin", r.base[0]).U16("BaseMax", r.base[1]);
      Power(l, r);
      SocketCounts(l, r);
      l.U32("DurabilityMin", r.durability[0]).U32("DurabilityMax", r.durability[1]);
      l.F32("Reach", r.weaponValues[0]).F32("Blade", r.weaponValues[1]);
      // Weapons take parameters 0 to 5 and 12 to 17; values a row holds in 6 to 11 are not
      // written. Rings and guards take 0 to 11 instead.
      Ranges(l, r, 0);
      Ranges(l, r, 12);
      Prices(l, r);
      l.Text("Model", r.model).Text("Texture", r.texture);
      Descriptions(l, r);
      ClassFlags(l, r);
      return;
    case ItemTable::Ring:
      l.U32("ID", r.id).Text("Name", r.name).U32("Level", r.requiredLevel);
      l.U16("BaseMin", r.base[0]).U16("BaseMax", r.base[1]);
      Power(l, r);
      SocketCounts(l, r);
      l.U32("DurabilityMin", r.durability[0]).U32("DurabilityMax", r.durability[1]);
      Ranges(l, r, 0);
      Ranges(l, r, 6);
      Prices(l, r);
      l.Text("Model", r.model).Text("Texture", r.texture);
      Descriptions(l, r);
      ClassFlags(l, r);
      return;
    case ItemTable::Guard:
      l.U32("ID", r.id).Text("Name", r.name).U32("Level", r.requiredLevel).U16("Part", r.armourPart);
      l.U16("KindBits", r.kindBits).U16("BaseMin", r.base[0]).U16("BaseMax", r.base[1]);
      Power(l, r);
      // Guards have only the lower socket counts, so SocketCounts, which also writes the upper and
      // prefill columns, does not fit here.
      l.U16("LowerMin", r.lowerCount[0]).U16("LowerMax", r.lowerCount[1]);
      Ranges(l, r, 0);
      Ranges(l, r, 6);
      Prices(l, r);
      ArmourLooks(l, r);
      Descriptions(l, r);
      ClassFlags(l, r);
      return;
    case ItemTable::Skill:
      l.U32("ID", r.id).Text("Name", r.name);
      for (int i = 0; i < 5; ++i) l.U32(("Skill" + std::to_string(i + 1)).c_str(), r.skillValues[i]);
      l.U16("SocketLevel", r.socketLevel);
      Prices(l, r);
      l.Text("Model", r.model).Text("Texture", r.texture).Text("ExtraText", r.extraText);
      Descriptions(l, r);
      for (int i = 0; i < 9; ++i) l.U8(("WeaponKind" + std::to_string(i)).c_str(), r.weaponKindFlags[i]);
      LearnLevels(l, r);
      return;
    case ItemTable::Magic:
      l.U32("ID", r.id).Text("Name", r.name).U32("Magic1", r.magic1).U16("Magic2", r.magic2);
      l.U16("Magic3", r.magic3).U8("Magic4", r.magic4).U8("Magic5", r.magic5).U8("Magic6", r.magic6);
      l.U32("Magic7", r.magic7).U32("Magic8", r.magic8).U16("SocketLevel", r.socketLevel);
      Prices(l, r);
      l.Text("Model", r.model).Text("Texture", r.texture).Text("ExtraText", r.extraText);
      Descriptions(l, r);
      LearnLevels(l, r);
      return;
    case ItemTable::Hole:
      l.U32("ID", r.id).Text("Name", r.name).U16("SocketLevel", r.socketLevel);
      Prices(l, r);
      l.Text("Model", r.model).Text("Texture", r.texture);
      Descriptions(l, r);
      return;
    // The Fix tables store single values where the others store ranges: base[0] and durability[0]
    // stand alone, and Singles replaces Ranges. Socket ids take the place of the socket counts.
    case ItemTable::FixWepon:
      l.U32("ID", r.id).Text("Name", r.name).Text("Kind", r.weaponKindName).U32("Level", r.requiredLevel);
      l.U16("Base", r.base[0]);
      Power(l, r);
      l.U32("Durability", r.durability[0]).F32("Reach", r.weaponValues[0]).F32("Blade", r.weaponValues[1]);
      Singles(l, r, 0);
      Singles(l, r, 12);
      FixedSockets(l, r);
      Prices(l, r);
      l.Text("Model", r.model).Text("Texture", r.texture);
      Descriptions(l, r);
      ClassFlags(l, r);
      return;
    case ItemTable::FixRing:
      l.U32("ID", r.id).Text("Name", r.name).U32("Level", r.requiredLevel).U16("Base", r.base[0]);
      Power(l, r);
      l.U32("Durability", r.durability[0]);
      Singles(l, r, 0);
      Singles(l, r, 6);
      FixedSockets(l, r);
      Prices(l, r);
      l.Text("Model", r.model).Text("Texture", r.texture);
      Descriptions(l, r);
      ClassFlags(l, r);
      return;
    case ItemTable::FixGuard:
      l.U32("ID", r.id).Text("Name", r.name).U32("Level", r.requiredLevel).U16("Part", r.armourPart);
      l.U16("KindBits", r.kindBits).U16("Base", r.base[0]);
      Power(l, r);
      // Only the first lower socket has a column; fixedUpper and the other lower ids are left out
      // of this table.
      l.U32("Lower1", r.fixedLower[0]);
      Singles(l, r, 0);
      Singles(l, r, 6);
      Prices(l, r);
      ArmourLooks(l, r);
      Descriptions(l, r);
      ClassFlags(l, r);
      return;
  }
  // Each case returns, so this is reached only by a value that none of them handles.
  throw std::logic_error("unknown item table");
}

// Writes the item's fixed fields, its open bytes, a serial for each socket, the socketed items and
// last its own parameters. The socketed items are written by the same routine, so a reader has to
// finish them, nested ones included, before it reaches this item's parameters.
void PutSaved(Bytes& out, const SavedItem& item) {
  PutU32(out, item.id);
  PutU32(out, item.maxDurability);
  PutU32(out, item.durability);
  PutU16(out, static_cast<uint16_t>(item.baseValue));
  for (uint8_t b : item.upperOpen) PutU8(out, b);
  for (uint8_t b : item.lowerOpen) PutU8(out, b);
  // Any non-zero serial marks a filled socket; the reader gives new ones.
  uint32_t serial = 0x100;
  // An empty socket stores 0 and uses up no number. The counter runs on from upper to lower: upper
  // sockets filled, empty, filled give 0x101, 0, 0x102, and the next filled lower socket gets
  // 0x103.
  for (const auto& s : item.upper) PutU32(out, s.empty() ? 0 : ++serial);
  for (const auto& s : item.lower) PutU32(out, s.empty() ? 0 : ++serial);
  // Items follow in the order of their serials, with nothing for an empty socket, so the non-zero
  // serials tell which sockets the items belong to. Only the first element of a socket's list is
  // written.
  for (const auto& s : item.upper) {
    if (!s.empty()) PutSaved(out, s.front());
  }
  for (const auto& s : item.lower) {
    if (!s.empty()) PutSaved(out, s.front());
  }
  // Negative parameters keep their bits: -5 is stored as 0xFFFB.
  for (int16_t p : item.params) PutU16(out, static_cast<uint16_t>(p));
}

}  // namespace

// The enumerator's number is the index, so this list must keep the order of ItemTable.
const char* ItemTableFileName(ItemTable table) {
  static const char* const names[] = {"Item.tbl",         "InportantItem.tbl", "BuildupItem.tbl",  "WeponItem.tbl",
                                      "RingItem.tbl",     "GuardItem.tbl",     "SkillItem.tbl",    "MagicItem.tbl",
                                      "HoleItem.tbl",     "FixWeponItem.tbl",  "FixRingItem.tbl",  "FixGuardItem.tbl"};
  return names[static_cast<int>(table)];
}

// A dry run of Lay over a default row: with no writer set, its values are passed over and only
// names and types are kept.
TblWriter MakeItemTableWriter(ItemTable table) {
  std::vector<TblColumn> columns;
  Layout l{nullptr, &columns};
  Lay(l, table, ItemTableRow{});
  return TblWriter(columns);
}

// The writer must have been made for the same table, as nothing here compares the two. EndRow
// stays outside Lay because the header and counting runs have no row to close.
void AppendItemRow(TblWriter& writer, ItemTable table, const ItemTableRow& row) {
  Layout l{&writer, nullptr};
  Lay(l, table, row);
  writer.EndRow();
}

Bytes MakeItemTable(ItemTable table, const std::vector<ItemTableRow>& rows) {
  TblWriter writer = MakeItemTableWriter(table);
  for (const ItemTableRow& row : rows) AppendItemRow(writer, table, row);
  return writer.Build();
}

// With both pointers null Lay does nothing but count. Hole, for example, gives 2 + 1 + 3 + 2 + 4 =
// 12.
std::size_t ItemRowFieldCount(ItemTable table) {
  Layout l{nullptr, nullptr};
  Lay(l, table, ItemTableRow{});
  return l.fields;
}

// Group 3 with ids 10 and 11 becomes the line "3 10 11 eof"; a group without ids becomes "3 eof".
std::string RankListText(const std::vector<std::pair<uint32_t, std::vector<uint32_t>>>& groups) {
  std::string text;
  for (const auto& [group, ids] : groups) {
    text += std::to_string(group);
    for (uint32_t id : ids) text += " " + std::to_string(id);
    text += " eof\r\n";
  }
  return text;
}

// Columns and row calls are written out separately here, so they must be changed together; the
// materials have to number five to fill their columns.
Bytes MakeRecipeTable(const std::vector<RecipeRow>& rows) {
  TblWriter t({{"Base", kTblU32}, {"Result", kTblU32}, {"Price", kTblU32}, {"Material1", kTblU32},
               {"Material2", kTblU32}, {"Material3", kTblU32}, {"Material4", kTblU32}, {"Material5", kTblU32}});
  for (const RecipeRow& r : rows) {
    t.U32(r.baseId).U32(r.resultId).U32(r.price);
    for (uint32_t m : r.materials) t.U32(m);
    t.EndRow();
  }
  return t.Build();
}

Bytes ItemBlock(const SavedItem& item) {
  Bytes out;
  PutSaved(out, item);
  return out;
}

// Worn slots are marked by a byte, 1 with an item after it or 0 alone, and their number is not
// stored. The three lists carry a u32 count instead.
Bytes ItemManagerBlock(const SavedInventory& inventory) {
  Bytes out;
  for (const auto& slot : inventory.worn) {
    PutU8(out, slot.empty() ? 0 : 1);
    if (!slot.empty()) PutSaved(out, slot.front());
  }
  // The order bag, storage, learned is part of the layout, since no list is labelled; an empty one
  // still writes its zero count.
  for (const auto* list : {&inventory.bag, &inventory.storage, &inventory.learned}) {
    PutU32(out, static_cast<uint32_t>(list->size()));
    for (const SavedItem& item : *list) PutSaved(out, item);
  }
  return out;
}

}  // namespace vorn_tools
