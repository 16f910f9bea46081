/*
 * Turns manifest entries into the bytes of map files and table sources into the bytes of pev
 * files. ParseMap reads and checks a map entry's options, and its result is either written out or,
 * when only the check is wanted, dropped. A pev source is first checked column by column against a
 * table of known fields, and the same table then stores each row's values in a record. Smaller
 * readers give a map's grid, events and placement ids to callers that do not need the file.
 */
#include "sample_world/sample_world.h"

#include <algorithm>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "formats/bmap_writer.h"
#include "formats/pev_writer.h"
#include "sample_world/manifest_values.h"

namespace vorn_tools {
namespace {

std::array<float, 3> Vector(const ManifestEntry& entry, const std::string& text, const std::string& what) {
  const std::vector<float> v = ParseManifestFloats(entry, what, text, 3);
  return {v[0], v[1], v[2]};
}

// Each cast keeps the lowest eight bits: for 0xA07030 the shifts give 0xA0, then 0xA070 cut to
// 0x70, then 0x30.
BmapColour Rgb(const ManifestEntry& entry, const std::string& what, const std::string& text) {
  const uint32_t c = ParseManifestColour(entry, what, text);
  return {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
}

bool YesNo(const ManifestEntry& entry, const std::string& key) {
  const std::string value = entry.Option(key, "no");
  // A missing option counts as no, but a misspelt value is an error and not silently a no.
  if (value != "yes" && value != "no") FailEntry(entry, key + "= is yes or no");
  return value == "yes";
}

// "a0_00" or "empty" as a cell value.
uint16_t Cell(const ManifestEntry& entry, const std::string& text) {
  // 0 is the value of an empty cell, which is why a chip whose kind is 0 is refused below: with
  // variant 0 it could not be told from an empty cell.
  if (text == "empty") return 0;
  // Splits at the last underscore and wants exactly two characters after it: in "a0_05" it is at 2
  // and the size is 5, which gives the part "a0" and the variant 5. The test for npos has to come
  // first, since npos + 3 wraps around to a small number.
  const size_t underscore = text.rfind('_');
  uint8_t kind = 0;
  if (underscore == std::string::npos || underscore + 3 != text.size() ||
      !FindBmapChipKind(text.substr(0, underscore), kind) || kind == 0) {
    FailEntry(entry, "grid: \"" + text + "\" is not a chip <part>_<vv> or empty");
  }
  const uint32_t variant = ParseManifestWhole(entry, "grid", text.substr(underscore + 1));
  if (variant > 99) FailEntry(entry, "grid: variant of \"" + text + "\" above 99");
  return BmapCell(kind, static_cast<uint8_t>(variant));
}

}  // namespace

// Each row is compared with the first, so the grid is rectangular; ParseMap and ChipMapCellCount
// rely on this when they take the first row's size as the number of columns.
std::vector<std::vector<uint16_t>> ChipMapGrid(const ManifestEntry& entry) {
  std::vector<std::vector<uint16_t>> rows;
  for (const std::string& row : ManifestFields(entry.Required("grid"), '/')) {
    rows.emplace_back();
    for (const std::string& cell : ManifestFields(row, ',')) rows.back().push_back(Cell(entry, cell));
    if (rows.back().size() != rows.front().size()) FailEntry(entry, "grid: every row needs as many cells as the first");
  }
  return rows;
}

// A single-mesh map counts as 0 cells. For a chip map the whole grid is parsed, so a bad cell
// raises its error here as well.
size_t ChipMapCellCount(const ManifestEntry& entry) {
  if (!entry.Has("chips")) return 0;
  const auto grid = ChipMapGrid(entry);
  return grid.size() * grid.front().size();
}

// Takes a cell apart into the kind in the low byte and the variant in the high byte: 0x0501 is
// kind 1 with variant 5, which ends the stem in "_05". Cell's limit of 99 keeps the variant at two
// digits, and the buffer would hold even 255.
std::string ChipStem(const std::string& set, uint16_t cell) {
  char variant[8];
  std::snprintf(variant, sizeof variant, "%02u", static_cast<unsigned>(cell >> 8));
  return set + "_" + BmapChipKindName(static_cast<uint8_t>(cell & 0xFF)) + "_" + variant;
}

namespace {

// The event entries of a map's events= option.
std::vector<BmapEventEntry> Events(const ManifestEntry& entry) {
  std::vector<BmapEventEntry> events;
  if (!entry.Has("events")) return events;
  for (const std::string& item : ManifestFields(entry.Required("events"), ';')) {
    const std::vector<std::string> f = ManifestFields(item, ':');
    // Fields are told apart by position only, so a scale can be given only after a rotation.
    // "3:door.pev:12:0,0,5" is entry value 3, record 12 at 0,0,5, and its rotation and scale keep
    // the defaults of BmapEventEntry.
    if (f.size() < 4 || f.size() > 6) FailEntry(entry, "events: \"" + item + "\" is not entry:file:record:position[:rotation[:scale]]");
    BmapEventEntry e;
    e.entryValue = ParseManifestWhole(entry, "events", f[0]);
    e.pevFile = ToCp932(f[1], entry.place);
    e.recordId = ParseManifestWhole(entry, "events", f[2]);
    e.position = Vector(entry, f[3], "events");
    if (f.size() > 4) e.rotation = Vector(entry, f[4], "events");
    if (f.size() > 5) e.scale = Vector(entry, f[5], "events");
    events.push_back(e);
  }
  return events;
}

// One record field of a pev source: its type and where it goes.
struct PevField {
  TableValueType type;
  uint32_t count;
  std::function<void(PevRecord&, const std::vector<std::string>&)> put;
};

// Base 0 accepts decimal, 0x for hexadecimal and a leading 0 for octal, so "010" is 8. Text that
// is no number gives 0 without an error.
uint32_t CellNumber(const std::string& text) { return static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 0)); }
float CellFloat(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

// Maps a column name to the type and count that CheckPevSource demands and to the setter that
// MakePevFile calls. The setters index their values without a test, so the count of a new field
// must cover the highest index its setter reads.
const std::map<std::string, PevField>& PevFields() {
  using T = TableValueType;
  using V = const std::vector<std::string>&;
  // Builds the entry of a text field from a pointer to the member. The pointer is captured by
  // value because the setter outlives this call in the static table.
  auto text = [](std::string PevRecord::*field) {
    return PevField{T::Text, 1, [field](PevRecord& r, V v) { r.*field = v[0]; }};
  };
  static const std::map<std::string, PevField> fields = {
      {"Leading", {T::U32, 1, [](PevRecord& r, V v) { r.leadingWord = CellNumber(v[0]); }}},
      {"Name", text(&PevRecord::name)},
      {"Mesh", text(&PevRecord::meshName)},
      {"Texture", text(&PevRecord::textureName)},
      {"Animation", text(&PevRecord::animationName)},
      {"CollisionOff", {T::U8, 1, [](PevRecord& r, V v) { r.collisionOff = static_cast<uint8_t>(CellNumber(v[0])); }}},
      {"BodyMesh", text(&PevRecord::bodyCollisionMesh)},
      {"CameraMesh", text(&PevRecord::cameraCollisionMesh)},
      {"HitMesh", text(&PevRecord::hitCollisionMesh)},
      {"BodyRadius", {T::F32, 1, [](PevRecord& r, V v) { r.bodyRadius = CellFloat(v[0]); }}},
      {"Spare1", {T::U8, 1, [](PevRecord& r, V v) { r.spareByte1 = static_cast<uint8_t>(CellNumber(v[0])); }}},
      {"Spare2", {T::U8, 1, [](PevRecord& r, V v) { r.spareByte2 = static_cast<uint8_t>(CellNumber(v[0])); }}},
      {"RenderKind", {T::U32, 1, [](PevRecord& r, V v) { r.renderKind = CellNumber(v[0]); }}},
      {"SubsetTagFlag", {T::U8, 1, [](PevRecord& r, V v) { r.subsetTagFlag = static_cast<uint8_t>(CellNumber(v[0])); }}},
      {"SubsetTag", {T::U16, 1, [](PevRecord& r, V v) { r.subsetTag = static_cast<uint16_t>(CellNumber(v[0])); }}},
      {"DrawPass", {T::U32, 1, [](PevRecord& r, V v) { r.drawPassSelector = CellNumber(v[0]); }}},
      {"FadeKind", {T::U32, 1, [](PevRecord& r, V v) { r.fadeKind = CellNumber(v[0]); }}},
      {"ModelScale", {T::F32, 1, [](PevRecord& r, V v) { r.modelScale = CellFloat(v[0]); }}},
      {"ShadowSize", {T::F32, 3, [](PevRecord& r, V v) { r.shadowSize = {CellFloat(v[0]), CellFloat(v[1]), CellFloat(v[2])}; }}},
      {"ShadowTexture", text(&PevRecord::shadowTextureName)},
      {"Character", {T::U32, 1, [](PevRecord& r, V v) { r.characterFlag = CellNumber(v[0]); }}},
      {"SpareGroupBytes", {T::U8, 4, [](PevRecord& r, V v) {
         for (int i = 0; i < 4; ++i) r.spareGroupBytes[i] = static_cast<uint8_t>(CellNumber(v[i]));
       }}},
      {"SpareGroupWords", {T::U32, 3, [](PevRecord& r, V v) {
         for (int i = 0; i < 3; ++i) r.spareGroupWords[i] = CellNumber(v[i]);
       }}},
      {"TriggerKind", {T::U32, 1, [](PevRecord& r, V v) { r.triggerKind = CellNumber(v[0]); }}},
      {"TriggerRadius", {T::F32, 1, [](PevRecord& r, V v) { r.triggerRadius = CellFloat(v[0]); }}},
      {"BoxSize", {T::F32, 3, [](PevRecord& r, V v) { r.boxSize = {CellFloat(v[0]), CellFloat(v[1]), CellFloat(v[2])}; }}},
      {"Facing", {T::F32, 3, [](PevRecord& r, V v) { r.facing = {CellFloat(v[0]), CellFloat(v[1]), CellFloat(v[2])}; }}},
      {"SpareWords", {T::U32, 2, [](PevRecord& r, V v) { r.spareWords = {CellNumber(v[0]), CellNumber(v[1])}; }}},
      {"Settings", text(&PevRecord::settingsText)},
      {"Event", text(&PevRecord::eventText)},
  };
  return fields;
}

// The first table of that name wins, and null means there is none. The pointer leads into
// `sources.tables`, so it is good only while that vector is left unchanged.
const SampleTable* FindSource(const SampleGameSources& sources, const std::string& tableName) {
  for (const SampleTable& table : sources.tables) {
    if (table.source.tableName == tableName) return &table;
  }
  return nullptr;
}

}  // namespace

// Opens the parser that ParseMap uses to other files, so that both see the same events and report
// the same faults.
std::vector<BmapEventEntry> MapEventEntries(const ManifestEntry& entry) { return Events(entry); }

// Only the id before the first ':' is read. An item that lacks its position or orientation passes
// here and is refused by ParseMap.
std::vector<uint32_t> MapPlacementIds(const ManifestEntry& entry) {
  std::vector<uint32_t> ids;
  if (!entry.Has("placements")) return ids;
  for (const std::string& item : ManifestFields(entry.Required("placements"), ';')) {
    ids.push_back(ParseManifestWhole(entry, "placements", ManifestFields(item, ':').front()));
  }
  return ids;
}

const SampleTable* FindSampleTable(const SampleGameSources& sources, const std::string& tableName) {
  return FindSource(sources, tableName);
}

// Compares numbers and not text, so a cell "0x10" is found as record 16. It takes the first cell
// of a row as the id, the layout CheckPevSource demands, and returns null when no row matches.
const TableRow* FindPevRecord(const SampleTable& pev, uint32_t record) {
  for (const TableRow& row : pev.source.rows) {
    if (std::strtoul(row.cells[0][0].c_str(), nullptr, 0) == record) return &row;
  }
  return nullptr;
}

namespace {

// Every option of a map entry, checked, as the map file's fields.
BmapMap ParseMap(const ManifestEntry& entry) {
  // A new map option has to be added to this list as well as being read below.
  entry.AllowOnly({"mesh", "chips", "grid", "background", "near", "fog", "fogstep", "minimap", "text1", "text2", "placements",
                   "events", "collision", "camera", "hit"});
  // The two are equal when both are given or neither is, so one test refuses both cases. After it,
  // a map without mesh= is sure to have chips=, which the else branch further down relies on.
  if (entry.Has("mesh") == entry.Has("chips")) FailEntry(entry, "a map gives mesh= (single mesh) or chips= and grid=");
  if (entry.Has("chips") && !entry.Has("grid")) FailEntry(entry, "a chip map needs grid=");
  if (entry.Has("minimap") && entry.Has("chips")) FailEntry(entry, "minimap= is for single-mesh maps; chip maps use <set>mini.ptx");
  BmapMap map;
  map.text1 = ToCp932(entry.Option("text1", ""), entry.place);
  map.text2 = ToCp932(entry.Option("text2", ""), entry.place);
  map.background = Rgb(entry, "background", entry.Option("background", "#000000"));
  if (entry.Has("minimap")) map.minimapTexture = ToCp932(entry.Required("minimap"), entry.place);
  map.nearPlane = ParseManifestFloat(entry, "near", entry.Option("near", "0.1"));
  if (entry.Has("fog")) {
    const std::vector<std::string> f = ManifestFields(entry.Required("fog"), ',');
    if (f.size() != 3) FailEntry(entry, "fog= is <start>,<end>,#rrggbb");
    map.fog = BmapFog{ParseManifestFloat(entry, "fog", f[0]), ParseManifestFloat(entry, "fog", f[1]),
                      Rgb(entry, "fog", f[2])};
  }
  map.events = Events(entry);
  if (entry.Has("placements")) {
    for (const std::string& item : ManifestFields(entry.Required("placements"), ';')) {
      const std::vector<std::string> f = ManifestFields(item, ':');
      if (f.size() != 3) FailEntry(entry, "placements: \"" + item + "\" is not id:position:orientation");
      map.placements.push_back({ParseManifestWhole(entry, "placements", f[0]), Vector(entry, f[1], "placements"),
                                Vector(entry, f[2], "placements")});
    }
  }
  if (entry.Has("mesh")) {
    map.kind = 0;
    map.meshName = ToCp932(entry.Required("mesh"), entry.place);
  } else {
    map.kind = 1;
    map.chipSetName = ToCp932(entry.Required("chips"), entry.place);
    const auto grid = ChipMapGrid(entry);
    map.rows = static_cast<uint32_t>(grid.size());
    map.columns = static_cast<uint32_t>(grid.front().size());
    // The cells are laid out row by row, so the one in row r and column c is at r * columns + c:
    // in a grid of 2 rows and 3 columns, the second cell of the second row is at index 4.
    for (const auto& row : grid) map.cells.insert(map.cells.end(), row.begin(), row.end());
  }
  if (entry.Has("collision")) {
    const std::vector<std::string> f = ManifestFields(entry.Required("collision"), ',');
    if (f.size() != 2) FailEntry(entry, "collision= is <cell x>,<cell z>");
    map.body =
        MakeBmapBodyBlock(ParseManifestFloat(entry, "collision", f[0]), ParseManifestFloat(entry, "collision", f[1]));
  }
  // Like the body block above, these two are made only on request; otherwise the fields keep the
  // defaults of BmapMap.
  if (YesNo(entry, "camera")) map.camera = MakeBmapPresentBlock();
  if (YesNo(entry, "hit")) map.hit = MakeBmapPresentBlock();
  return map;
}

// A hit setting gives the trigger a hit body: a sphere for kind 1, a box for
// kind 4 and no shape for the others. The game tests a box only against
// sphere hits and throws for every weapon swing's segment hit on the map, and
// a body without a shape throws for any hit, so only kind 1 takes hits.
void CheckHitBodyShapes(const TableSource& source) {
  const std::optional<size_t> kindColumn = FindColumn(source, "TriggerKind");
  const std::optional<size_t> settingsColumn = FindColumn(source, "Settings");
  if (!kindColumn || !settingsColumn) return;
  for (const TableRow& row : source.rows) {
    const std::string& settings = row.cells[*settingsColumn][0];
    // A plain search in the whole text: the names must agree with the settings letter for letter,
    // and either of them is enough to count as a hit body.
    const bool hitBody = settings.find("Hit_Atrribute") != std::string::npos ||
                         settings.find("Hit_EffectId") != std::string::npos;
    // The kind is compared as a number, so "1" and "0x1" both pass, while a row of kind 4 with a
    // hit setting is refused.
    if (hitBody && CellNumber(row.cells[*kindColumn][0]) != 1) {
      throw ManifestError(row.place, source.tableName + " record " + row.cells[0][0] +
                                         ": a hit setting needs trigger kind 1 (a sphere); a box or shapeless hit "
                                         "body throws at every weapon swing");
    }
  }
}

}  // namespace

// Runs the whole parse and drops the map, so it refuses the same options as MakeMapFile does.
void CheckMapOptions(const ManifestEntry& entry) { ParseMap(entry); }

Bytes MakeMapFile(const ManifestEntry& entry) { return WriteBmap(ParseMap(entry)); }

// Establishes what MakePevFile builds on: an id in the first column, and after it known fields of
// the right type and count, none of them twice.
void CheckPevSource(const TableSource& source) {
  if (source.columns.empty() || source.columns[0].name != "Id" || source.columns[0].type != TableValueType::U32) {
    throw ManifestError(source.place, source.tableName + ": the first column is the record id, Id:u32");
  }
  std::set<std::string> seen;
  // Starts at 1 because the id belongs to the entry and is not a field of the record.
  for (size_t c = 1; c < source.columns.size(); ++c) {
    const TableColumn& column = source.columns[c];
    const auto field = PevFields().find(column.name);
    if (field == PevFields().end()) {
      throw ManifestError(column.place, source.tableName + ": no record field " + column.name);
    }
    // The setters trust the number of values they are given; a BoxSize column of count 2, for
    // example, would make its setter read a third value that is not there.
    if (field->second.type != column.type || field->second.count != column.count) {
      throw ManifestError(column.place, source.tableName + ": column " + column.name + " has the wrong type or count");
    }
    // `second` is false when the name was in the set already. A repeated column would otherwise
    // overwrite the value of the earlier one in each record.
    if (!seen.insert(column.name).second) throw ManifestError(column.place, source.tableName + ": " + column.name + " twice");
  }
  // Comes last because it reads the first value of the TriggerKind and Settings cells, whose type
  // and count the loop has confirmed by now.
  CheckHitBodyShapes(source);
}

// Runs the check itself, so a caller need not have done so, and the lookup with `at` cannot miss.
// The entries follow the order of the rows, and a field without a column keeps the default of
// PevRecord.
Bytes MakePevFile(const TableSource& source) {
  CheckPevSource(source);
  PevFile file;
  for (const TableRow& row : source.rows) {
    PevEntry entry;
    entry.id = CellNumber(row.cells[0][0]);
    for (size_t c = 1; c < source.columns.size(); ++c) {
      // A copy, because the source is const and text has to be converted to CP932 before it is
      // stored; the cells of other types pass through unchanged.
      std::vector<std::string> values = row.cells[c];
      if (source.columns[c].type == TableValueType::Text) {
        for (std::string& value : values) value = ToCp932(value, row.place);
      }
      PevFields().at(source.columns[c].name).put(entry.record, values);
    }
    file.entries.push_back(std::move(entry));
  }
  return WritePev(file);
}

}  // namespace vorn_tools
