// The hero's attack chain in a dungeon, from the first weapon or ring swing
// back to the neutral state. Whenever a swing ends it takes one queued input
// and, by the motion, the weapon's group and the input, goes on with a further
// swing, a recovery, a weapon skill combo, a magic, the class skill or the
// return to neutral. Plain swings wear the weapon or the ring by 2 points;
// skills and magic are paid from their durability. A hit that connects holds
// the swing for its hit-stop frames.
#pragma once

#include <cstdint>

#include "Char/charstate/THeroState.h"

struct TMagicTableRecord;
struct TSkillTableRecord;

class THeroNeutralAttackState : public THeroState {
 public:
  // The lines the payments report when the ring or the weapon is missing.
  static constexpr long NoRingLine = 527;
  static constexpr long NoWeaponLine = 543;
  // The passive that changes the ring cost of a magic.
  static constexpr uint32_t RingCostPassive = 27;
  // Durability a plain swing wears off the weapon or the ring.
  static constexpr int32_t SwingWear = 2;

  // The swing: 23 (134 with an axe) for the weapon, 35 for the ring.
  THeroNeutralAttackState(TCharacter* owner, uint32_t startingMotion);

  void Enter() override;
  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;
  void Leave() override { ClearHits(); }
  uint8_t GetActionKind() const override { return 1; }
  // The hit-stop hook: a hit of the hero's connected with a row that holds
  // the swing this many frames (0: not at all).
  void OnAttackConnected(uint32_t frames) override;

  // A magic's cost from the equipped ring (passive 27 scales it, truncated);
  // a skill's cost, or a guard's, from the equipped weapon. True and paid
  // when the durability is at least the cost; false, nothing changed,
  // otherwise. Without the ring or weapon raises CException
  // "THeroNeutralAttackState::CheckCostMp".
  static bool CheckCostMp(const TMagicTableRecord& magic);
  static bool CheckCostMp(const TSkillTableRecord& skill);
  static bool CheckCostMp(uint16_t weaponCost);

  // Takes queued inputs until one starts a combo, a magic or a class skill
  // (true); with the queue empty starts the fallback motion (unless 0).
  bool TakeQueuedAttack(uint32_t fallback);
  uint16_t GetHitStopFrames() const { return hitStopFrames; }

 private:
  // The last frame of a chain motion: one input decides the follow-up.
  void ContinueChain(uint32_t motion, uint16_t weaponKind);
  // The element magic of the plain ring input at the chain's end.
  void StartElementMagic(uint32_t castingKind);

  uint16_t hitStopFrames = 0;
  uint32_t startingMotion;
};
