/*
 * Looks for item ids that name no known item, and for 16-bit values too large for the game, in the
 * sample game's sources. CheckItemReferences walks the manifest for the two rank lists and then
 * the item tables, cell by cell. Findings are appended to the caller's problem list, so one run
 * can report many of them.
 */
#include "lib/item_reference_check.h"

#include <fstream>
#include <set>
#include <sstream>

namespace vorn_tools {
namespace {

// If there is no "item" name space at all, every id counts as unknown.
bool IsItem(const NameSpaces& spaces, const std::string& id) {
  const auto items = spaces.find("item");
  return items != spaces.end() && items->second.count(id) != 0;
}

// Reads whitespace-separated words as groups closed by "eof". In "5 101 102 eof" the 5 only opens
// the group, and 101 and 102 are looked up as items.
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
      // The first word of a group is not an item id, so it is skipped without a lookup.
      inGroup = true;
    } else if (!IsItem(spaces, word)) {
      problems.push_back(entry.name + ": no item \"" + word + "\" (" + DisplayName(manifest, path) + ")");
    }
  }
  if (inGroup) problems.push_back(entry.name + ": the last group is not closed by eof (" + DisplayName(manifest, path) + ")");
}

bool IsFixTable(const std::string& name) { return name.rfind("Fix", 0) == 0 && name.find("Item.tbl") != std::string::npos; }
bool IsItemTable(const std::string& name) {
  // These spellings are lookup keys compared exactly with the table names; correcting one here
  // would silently exclude its table from the checks.
  static const std::set<std::string> names = {"Item.tbl",      "InportantItem.tbl", "BuildupItem.tbl",
                                              "WeponItem.tbl", "RingItem.tbl",      "GuardItem.tbl",
                                              "SkillItem.tbl", "MagicItem.tbl",     "HoleItem.tbl",
                                              "FixWeponItem.tbl", "FixRingItem.tbl", "FixGuardItem.tbl"};
  return names.count(name) != 0;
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
    for (size_t c = 0; c < source.columns.size(); ++c) {
      const TableColumn& column = source.columns[c];
      // Only the Fix tables hold item ids in their Upper and Lower columns; the same column names
      // in other tables are not looked up.
      const bool sockets = IsFixTable(source.tableName) && column.type == TableValueType::U32 &&
                           (column.name.rfind("Upper", 0) == 0 || column.name.rfind("Lower", 0) == 0);
      // KindBits is exempt from the signed range, so its top bit may be set.
      const bool rolled = column.type == TableValueType::U16 && column.name != "KindBits";
      if (!sockets && !rolled) continue;
      for (size_t r = 0; r < source.rows.size(); ++r) {
        for (const std::string& value : source.rows[r].cells[c]) {
          // Base 0 accepts decimal, 0x hexadecimal and leading-zero octal. Text that is not a
          // number makes stoull throw.
          const unsigned long long number = std::stoull(value, nullptr, 0);
          const std::string where = source.tableName + " row " + std::to_string(r + 1) + ", column " + column.name;
          // 0 and 0xFFFFFFFF are skipped as naming no item. The lookup uses the decimal form, so a
          // cell with 0x10 is searched as "16".
          if (sockets && number != 0 && number != 0xFFFFFFFFull && !IsItem(spaces, std::to_string(number))) {
            problems.push_back(where + ": no item \"" + std::to_string(number) + "\" (" + Describe(source.rows[r].place) + ")");
          }
          // 32767 passes and 32768 is reported.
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
