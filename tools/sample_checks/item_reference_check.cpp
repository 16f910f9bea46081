/*
 * Checks what the item data refers to and appends one line to problems for each value that fails.
 * CheckItemReferences goes through the manifest for the two rank lists first, then through the
 * item tables, where CheckPictures tests the values the menu draws by and the loop after it tests
 * socket ids and 16-bit values. Ids are looked up in the "item" space, so the name spaces must be
 * filled before the call.
 */
#include "sample_checks/item_reference_check.h"

#include <fstream>
#include <set>
#include <sstream>

namespace vorn_tools {
namespace {

// Ids are compared as text, so "0x10" and "16" are different ids here; a caller with a number
// passes its decimal form. Without an "item" space no id is known.
bool IsItem(const NameSpaces& spaces, const std::string& id) {
  const auto items = spaces.find("item");
  return items != spaces.end() && items->second.count(id) != 0;
}

// Reads the list as words parted by any white space, so line breaks carry no meaning. The first
// word of a group is its own id and is not looked up; the words after it are item ids until "eof"
// closes the group. In "1 10 11 eof 2 12 eof" the groups are 1 and 2, and 10, 11 and 12 must be
// items.
void CheckRankList(const Manifest& manifest, const ManifestEntry& entry, const NameSpaces& spaces,
                   std::vector<std::string>& problems) {
  const std::filesystem::path path = manifest.root / entry.Option("source", "");
  std::ifstream in(path);
  std::string word;
  bool inGroup = false;
  while (in >> word) {
    if (word == "eof") {
      inGroup = false;
    } else if (!inGroup) {
      inGroup = true;
    } else if (!IsItem(spaces, word)) {
      problems.push_back(entry.name + ": no item \"" + word + "\" (" + DisplayName(manifest, path) + ")");
    }
  }
  // Without the closing "eof" the next group's id would have been read as one more item, so a list
  // that ends inside a group is reported once more here.
  if (inGroup) problems.push_back(entry.name + ": the last group is not closed by eof (" + DisplayName(manifest, path) + ")");
}

bool IsFixTable(const std::string& name) { return name.rfind("Fix", 0) == 0 && name.find("Item.tbl") != std::string::npos; }
// Decides which tables CheckItemReferences looks at: a table whose name is not in the set is
// passed over, even if IsFixTable would accept it.
bool IsItemTable(const std::string& name) {
  static const std::set<std::string> names = {"Item.tbl",      "InportantItem.tbl", "BuildupItem.tbl",
                                              "WeponItem.tbl", "RingItem.tbl",      "GuardItem.tbl",
                                              "SkillItem.tbl", "MagicItem.tbl",     "HoleItem.tbl",
                                              "FixWeponItem.tbl", "FixRingItem.tbl", "FixGuardItem.tbl"};
  return names.count(name) != 0;
}

// The nine weapon kinds a weapon row may name.
bool IsWeaponKindName(const std::string& cp932) {
  static const std::set<std::string> names = {"剣", "曲", "短", "細", "刀", "斧", "棍", "杖", "槌"};
  return names.count(cp932) != 0;
}

// The names of the interface's sprite table a socket may show an item by.
bool IsSpriteName(const std::string& name) {
  static const std::set<std::string> names = {
      "MessageWindow", "m96x32",   "m160x32",  "0relief_left", "0relief_right", "hole",     "hole_void00",
      "hole_icon00_skil", "hole_icon00_mag", "hole_icon00_by", "256x256", "256x192", "256x32", "192x96",
      "192x192",  "160x32",   "128x32",   "gauge01",  "gauge02",  "chargeBar00", "item",   "important",
      "skill",    "magic",    "buildup",  "wepon1",   "wepon2",   "wepon4",   "wepon8",   "wepon16",
      "wepon32",  "wepon64",  "wepon128", "wepon256", "ring",     "guard1",   "guard2",   "guard3",
      "guard4",   "guard5",   "guard6",   "guard7",   "guard8",   "equ",      "cursorleft", "cursorright",
      "graphbar"};
  return names.count(name) != 0;
}

bool IsWeaponTable(const std::string& name) { return name == "WeponItem.tbl" || name == "FixWeponItem.tbl"; }
bool IsArmourTable(const std::string& name) { return name == "GuardItem.tbl" || name == "FixGuardItem.tbl"; }
// The tables of the items set into sockets: their extra text is the picture.
bool IsSocketedTable(const std::string& name) {
  return name == "BuildupItem.tbl" || name == "SkillItem.tbl" || name == "MagicItem.tbl";
}

// What the item menu draws an item's row and socket by: a weapon's kind name,
// an armour's kind bits (1-8) and a socketed item's picture.
void CheckPictures(const TableSource& source, std::vector<std::string>& problems) {
  for (size_t c = 0; c < source.columns.size(); ++c) {
    const TableColumn& column = source.columns[c];
    // The three table groups share no name, so at most one of these flags is true for a column,
    // and each value below meets one test.
    const bool weaponKind = IsWeaponTable(source.tableName) && column.name == "Kind";
    const bool armourKind = IsArmourTable(source.tableName) && column.name == "KindBits";
    const bool picture = IsSocketedTable(source.tableName) && column.name == "ExtraText";
    if (!weaponKind && !armourKind && !picture) continue;
    for (size_t r = 0; r < source.rows.size(); ++r) {
      // A cell may hold several values; each is tested and reported by itself, with the row
      // counted from 1 in the message.
      for (const std::string& value : source.rows[r].cells[c]) {
        const std::string where = source.tableName + " row " + std::to_string(r + 1) + ", column " + column.name;
        const std::string place = " (" + Describe(source.rows[r].place) + ")";
        if (weaponKind && !IsWeaponKindName(ToCp932(value, source.rows[r].place))) {
          problems.push_back(where + ": \"" + value + "\" is none of the nine weapon kinds" + place);
        }
        if (armourKind) {
          // Base 0 lets the source write decimal, 0x hex or octal with a leading 0: "0x8" and
          // "010" both read as 8 and pass, "9" is refused. The text must start with a number,
          // because stoull throws otherwise.
          const unsigned long long bits = std::stoull(value, nullptr, 0);
          if (bits < 1 || bits > 8) problems.push_back(where + ": " + value + " is no armour kind 1-8" + place);
        }
        if (picture && !IsSpriteName(value)) {
          problems.push_back(where + ": no picture \"" + value + "\" in the interface's sprite table" + place);
        }
      }
    }
  }
}

}  // namespace

void CheckItemReferences(const SampleGameSources& sources, const NameSpaces& spaces, std::vector<std::string>& problems) {
  for (const ManifestContainer& container : sources.manifest.containers) {
    for (const ManifestEntry& entry : container.entries) {
      if (entry.kind == "text" && (entry.name == "SkillRankId.txt" || entry.name == "MagicRankId.txt")) {
        CheckRankList(sources.manifest, entry, spaces, problems);
      }
    }
  }
  for (const SampleTable& table : sources.tables) {
    const TableSource& source = table.source;
    if (!IsItemTable(source.tableName)) continue;
    CheckPictures(source, problems);
    for (size_t c = 0; c < source.columns.size(); ++c) {
      const TableColumn& column = source.columns[c];
      // Only the Fix tables carry given socket items, in their U32 columns named Upper... or
      // Lower...; an equally named column of another type is not taken for a socket.
      const bool sockets = IsFixTable(source.tableName) && column.type == TableValueType::U32 &&
                           (column.name.rfind("Upper", 0) == 0 || column.name.rfind("Lower", 0) == 0);
      // KindBits is left out because CheckPictures already holds it to the narrower range 1-8. A
      // column cannot be both sockets and rolled, since the two need different types.
      const bool rolled = column.type == TableValueType::U16 && column.name != "KindBits";
      if (!sockets && !rolled) continue;
      for (size_t r = 0; r < source.rows.size(); ++r) {
        for (const std::string& value : source.rows[r].cells[c]) {
          const unsigned long long number = std::stoull(value, nullptr, 0);
          const std::string where = source.tableName + " row " + std::to_string(r + 1) + ", column " + column.name;
          // The number is turned back into decimal text for the lookup, so a socket written 0x10
          // finds item "16". The two values that name no item, 0 and 0xFFFFFFFF, must be let
          // through before the lookup, or each empty socket would be reported.
          if (sockets && number != 0 && number != 0xFFFFFFFFull && !IsItem(spaces, std::to_string(number))) {
            problems.push_back(where + ": no item \"" + std::to_string(number) + "\" (" + Describe(source.rows[r].place) + ")");
          }
          // 32767 is the largest signed 16-bit value. 40000 still fits the U16 column but would
          // read as 40000 - 65536 = -25536 when taken as signed.
          if (rolled && number > 32767) {
            problems.push_back(where + ": " + value + " is beyond the signed 16-bit range the game rolls (" +
                               Describe(source.rows[r].place) + ")");
          }
        }
      }
    }
  }
}

}  // namespace vorn_tools
