/*
 * Holds the hero in an ailment until a count runs out, and turns button input into a shorter wait.
 * Each movement step drains the shared tracker into points: the freeze takes them off its frames,
 * the stun collects them to drop whole loops. The logic step makes the return to neutral, and as
 * it runs before the movement step, a cut counts from the next frame on. The effect started on
 * entry is kept so that Leave can end it.
 */
#include "Char/charstate/THeroAilmentStates.h"

#include "Char/TCharacter.h"
#include "Char/charstate/HeroBattleActions.h"
#include "Char/composite/TBattleMethod.h"
#include "HitEffect/THitEffect.h"
#include "Input/TButtonTracker.h"

using namespace vornSDK;

namespace {

constexpr float AilmentFall = 0.011f;
constexpr uint16_t PointFrames = 3;
constexpr uint16_t StrugglesPerLoop = 5;
constexpr uint32_t StunStart = 20;
constexpr uint32_t StunLoop = 21;
constexpr uint32_t StunEnd = 22;

}  // namespace

THeroAilmentState::~THeroAilmentState() { effect.reset(); }

uint16_t THeroAilmentState::TakeStrugglePoints() {
  TButtonTracker* tracker = SharedButtonTracker.get();
  if (tracker == nullptr) return 0;
  uint16_t points = 0;
  if (tracker->IsPressed(0)) ++points;
  if (tracker->IsPressed(1)) ++points;
  for (uint8_t bit : {ButtonUp, ButtonDown, ButtonLeft, ButtonRight}) {
    // A direction scores on release, not while held: letting go of up and left in the same frame
    // gives two points.
    if ((tracker->previousDirection & bit) != 0 && (tracker->direction & bit) == 0) ++points;
  }
  tracker->Reset();
  return points;
}

bool THeroAilmentState::FallSlowly() { return Fall(AilmentFall); }

void THeroAilmentState::PlayOnHero(uint32_t effectNo, bool keep) {
  VTL::smart_ptr<THitEffect> played =
      PlayAttachedEffect(effectNo, owner->GetBodyNode().get(), D3DXVECTOR3(0.0f, 0.5f, 0.0f), 1.0f, owner);
  if (keep) effect = played;
}

// ---- freeze --------------------------------------------------------------------

void THeroFreezeState::Enter() {
  PlayOnHero(295, true);
  if (owner->HasBattleMethod()) owner->GetBattleMethod().kind2Timer = 0;
  // Leave puts back both the key flag and the body rank, so a change to either here needs its
  // counterpart there.
  owner->SetKeyFlag(0);
  owner->SetBodyRank(TCharacter::RankFieldMonster);
  owner->PlayVoice(209);
}

bool THeroFreezeState::UpdateLogic() {
  // Struggling may already have brought the count to 0; without this test the unsigned value would
  // wrap to 65535.
  if (remaining > 0) --remaining;
  if (remaining == 0) ReturnToNeutral();
  return false;
}

bool THeroFreezeState::UpdateMovement() {
  const uint32_t cut = static_cast<uint32_t>(TakeStrugglePoints()) * PointFrames;
  // With 100 frames left, two points cut 6 and leave 94. With 6 or fewer left the same points give
  // 0, as the subtraction would wrap.
  remaining = cut >= remaining ? 0 : static_cast<uint16_t>(remaining - cut);
  return FallSlowly();
}

bool THeroFreezeState::UpdateMotion() {
  // The body motion is not stepped here, which is what holds the pose.
  displacement->x = 0.0f;
  displacement->z = 0.0f;
  return false;
}

void THeroFreezeState::Leave() {
  if (effect) effect->End();
  PlayOnHero(296, false);
  owner->SetKeyFlag(1);
  owner->SetBodyRank(TCharacter::RankCharacter);
  owner->PlayVoice(210);
}

// ---- stun ----------------------------------------------------------------------

void THeroStunState::Enter() {
  PlayOnHero(267, true);
  StartMotion(StunStart);
}

bool THeroStunState::UpdateLogic() {
  // UpdateMotion replaces motions 20 and 21 in the step that reaches their end, so the end seen
  // here is that of motion 22.
  if (IsAtLastFrame()) ReturnToNeutral();
  return false;
}

bool THeroStunState::UpdateMovement() {
  struggles = static_cast<uint16_t>(struggles + TakeStrugglePoints());
  // It takes a sixth point to drop a loop: 4 points and then 2 make 6, and the sum starts again
  // from 0.
  if (struggles > StrugglesPerLoop) {
    struggles = 0;
    // Struggling never takes the last loop.
    if (loops > 1) {
      --loops;
      if (CurrentMotion() == StunLoop) StartMotion(StunLoop);
    }
  }
  return FallSlowly();
}

bool THeroStunState::UpdateMotion() {
  if (StepBodyMotion(false) || !IsAtLastFrame()) return false;
  const uint32_t motion = CurrentMotion();
  if (motion == StunStart) {
    StartMotion(StunLoop);
  } else if (motion == StunLoop) {
    // The count is at least 1 here: it starts at 5, struggling stops at 1, and reaching 0 moves on
    // to the end motion.
    if (--loops == 0) {
      StartMotion(StunEnd);
    } else {
      StartMotion(StunLoop);
    }
  }
  return false;
}

void THeroStunState::Leave() {
  if (effect) effect->End();
}
