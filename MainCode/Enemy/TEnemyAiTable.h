// The enemy AI table ("EnemyAi.tbl"): per AI id a set of weighted action
// lists, one per sub-key (the target's distance band 0-3, or 0 for the
// blocked-view AI). Each entry keeps the running total of its list up to and
// including itself, so a draw walks the list to the first threshold above the
// number drawn. Filled once at start; the decisions only read it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Common/vornByteStream.h"
#include "Enemy/EnemyAiAction.h"
#include "VTL/smart_ptr.h"

struct EnemyAiEntry {
  // On filing: the list's total including this entry (given as the weight).
  uint32_t threshold = 0;
  uint32_t code = 0;
  uint16_t min = 0;
  uint16_t max = 0;
};

struct EnemyAiActionList {
  uint32_t total = 0;
  std::vector<EnemyAiEntry> entries;
};

class TEnemyAiSet {
 public:
  virtual ~TEnemyAiSet() = default;

  // Appends the entry to the sub-key's list (made on first use); the entry's
  // weight becomes its threshold. False, nothing filed, when the weight would
  // take the total past 32 bits.
  bool AddEntry(uint32_t subKey, EnemyAiEntry& entry);
  // The sub-key's list, or null.
  const EnemyAiActionList* Find(uint32_t subKey) const;

  std::map<uint32_t, vornSDK::VTL::smart_ptr<EnemyAiActionList>> lists;
};

// One row of the file, in field order.
struct EnemyAiRow {
  uint32_t aiId = 0;
  uint32_t subKey = 0;
  uint32_t weight = 0;
  std::string actionName;
  uint16_t min = 0;
  uint16_t max = 0;
  bool ReadRow(vornSDK::Common::IByteStream& stream);
};

using TEnemyAiTable = std::map<uint32_t, vornSDK::VTL::smart_ptr<TEnemyAiSet>>;

// The process-wide table.
TEnemyAiTable& GetEnemyAiTable();
void ClearEnemyAiTable();
// Reads the header and rows and files every complete row into the table; a
// row of an unknown action name or a list left with total 0 is dropped
// (logged). True when the whole table was read.
bool ReadEnemyAiTable(vornSDK::Common::IByteStream& stream);
// The set of an AI id, or null.
const TEnemyAiSet* FindEnemyAiSet(uint32_t aiId);

// One weighted draw from the sub-key's list: r = next mod total picks the
// first entry whose threshold is above r; its parameter is min when min equals
// max (no second draw), else min + next mod (min + max + 1). False and {1, 1},
// nothing drawn, when the set has no list under the sub-key.
bool PickWeightedAiAction(const TEnemyAiSet& set, EnemyAiAction& out, uint32_t subKey);
