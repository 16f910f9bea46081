// The use of a consumable in a dungeon (any item but 9001 and 9002): motion
// 123; at its end the item heals the hero and the monsters on its side close
// by, repairs the equipped ring and weapon, cures the lasting kind-5 effect,
// warps the hero back for item 999, and is used up; then motion 124 and back
// to the neutral state. A state handed over before 123 ends leaves the item
// unused and owned.
#pragma once

#include <cstdint>

#include "Char/charstate/THeroState.h"

class THeroReturnState : public THeroState {
 public:
  static constexpr uint32_t UseMotion = 123;
  static constexpr uint32_t FinishMotion = 124;
  static constexpr uint32_t ReturnItemId = 999;
  static constexpr uint32_t RecoverySe = 100;
  static constexpr uint32_t ReturnSe = 24;
  static constexpr uint32_t HealEffect = 591;
  static constexpr uint32_t AllyHealEffect = 703;
  static constexpr uint32_t RepairEffect = 287;
  static constexpr uint32_t HealVoice = 201;
  // Allies nearer than this are healed with the hero.
  static constexpr float HealReach = 4.0f;

  THeroReturnState(TCharacter* owner, uint32_t itemSerial) : THeroState(owner), itemSerial(itemSerial) {}

  void Enter() override { StartMotion(UseMotion); }
  bool UpdateLogic() override;
  bool UpdateMovement() override { return ApplyHeroGravity(); }
  bool UpdateMotion() override { return ApplyItem(); }
  // The presses made meanwhile are dropped.
  void Leave() override;

  // The end step: the item takes effect in the step that ends motion 123.
  // An item no longer filed under the serial raises CNullPointerException
  // before anything is applied. Always false.
  bool ApplyItem();

  uint32_t GetItemSerial() const { return itemSerial; }

 private:
  void Heal(uint16_t points);
  void Repair(uint32_t kind, uint16_t points);

  uint32_t itemSerial;
};
