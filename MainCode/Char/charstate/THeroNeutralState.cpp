/*
 * Turns the hero's inputs into new states and walking motions. UpdateLogic takes one input from
 * the attack queue per call, and the Start methods settle its cost or wear before they hand the
 * owner a new state. UpdateMovement chooses the stand, walk or strafe motion from the held
 * direction, and UpdateMotion carries a start motion over into its loop. All three return false,
 * and an open menu request stops both new actions and walking.
 */
#include "Char/charstate/THeroNeutralState.h"

#include "Camera/CurrentCamera.h"
#include "Char/SocketRecords.h"
#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Char/charstate/HeroFieldKeys.h"
#include "Char/charstate/THeroCheckActionState.h"
#include "Char/charstate/THeroComboState.h"
#include "Char/charstate/THeroLevelUpState.h"
#include "Char/charstate/THeroMagicState.h"
#include "Char/charstate/THeroNeutralAttackState.h"
#include "Char/composite/TButtonEvent.h"
#include "Global/GameState.h"
#include "Global/ItemServices.h"
#include "Input/TButtonTracker.h"
#include "Status/THeroStatus.h"

using namespace vornSDK;

namespace {
constexpr int CheckButton = 3;
}

THeroNeutralState::THeroNeutralState(TCharacter* owner) : THeroFieldState(owner) {}

bool THeroNeutralState::UpdateLogic() {
  TButtonEvent& queue = Queue();
  // The check press is dropped here too, so a press made under the menu does not act later. The
  // attack queue is neither filled nor read.
  if (MenuRequestFlag != 0) {
    queue.checkPress = 0;
    return false;
  }
  // New presses join the queue first, so an input made in this step can be popped at once if
  // nothing waits ahead of it.
  queue.AddAttackQueue();
  const uint16_t input = queue.PopAttackQueue();
  switch (TButtonEvent::KindOf(input)) {
    case TButtonEvent::WeaponAttack:
      StartWeaponAttack(input);
      break;
    case TButtonEvent::RingAttack:
      StartRingAttack(input);
      break;
    case TButtonEvent::DualAttack:
      // A dual input that cannot be paid counts as no input, so the inputs still waiting behind it
      // are dropped as well.
      if (!StartClassSkill(input)) StartIdleAction();
      break;
    default:
      StartIdleAction();
      break;
  }
  // The hand-over keeps this state alive until the step returns.
  queue.checkPress = 0;
  return false;
}

void THeroNeutralState::StartWeaponAttack(uint16_t input) {
  TSkillTableRecord skill;
  // The cost check stands last because it pays when it succeeds: it may run only once a skill is
  // known to start. With a cost of 10, durability 10 is paid and the combo starts; durability 9
  // stays unchanged and the input becomes a plain swing.
  if (TButtonEvent::GradeOf(input) >= 1 && GetWeaponSocketSkill(&skill, input) &&
      THeroNeutralAttackState::CheckCostMp(skill)) {
    owner->ChangeState(VTL::smart_ptr<TCharState>(new THeroComboState(owner, skill)));
    return;
  }
  const uint32_t motion = WornWeaponKind() == AxeKind ? AxeSwingMotion : WeaponSwingMotion;
  // The wear is a negative change, here -2. No durability is tested first, so a plain swing is not
  // refused the way a skill is.
  WearWorn(EquippedWeapon, -SwingWear);
  owner->ChangeState(VTL::smart_ptr<TCharState>(new THeroNeutralAttackState(owner, motion)));
}

void THeroNeutralState::StartRingAttack(uint16_t input) {
  TMagicTableRecord magic;
  // The order matters as with the weapon skill: charge grade, then socket magic, and the payment
  // last.
  if (TButtonEvent::GradeOf(input) >= 1 && GetRingSocketMagic(&magic, input) &&
      THeroNeutralAttackState::CheckCostMp(magic)) {
    owner->ChangeState(VTL::smart_ptr<TCharState>(new THeroMagicState(owner, magic)));
    return;
  }
  WearWorn(EquippedRing, -SwingWear);
  heroStatus->ChooseAttackElement();
  owner->ChangeState(VTL::smart_ptr<TCharState>(new THeroNeutralAttackState(owner, RingSwingMotion)));
}

bool THeroNeutralState::StartClassSkill(uint16_t input) {
  const uint8_t grade = TButtonEvent::GradeOf(input);
  if (!heroStatus->PayClassSkillCost(grade, false)) return false;
  heroStatus->CreateClassSkillState(owner, grade);
  return true;
}

void THeroNeutralState::StartIdleAction() {
  // An idle step leaves no old input behind for a later step to act on.
  Queue().ClearAttackQueue();
  const TButtonTracker& tracker = *SharedButtonTracker;
  if (tracker.direction != 0 && tracker.IsPressed(CheckButton)) {
    owner->ChangeState(VTL::smart_ptr<TCharState>(new THeroCheckActionState(owner)));
  } else if (heroStatus->GetLevelUpPending() != 0) {
    // Reset before the hand-over, so one pending level-up starts its state once.
    heroStatus->SetLevelUpPending(0);
    owner->ChangeState(VTL::smart_ptr<TCharState>(new THeroLevelUpState(owner)));
  }
}

bool THeroNeutralState::UpdateMovement() {
  if (MenuRequestFlag != 0) {
    KeepMotion(StandMotion);
    return ApplyHeroGravity();
  }
  const bool strafing = HeldButtonLatch != 0;
  // The equipment keys work only while standing or walking without the strafe latch.
  if (!strafing && IsStandingOrWalking()) HandleEquipmentKeys();
  const uint8_t direction = SharedButtonTracker->direction;
  if (strafing) {
    ChooseStrafeMotion(direction);
  } else {
    ChooseWalkMotion(direction);
  }
  TakeMenuButton();
  // Strafing, the hero keeps facing away from the camera.
  if (strafing) {
    D3DXVECTOR3 view;
    GetCameraDirection(&view);
    owner->GetControl().TurnToward(&view, true, TurnRate);
  } else if (direction != 0) {
    TurnToWalk();
  }
  // The walking itself comes from the motion's keys.
  return ApplyHeroGravity();
}

// A diagonal strafes forward or backward.
void THeroNeutralState::ChooseStrafeMotion(uint8_t direction) {
  if (direction == 0) {
    KeepMotion(StandMotion);
    return;
  }
  uint32_t start = StrafeRightMotion;
  // Up wins over down, and both win over the sides: up with left gives 101, not 105. Right is what
  // remains when no other bit is set.
  if (direction & ButtonUp) {
    start = StrafeForwardMotion;
  } else if (direction & ButtonDown) {
    start = StrafeBackMotion;
  } else if (direction & ButtonLeft) {
    start = StrafeLeftMotion;
  }
  const uint32_t motion = CurrentMotion();
  // The start motion and its loop both count as already strafing this way, for example 101 and
  // 102. Without the second test the loop would be thrown back to its start on every step.
  if (motion != start && motion != start + 1) StartMotion(start);
}

bool THeroNeutralState::UpdateMotion() {
  // A true result means the motion is still running.
  if (StepBodyMotion(true)) return false;
  // A start motion hands over to its loop when it wraps.
  const uint32_t motion = CurrentMotion();
  if (motion == WalkStartMotion || motion == StrafeForwardMotion || motion == StrafeBackMotion ||
      motion == StrafeLeftMotion || motion == StrafeRightMotion) {
    // Relies on each loop being numbered right after its start, so 103 goes on to 104. A loop is
    // not in the list and simply repeats.
    StartMotion(motion + 1);
  }
  return false;
}
