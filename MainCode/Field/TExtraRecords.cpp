/*
 * Parses the rows of the two extra tables from a scrambled stream. Both readers take their values
 * in file order, cut each text into triples and return false at the first failed stream read,
 * which leaves the record partly filled. Field choices keep running totals while boss choices keep
 * their own weights, so code that picks from them must not treat the two alike.
 */
#include <string>

#include "Common/vornTableReader.h"
#include "Field/TExtraBossRecord.h"
#include "Field/TExtraFieldRecord.h"
#include "Field/TableValues.h"

using namespace vornSDK::Common;

namespace {

// The next three values of a choice; false when the text ran out before all
// three (a cut-short choice).
bool TakeTriple(std::string& text, std::string values[3]) {
  for (int i = 0; i < 3; ++i) {
    if (!TakeTextValue(text, values[i])) return false;
  }
  return true;
}

// monster, level and chance of a special text; missing values are 0.
void ReadSpecial(std::string text, std::uint32_t& monster, std::uint32_t& level, float& chance) {
  std::string values[3];
  for (std::string& value : values) TakeTextValue(text, value);
  monster = ParseWholeNumber(values[0]);
  level = ParseWholeNumber(values[1]);
  chance = ParseDecimalNumber(values[2]);
}

}  // namespace

bool TExtraFieldRecord::Read(IByteStream& s) {
  std::string first, second, list;
  if (!ReadScrambledU32(s, floor) || !ReadScrambledString(s, first)) return false;
  ReadSpecial(first, monster1, level1, chance1);
  if (!ReadScrambledString(s, second)) return false;
  ReadSpecial(second, monster2, level2, chance2);
  totalWeight = 0;
  choices.clear();
  if (!ReadScrambledString(s, list)) return false;
  std::string values[3];
  while (!list.empty() && TakeTriple(list, values)) {
    // Weights 10, 20 and 5 are stored as 10, 30 and 35, and totalWeight ends at 35.
    totalWeight = static_cast<std::uint16_t>(totalWeight + ParseWholeNumber(values[2]));
    choices.push_back({ParseWholeNumber(values[0]), ParseWholeNumber(values[1]), totalWeight});
  }
  return true;
}

bool TExtraBossRecord::Read(IByteStream& s) {
  if (!ReadScrambledU32(s, key)) return false;
  groupCount = 0;
  groups.clear();
  for (int t = 0; t < TextCount; ++t) {
    std::string text;
    if (!ReadScrambledString(s, text)) return false;
    Group group;
    std::uint32_t sum = 0;
    std::string values[3];
    while (!text.empty() && TakeTriple(text, values)) {
      const auto weight = static_cast<std::uint16_t>(ParseWholeNumber(values[2]));
      sum += weight;
      group.choices.push_back({ParseWholeNumber(values[0]), ParseWholeNumber(values[1]), weight});
    }
    // Only the low 16 bits count: weights 40000 and 25536 add up to 65536, become 0 and drop the
    // group.
    group.totalWeight = static_cast<std::uint16_t>(sum);
    if (group.totalWeight == 0) continue;
    groups.push_back(std::move(group));
    // Counts kept groups only, so it stays equal to groups.size().
    ++groupCount;
  }
  return true;
}
