// The class skills that neither last nor strike: the healing of SNT (0x400)
// and the summoning of SMR (0x800).
#pragma once

#include <cstdint>

#include "Char/charstate/THeroSkillState.h"

// Motion 83; at its end the hero regains hit points by its class level and
// the grade; motion 84.
class THeroSkillStateSNT : public THeroTwoMotionSkillState {
 public:
  THeroSkillStateSNT(TCharacter* owner, uint8_t grade) : THeroTwoMotionSkillState(owner, grade, 83, 84, false) {}
  void Enter() override;

 protected:
  void TakeEffect() override;
};

// Motion 119 (no flash); at its end a monster on the hero's side appears half
// a unit in front of the hero (or where a wall stops that) for a lifetime by
// the grade; motion 120.
class THeroSkillStateSMR : public THeroTwoMotionSkillState {
 public:
  static constexpr uint32_t SummonedMonster = 1;
  static constexpr uint16_t SummonedLevel = 1;
  THeroSkillStateSMR(TCharacter* owner, uint8_t grade) : THeroTwoMotionSkillState(owner, grade, 119, 120, false) {}
  void Enter() override { StartMotion(GetFirstMotion()); }

 protected:
  void TakeEffect() override;
};
