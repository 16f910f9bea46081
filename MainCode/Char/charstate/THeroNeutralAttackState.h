// The hero's attack chain from the first weapon or ring swing back to the
// neutral state. For now it plays the starting swing only. The payment of
// skills and magic from the equipment's durability is whole.
#pragma once

#include <cstdint>

#include "Char/charstate/THeroOneMotionState.h"

struct TMagicTableRecord;
struct TSkillTableRecord;

class THeroNeutralAttackState : public THeroOneMotionState {
 public:
  // The lines the two payments report when the ring or the weapon is missing.
  static constexpr long NoRingLine = 527;
  static constexpr long NoWeaponLine = 543;
  // The passive that changes the ring cost of a magic.
  static constexpr uint32_t RingCostPassive = 27;

  // The swing: 23 (134 with an axe) for the weapon, 35 for the ring.
  THeroNeutralAttackState(TCharacter* owner, uint32_t startingMotion);

  // A magic's cost from the equipped ring (passive 27 scales it, truncated);
  // a skill's cost from the equipped weapon. True and paid when the
  // durability is at least the cost; false, nothing changed, otherwise.
  // Without the ring or weapon raises CException
  // "THeroNeutralAttackState::CheckCostMp".
  static bool CheckCostMp(const TMagicTableRecord& magic);
  static bool CheckCostMp(const TSkillTableRecord& skill);
};
