/*
 * Walks through the motions of a skill record, with step as the index of the current one.
 * UpdateMotion moves a plain combo from slot to slot; UpdateLogic leaves once no slot follows or a
 * queued attack takes over. A counter uses the slots in pairs: 0 and 1 are the stance, 2 and 3 the
 * blow, and a hit during slot 0 jumps to slot 2.
 */
#include "Char/charstate/THeroComboState.h"

#include "Char/TCharacter.h"
#include "Char/composite/TButtonEvent.h"
#include "Char/charstate/HeroBattleActions.h"
#include "Char/composite/TBattleMethod.h"
#include "Global/GameState.h"

namespace {

constexpr uint32_t Steps = 4;
// Starts only on the ground.
constexpr uint32_t GroundMotion = 64;
constexpr float JumpSpeed = 0.2f;

}  // namespace

THeroComboState::THeroComboState(TCharacter* owner, const TSkillTableRecord& skill)
    : THeroState(owner), skill(skill) {}

void THeroComboState::Enter() {
  StartMotion(skill.motions[0]);
  TurnToAttackTarget(owner);
  // The stance must be open to a hit.
  if (IsCounter() && owner->HasBattleMethod()) owner->GetBattleMethod().noHitCountdown = 0;
}

uint8_t THeroComboState::GetHitReaction() const {
  const uint32_t motion = CurrentMotion();
  return motion == 61 || motion == 62 || motion == 63 || motion == 81 ? 5 : 0;
}

uint32_t THeroComboState::GetCounterCode() const { return IsCounter() && step == 0 ? CounterStance : 0; }

void THeroComboState::OnAttackConnected(uint32_t) {
  // Past slot 0 the stance is over or the blow is under way, so further hits must not start it
  // again.
  if (!IsCounter() || step != 0) return;
  step = 2;
  StartMotion(skill.motions[2]);
}

bool THeroComboState::UpdateLogic() {
  Queue().AddAttackQueue();
  if (watching != 0) {
    TQueuedAttackRules rules;
    rules.skipSkillMotion = skill.motions[0];
    if (TakeQueuedAttack(owner, heroStatus, rules)) return false;
  }
  if (IsAtLastFrame()) {
    // A plain combo waits for its next motion (the animation step starts it).
    const bool more = step < Steps && skill.motions[step] != 0;
    if (!more || IsCounter()) BackToNeutral();
  }
  return false;
}

bool THeroComboState::UpdateMovement() {
  const uint32_t motion = CurrentMotion();
  // A motion begun by UpdateMotion still stands on frame 0 at the next movement step, which gives
  // the jump its start.
  if ((motion == 62 || motion == 81) && CurrentFrame() == 0) {
    airborneFrames = 0;
    *velocity = D3DXVECTOR3(0.0f, JumpSpeed, 0.0f);
    // Without this the floor branch below would wipe out the jump speed in the same frame.
    body->hitFloor = 0;
  }
  *displacement = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  if (body->hitFloor != 0) {
    airborneFrames = 0;
    *velocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  } else {
    // The pull grows with time in the air: MoveUnit at first, then MoveUnit plus one
    // FallAcceleration, then plus two.
    velocity->y -= static_cast<float>(airborneFrames) * FallAcceleration + MoveUnit;
    ++airborneFrames;
    owner->Move(*velocity);
  }
  return false;
}

bool THeroComboState::UpdateMotion() {
  if (StepBodyMotion(false) || !IsAtLastFrame()) return false;
  ClearHits();
  if (IsCounter()) {
    if (step == 0 || step == 2) {
      ++step;
      StartMotion(skill.motions[step]);
      watching = 1;
    }
    return false;
  }
  ++step;
  if (step >= Steps || skill.motions[step] == 0) return false;
  if (skill.motions[step] == GroundMotion && body->hitFloor == 0) {
    // Takes the step back, so later frames try the same motion again until the hero has landed.
    --step;
    return false;
  }
  StartMotion(skill.motions[step]);
  // With motions 61, 62, 64 and 0, watching begins as 64 starts, because the slot after it is
  // empty.
  if (step == Steps - 1 || skill.motions[step + 1] == 0) watching = 1;
  return false;
}
