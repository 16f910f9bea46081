// The enemy attack AI table ("EnemyAttackAi.tbl"): per attack AI id the attack
// choices in file order, each valid in one distance band and within an angle
// either side of the monster's facing, with a chance in tenths (10.0 always)
// and the attack motion to play. Filled once at start; states only read it.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Common/vornByteStream.h"
#include "VTL/smart_ptr.h"

class TEnemyStatus;
class TAllyStatus;

struct EnemyAttackAiChoice {
  uint32_t band = 0;
  float angle = 0.0f;
  float chance = 0.0f;
  uint32_t motion = 0;
  // Not 0: the monster faces its target at once before the attack.
  uint8_t turn = 0;
};

class TEnemyAttackAiList {
 public:
  virtual ~TEnemyAttackAiList() = default;

  void Add(const EnemyAttackAiChoice& choice);
  // Walks the choices from the first: one whose band is the band and whose
  // -angle < angle < +angle (strict) is considered and rolled (10 x next /
  // 2^32 not above its chance); the first that passes is copied out, true.
  // noMatch ends 1 when no choice fitted band and angle, 0 when one did.
  bool Select(EnemyAttackAiChoice& out, uint8_t& noMatch, uint16_t band, float angle) const;
  bool Select(EnemyAttackAiChoice& out, uint8_t& noMatch, const TEnemyStatus& status) const;
  bool Select(EnemyAttackAiChoice& out, uint8_t& noMatch, const TAllyStatus& status) const;

  std::vector<vornSDK::VTL::smart_ptr<EnemyAttackAiChoice>> choices;
};

// One row of the file, in field order.
struct EnemyAttackAiRow {
  uint32_t attackAiId = 0;
  EnemyAttackAiChoice choice;
  bool ReadRow(vornSDK::Common::IByteStream& stream);
};

using TEnemyAttackAiTable = std::map<uint32_t, vornSDK::VTL::smart_ptr<TEnemyAttackAiList>>;

TEnemyAttackAiTable& GetEnemyAttackAiTable();
void ClearEnemyAttackAiTable();
// Reads the header and rows and files every complete row; true when the whole
// table was read.
bool ReadEnemyAttackAiTable(vornSDK::Common::IByteStream& stream);
// The list of an attack AI id, or null.
const TEnemyAttackAiList* FindEnemyAttackAiList(uint32_t attackAiId);
// A state's selection from its monster's attack AI id: false with noMatch 1
// (logged once a game per id, with the status manager's notes) when the id
// has no list.
bool SelectEnemyAttack(uint32_t attackAiId, EnemyAttackAiChoice& out, uint8_t& noMatch, const TEnemyStatus& status);
bool SelectEnemyAttack(uint32_t attackAiId, EnemyAttackAiChoice& out, uint8_t& noMatch, const TAllyStatus& status);
