/*
 * Casts one magic through a start, a loop and an end motion. UpdateMotion moves between the three
 * and counts the loops down, while UpdateLogic watches the same counter to see when a volley is
 * due. Each volley refills the counter, so firing also prolongs the loop. Once the counter runs
 * out, ending is set, and from then on a queued attack may take over before the return to neutral.
 */
#include "Char/charstate/THeroMagicState.h"

#include <iterator>

#include "Char/TCharacter.h"
#include "Char/charstate/HeroBattleActions.h"
#include "Char/charstate/THeroNeutralAttackState.h"
#include "Char/composite/TBattleMethod.h"
#include "Char/composite/TButtonEvent.h"

namespace {

struct TCastingMotions {
  uint32_t start;
  uint32_t loop;
  uint32_t end;
};
// Indexed by casting kind. Kinds 2, 5 and 6 share loop 42 and end 43 and differ only in their
// start motion.
constexpr TCastingMotions CastingMotions[] = {{91, 36, 37}, {92, 39, 40}, {93, 42, 43}, {94, 95, 96},
                                              {97, 98, 99}, {41, 42, 43}, {46, 42, 43}};

const TCastingMotions* MotionsOf(uint32_t castingKind) {
  return castingKind < std::size(CastingMotions) ? &CastingMotions[castingKind] : nullptr;
}

constexpr float FallPerFrame = 0.02f;

}  // namespace

// The record is held as a copy because the shot counts in it are used up during the cast.
THeroMagicState::THeroMagicState(TCharacter* owner, const TMagicTableRecord& magic)
    : THeroState(owner), magic(magic), loopCountdown(magic.loopCount) {}

uint32_t THeroMagicState::StartMotionOf(uint32_t castingKind) {
  const TCastingMotions* motions = MotionsOf(castingKind);
  return motions != nullptr ? motions->start : 0;
}

uint32_t THeroMagicState::LoopMotionOf(uint32_t castingKind) {
  const TCastingMotions* motions = MotionsOf(castingKind);
  return motions != nullptr ? motions->loop : 0;
}

uint32_t THeroMagicState::EndMotionOf(uint32_t castingKind) {
  const TCastingMotions* motions = MotionsOf(castingKind);
  return motions != nullptr ? motions->end : 0;
}

void THeroMagicState::Enter() {
  StartMotion(StartMotionOf(magic.castingKind));
  if (owner->HasBattleMethod()) owner->GetBattleMethod().addedEffectKey = magic.magicId;
  TurnToAttackTarget(owner);
}

bool THeroMagicState::UpdateLogic() {
  Queue().AddAttackQueue();
  if (ending != 0) {
    TQueuedAttackRules rules;
    rules.skipMagicId = magic.magicId;
    if (TakeQueuedAttack(owner, heroStatus, rules)) return false;
  }
  if (IsAtLastFrame()) {
    BackToNeutral();
    return false;
  }
  // The difference is the number of loop restarts since the last volley. With a loopCount of 5 and
  // an interval of 2, a volley is due when the countdown reaches 3.
  if (CurrentMotion() == LoopMotionOf(magic.castingKind) && magic.shotCount != 0 &&
      magic.loopCount - loopCountdown >= magic.volleyInterval) {
    TryVolley();
  }
  return false;
}

void THeroMagicState::TryVolley() {
  // CheckCostMp also takes the payment, so it stands last in both conditions. A press is removed
  // only once it is paid for; one that cannot be paid stays at the front of the queue.
  if (magic.freeShots != 0 && THeroNeutralAttackState::CheckCostMp(magic)) {
    FireVolley();
    return;
  }
  TButtonEvent& queue = Queue();
  const uint16_t front = queue.PeekAttackQueue();
  if (TButtonEvent::KindOf(front) == TButtonEvent::RingAttack && TButtonEvent::GradeOf(front) == 0 &&
      THeroNeutralAttackState::CheckCostMp(magic)) {
    queue.PopAttackQueue();
    FireVolley();
  }
}

void THeroMagicState::FireVolley() {
  // A volley fires at most the shots left; free shots stop at 0.
  uint8_t shots = magic.shotsPerVolley;
  // With 3 shots a volley and 2 left, 2 are fired, so shotCount cannot drop below 0.
  if (shots > magic.shotCount) shots = static_cast<uint8_t>(magic.shotCount);
  for (uint8_t k = 0; k < shots; ++k) {
    ++shotNumber;
    owner->GetBattleMethod().AddMagic(shotNumber);
    --magic.shotCount;
    if (magic.freeShots != 0) --magic.freeShots;
  }
  loopCountdown = magic.loopCount;
}

bool THeroMagicState::UpdateMovement() {
  // The element magics 7001 to 7501 show the trails of elements 1 to 6.
  const int32_t element = (static_cast<int32_t>(magic.magicId) - 7000) / 100 + 1;
  // Magic 7301 gives 301 / 100 + 1 = 4.
  PlayElementTrail(owner, *bodyMesh, static_cast<uint8_t>(element));
  return Fall(FallPerFrame);
}

bool THeroMagicState::UpdateMotion() {
  if (StepBodyMotion(false)) return false;
  const uint32_t motion = CurrentMotion();
  if (!IsAtLastFrame()) return false;
  if (motion == StartMotionOf(magic.castingKind)) {
    StartMotion(LoopMotionOf(magic.castingKind));
  } else if (motion == LoopMotionOf(magic.castingKind) && ending == 0) {
    // A loopCount of 3 without volleys plays the loop 4 times: the first play, then one restart
    // for each count.
    if (loopCountdown == 0) {
      ending = 1;
      StartMotion(EndMotionOf(magic.castingKind));
    } else {
      StartMotion(LoopMotionOf(magic.castingKind));
      --loopCountdown;
    }
  }
  return false;
}
