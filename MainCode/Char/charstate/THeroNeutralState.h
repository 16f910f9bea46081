// The hub of the hero's states in a dungeon: the hero stands, walks, strafes
// and turns with the pad, and from here it starts every action. Each frame
// the oldest queued attack input becomes a plain weapon or ring swing, a
// weapon skill combo, a ring magic or a class skill; with no input the check
// button (with a direction held) starts the check action, else a waiting
// level-up is celebrated. It also opens the main menu and takes the keyboard
// shortcuts of the equipment.
#pragma once

#include <cstdint>

#include "Char/charstate/THeroFieldState.h"

class THeroNeutralState : public THeroFieldState {
 public:
  // The strafing start motions; each loop is the next motion.
  static constexpr uint32_t StrafeForwardMotion = 101;
  static constexpr uint32_t StrafeBackMotion = 103;
  static constexpr uint32_t StrafeLeftMotion = 105;
  static constexpr uint32_t StrafeRightMotion = 107;
  // The first swings of the plain attacks; the axe's own.
  static constexpr uint32_t WeaponSwingMotion = 23;
  static constexpr uint32_t AxeSwingMotion = 134;
  static constexpr uint32_t RingSwingMotion = 35;
  static constexpr uint16_t AxeKind = 0x20;
  // Durability a plain swing wears off the weapon or the ring.
  static constexpr int32_t SwingWear = 2;

  explicit THeroNeutralState(TCharacter* owner);

  bool UpdateLogic() override;
  bool UpdateMovement() override;
  bool UpdateMotion() override;

 private:
  // The weapon, ring and dual inputs; a class skill that cannot be paid
  // answers false.
  void StartWeaponAttack(uint16_t input);
  void StartRingAttack(uint16_t input);
  bool StartClassSkill(uint16_t input);
  // No input: the queue is emptied, then the check action or the level-up.
  void StartIdleAction();
  void ChooseStrafeMotion(uint8_t direction);
};
