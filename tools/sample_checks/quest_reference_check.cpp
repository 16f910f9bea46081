/*
 * Checks the item ids and class tags written inside the texts of Quest.tbl and appends a problem
 * line for each that is unknown. CheckQuestReferences splits a cell at its colons and walks the
 * tokens: ItemOperand tells which operand of a keyword is an item, and the operand count moves the
 * walk to the next keyword. The two must agree on a keyword's length, or an operand would be read
 * as a keyword.
 */
#include "sample_checks/quest_reference_check.h"

#include <set>

namespace vorn_tools {
namespace {

// The ":"-joined tokens of a text.
std::vector<std::string> Tokens(const std::string& text) {
  // An empty token between two colons is kept, but a colon at the very end adds none: "Item:5:"
  // gives "Item" and "5". An empty text gives no tokens, so nothing is checked for it.
  std::vector<std::string> tokens;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find(':', start);
    tokens.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return tokens;
}

bool IsClassTag(const std::string& tag) {
  static const std::set<std::string> tags = {"SOL", "FTR", "SCR", "BSK", "HLD", "GNL", "PDN", "THF", "WZD", "DRD",
                                             "SNT", "SMR", "SMN", "LOD", "SUM", "SGE", "GBR", "EPR", "DGN", "NCR"};
  return tags.count(tag) != 0;
}

// The operand of the keyword that names the item, counted from 1.
int ItemOperand(const std::string& column, const std::string& keyword) {
  // 0 means that the keyword names no item in this column. The reward's item comes second: in
  // "Item:3:12" the 12 is the id and the 3 is stepped over unchecked.
  if (column == "Reward") return keyword == "Item" ? 2 : 0;
  if (column == "Board") return keyword == "Item" || keyword == "NotItem" ? 1 : 0;
  if (column == "Clear") return keyword == "Item" ? 1 : 0;
  return 0;
}

// Operands each keyword takes, to step over them.
size_t OperandCount(const std::string& keyword) {
  // An unlisted keyword counts as having no operands, so a new keyword that takes some must be
  // added here, or the walk reads them as keywords.
  if (keyword == "Flg" || keyword == "Bell") return 2;
  if (keyword == "Item") return 0;  // by column, see ItemOperand
  if (keyword == "NotItem" || keyword == "VTL") return 1;
  return 0;
}

}  // namespace

void CheckQuestReferences(const SampleGameSources& sources, const NameSpaces& spaces, std::vector<std::string>& problems) {
  const auto items = spaces.find("item");
  for (const SampleTable& table : sources.tables) {
    const TableSource& source = table.source;
    if (source.tableName != "Quest.tbl") continue;
    for (size_t c = 0; c < source.columns.size(); ++c) {
      const std::string& column = source.columns[c].name;
      const bool conditions = column == "Board" || column == "Clear" || column == "Reward";
      if (!conditions && column != "Class") continue;
      for (size_t r = 0; r < source.rows.size(); ++r) {
        const std::string where = source.tableName + " row " + std::to_string(r + 1) + ", column " + column;
        const std::string place = " (" + Describe(source.rows[r].place) + ")";
        const std::vector<std::string> tokens = Tokens(source.rows[r].cells[c].front());
        for (size_t t = 0; t < tokens.size(); ++t) {
          const std::string& keyword = tokens[t];
          if (column == "Class") {
            if (keyword != "VTL") continue;
            // A "VTL" at the end of the text has no tag; the empty one put in its place is refused
            // by IsClassTag.
            const std::string tag = t + 1 < tokens.size() ? tokens[t + 1] : "";
            if (!IsClassTag(tag)) problems.push_back(where + ": \"" + tag + "\" is none of the twenty class tags" + place);
            // Steps over the tag, so that it is not itself read as a keyword.
            ++t;
            continue;
          }
          const int operand = ItemOperand(column, keyword);
          const size_t operands = operand != 0 ? static_cast<size_t>(keyword == "Item" && column == "Reward" ? 2 : 1)
                                               : OperandCount(keyword);
          if (operand != 0) {
            const std::string id = t + operand < tokens.size() ? tokens[t + operand] : "";
            if (items == spaces.end() || items->second.count(id) == 0) {
              problems.push_back(where + ": no item \"" + id + "\"" + place);
            }
          }
          // Added to the loop's own step: for the reward "Item:3:12:Bell:1:2" t goes from 0 to 2
          // here and to 3 in the loop, which is "Bell".
          t += operands;
        }
      }
    }
  }
}

}  // namespace vorn_tools
