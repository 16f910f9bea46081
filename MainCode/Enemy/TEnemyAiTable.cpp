/*
 * Loads weighted action lists and draws monster decisions from them. ReadEnemyAiTable turns each
 * row's action name into a code and files it by AI id and sub-key through AddEntry, which changes
 * weights into running totals. PickWeightedAiAction relies on those totals rising in entry order.
 * Reading adds to the one process-wide table without emptying it, so a second read needs
 * ClearEnemyAiTable first or its entries pile up behind the old ones.
 */
#include "Enemy/TEnemyAiTable.h"

#include <cstring>
#include <limits>

#include "Common/TScrambledRow.h"
#include "Common/TTableReader.h"
#include "Common/vornLog.h"
#include "Common/vornRandom.h"
#include "Common/vornString.h"

using namespace vornSDK;

namespace {

TEnemyAiTable enemyAiTable;

struct TActionName {
  const char* name;
  uint32_t code;
};

// The names must match the table's text exactly, including case. An action missing here has its
// rows skipped on reading.
constexpr TActionName ActionNames[] = {
    {"ENEMY_FIRST", ENEMY_FIRST},         {"ENEMY_TURN", ENEMY_TURN},
    {"ENEMY_FRONT", ENEMY_FRONT},         {"ENEMY_BACK", ENEMY_BACK},
    {"ENEMY_SIDE", ENEMY_SIDE},           {"ENEMY_DASH", ENEMY_DASH},
    {"ENEMY_TURN_M", ENEMY_TURN_M},       {"ENEMY_FRONT_M", ENEMY_FRONT_M},
    {"ENEMY_BACK_M", ENEMY_BACK_M},       {"ENEMY_SIDE_M", ENEMY_SIDE_M},
    {"ENEMY_CHASE_DASH", ENEMY_CHASE_DASH}, {"ENEMY_CHASE_MOVE", ENEMY_CHASE_MOVE},
    {"ENEMY_NONTURN", ENEMY_NONTURN},     {"ENEMY_FIND", ENEMY_FIND},
    {"ENEMY_TARGETLOST", ENEMY_TARGETLOST},
};

void LogRow(const char* what, const EnemyAiRow& row) {
  // The casts make the arguments fit %lu whatever type uint32_t stands for.
  Common::WriteLogLine(Common::MakeString("EnemyAi.tbl: AI %lu, sub-key %lu: %s", static_cast<unsigned long>(row.aiId),
                                          static_cast<unsigned long>(row.subKey), what),
                       "ReadEnemyAiTable");
}

}  // namespace

// Returns 0 for an unknown name, so no real action may use 0 as its code.
uint32_t EnemyAiActionCode(const char* name) {
  for (const TActionName& entry : ActionNames) {
    if (std::strcmp(entry.name, name) == 0) return entry.code;
  }
  return 0;
}

// Weights 30, 50 and 20 are stored as thresholds 30, 80 and 100, and the total ends at 100. The
// caller's entry is changed as well.
bool TEnemyAiSet::AddEntry(uint32_t subKey, EnemyAiEntry& entry) {
  vornSDK::VTL::smart_ptr<EnemyAiActionList>& list = lists[subKey];
  if (!list) list = vornSDK::VTL::smart_ptr<EnemyAiActionList>(new EnemyAiActionList);
  // Compares the weight with the room left, because adding first could wrap around and hide the
  // overflow. A refused first entry leaves an empty list behind, which ReadEnemyAiTable removes
  // later.
  if (entry.threshold > std::numeric_limits<uint32_t>::max() - list->total) return false;
  list->total += entry.threshold;
  entry.threshold = list->total;
  list->entries.push_back(entry);
  return true;
}

const EnemyAiActionList* TEnemyAiSet::Find(uint32_t subKey) const {
  const auto found = lists.find(subKey);
  return found == lists.end() ? nullptr : found->second.get();
}

bool EnemyAiRow::ReadRow(Common::IByteStream& stream) {
  TScrambledRow in(stream);
  // The reads follow the file's field order; swapping two of them would misread the rest of the
  // row.
  in.U32(aiId).U32(subKey).U32(weight).Text(actionName).U16(min).U16(max);
  return in.ok;
}

TEnemyAiTable& GetEnemyAiTable() { return enemyAiTable; }

void ClearEnemyAiTable() { enemyAiTable.clear(); }

bool ReadEnemyAiTable(Common::IByteStream& stream) {
  TTableReader<EnemyAiRow> reader;
  const bool whole = reader.Parse(stream);
  // Rows that were parsed are filed even when the table as a whole did not read through; the
  // result only tells the caller so.
  for (const EnemyAiRow& row : reader.GetRows()) {
    const uint32_t code = EnemyAiActionCode(row.actionName.c_str());
    if (code == 0) {
      LogRow(Common::MakeString("unknown action \"%s\"; the row is skipped", row.actionName.c_str()).c_str(), row);
      continue;
    }
    vornSDK::VTL::smart_ptr<TEnemyAiSet>& set = enemyAiTable[row.aiId];
    if (!set) set = vornSDK::VTL::smart_ptr<TEnemyAiSet>(new TEnemyAiSet);
    EnemyAiEntry entry{row.weight, code, row.min, row.max};
    if (!set->AddEntry(row.subKey, entry)) LogRow("the weights pass 32 bits; the row is skipped", row);
  }
  // A list that weighs nothing cannot be drawn from.
  for (auto& [aiId, set] : enemyAiTable) {
    // Erasing returns the next position, so the loop steps forward only over lists it keeps. A set
    // may end up with no lists, and Find then gives null for each sub-key.
    for (auto list = set->lists.begin(); list != set->lists.end();) {
      if (list->second->total != 0) {
        ++list;
        continue;
      }
      Common::WriteLogLine(Common::MakeString("EnemyAi.tbl: AI %lu, sub-key %lu: total weight 0; the list is refused",
                                              static_cast<unsigned long>(aiId),
                                              static_cast<unsigned long>(list->first)),
                           "ReadEnemyAiTable");
      list = set->lists.erase(list);
    }
  }
  return whole;
}

const TEnemyAiSet* FindEnemyAiSet(uint32_t aiId) {
  const auto found = enemyAiTable.find(aiId);
  return found == enemyAiTable.end() ? nullptr : found->second.get();
}

bool PickWeightedAiAction(const TEnemyAiSet& set, EnemyAiAction& out, uint32_t subKey) {
  // Set before any check, so the caller has a usable action even when the result is false.
  out = {ENEMY_FIRST, 1};
  const EnemyAiActionList* list = set.Find(subKey);
  // The check for 0 also protects the modulo below from dividing by zero.
  if (list == nullptr || list->total == 0) return false;
  Common::CRandom& random = Common::GetRandom();
  const uint32_t r = random.Next() % list->total;
  for (const EnemyAiEntry& entry : list->entries) {
    // The threshold must be above the draw. With thresholds 30, 80 and 100, draws 0 to 29 take the
    // first entry and 30 takes the second, so each gets exactly its weight. An entry of weight 0
    // repeats the threshold before it and is never drawn.
    if (entry.threshold <= r) continue;
    out.code = entry.code;
    if (entry.min == entry.max) {
      out.param = entry.min;
    } else {
      const uint32_t span = static_cast<uint32_t>(entry.min) + entry.max + 1;
      out.param = static_cast<uint16_t>(entry.min + random.Next() % span);
    }
    return true;
  }
  return true;
}
