// The class skills that strike: the hero turns toward the monster in front
// (all but SMN) and plays two weapon motions whose keys make the hits; every
// motion's end ends its hits, and the first one's end opens the chain. The
// skills of PDN (0x40) and DRD (0x200) are counters that only the guard
// reaction and a light flinch start, with grade 0.
#pragma once

#include <cstdint>

#include "Char/charstate/THeroSkillState.h"

class THeroWeaponSkillState : public THeroTwoMotionSkillState {
 protected:
  THeroWeaponSkillState(TCharacter* owner, uint8_t grade, uint32_t first, uint32_t second)
      : THeroTwoMotionSkillState(owner, grade, first, second, true) {}
  // The first motion, the flash and the turn.
  void Begin(bool flash, bool turn);
};

// 0x10: the grade goes with the hits; blade effects while it lasts.
class THeroSkillStateHLD : public THeroWeaponSkillState {
 public:
  THeroSkillStateHLD(TCharacter* owner, uint8_t grade) : THeroWeaponSkillState(owner, grade, 110, 111) {}
  void Enter() override;
  void Leave() override;
};

// 0x40: the counter out of the guard reaction.
class THeroSkillStatePDN : public THeroWeaponSkillState {
 public:
  static constexpr uint32_t FirstMotion = 72;
  THeroSkillStatePDN(TCharacter* owner, uint8_t grade) : THeroWeaponSkillState(owner, grade, FirstMotion, 32) {}
  void Enter() override { Begin(true, true); }
};

// 0x80: the grade goes with the hits.
class THeroSkillStateTHF : public THeroWeaponSkillState {
 public:
  THeroSkillStateTHF(TCharacter* owner, uint8_t grade) : THeroWeaponSkillState(owner, grade, 112, 113) {}
  void Enter() override;
};

// 0x200: the counter out of a light flinch, 15 frames out of reach of hits.
class THeroSkillStateDRD : public THeroWeaponSkillState {
 public:
  static constexpr uint16_t NoHitFrames = 15;
  THeroSkillStateDRD(TCharacter* owner, uint8_t grade) : THeroWeaponSkillState(owner, grade, 116, 117) {}
  void Enter() override;
};

// 0x1000 and 0x80000: the grade goes with the hits; no flash, no turn.
class THeroSkillStateSMN : public THeroWeaponSkillState {
 public:
  THeroSkillStateSMN(TCharacter* owner, uint8_t grade) : THeroWeaponSkillState(owner, grade, 114, 115) {}
  void Enter() override;
};

// 0x4000: blade effects while it lasts.
class THeroSkillStateSUM : public THeroWeaponSkillState {
 public:
  THeroSkillStateSUM(TCharacter* owner, uint8_t grade) : THeroWeaponSkillState(owner, grade, 72, 32) {}
  void Enter() override;
  void Leave() override;
};
