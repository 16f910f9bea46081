/*
 * Drives an enemy that has no target. The logic update searches and hands over to the enemy AI on
 * success, the movement update picks a new step once stepTimer is 0, and the motion update counts
 * that timer down as motion loops end. The find and target-lost states share this cycle through
 * their base class, while the alert state counts loops of its own and does not wander. A
 * successful search replaces the running state, so its callers return without touching their
 * members again.
 */
#include "Enemy/EnemySearchStates.h"

#include <cmath>

#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Common/vornRandom.h"
#include "Enemy/ChangeStateByEnemyAi.h"
#include "Enemy/MonsterReactionSteps.h"
#include "Enemy/TEnemyBattleMethod.h"
#include "Field/TFieldManager.h"
#include "Global/EventServices.h"
#include "Sound/TSoundManager.h"
#include "Status/SightTrail.h"
#include "Status/TEnemyStatus.h"
#include "Status/TMonsterData.h"
#include "Status/TStatusManager.h"

using vornSDK::VTL::smart_ptr;

namespace {

constexpr float SearchGravity = 0.02f;

uint32_t Draw() { return vornSDK::Common::GetRandom().Next(); }

// Drops the height and scales to unit length, so (3, 9, 4) becomes (0.6, 0, 0.8). The vector is
// passed by value, so the caller's stays as it was.
D3DXVECTOR3 Flat(D3DXVECTOR3 v) {
  v.y = 0.0f;
  D3DXVec3Normalize(&v, &v);
  return v;
}

}  // namespace

TEnemySearchingState::TEnemySearchingState(TCharacter* owner, bool joinsComrades)
    : TEnemyState(owner),
      detection(DataOf(status).DetectionType),
      comrade(joinsComrades ? DataOf(status).FindKind : 0) {}

// Works only on its arguments, since the state that called it may be gone once
// ChangeStateByEnemyAi returns. A target of its own comes before a comrade's, and a comrade value
// of 0 skips the second query.
bool TEnemySearchingState::Search(TCharacter* enemy, TEnemyStatus* status, uint8_t comrade) {
  const TMonsterData& data = DataOf(status);
  TFieldManager* field = GetFieldManager();
  uint32_t id = 0;
  D3DXVECTOR3 direction;
  if (field->SearchTarget(&id, &direction, enemy, data.DetectionType, status->GetLevel(), &data.SightRange,
                          &data.HearingRange)) {
    status->TargetId = id;
    status->SetTargetFound(1, enemy);
    field->AddChaser(id, enemy->GetId(), 1);
    // The id can be set while the character is not found; LastSeenTarget then keeps its earlier
    // value.
    if (TCharacter* target = field->FindCharacter(id)) status->LastSeenTarget = RaisedBy(*target, target->GetRadius());
    status->UpdateTarget(*enemy, 0);
    ChangeStateByEnemyAi(*status, enemy);
    return true;
  }
  if (comrade == 0 || !field->FindEnemyInSight(&id, enemy, data.DetectionType, &data.SightRange, &data.HearingRange)) {
    return false;
  }
  JoinComrade(enemy, status, id);
  status->UpdateTarget(*enemy, 0);
  ChangeStateByEnemyAi(*status, enemy);
  return true;
}

// The comradeId must belong to an enemy that has a status, because its target and trail are copied
// from there. If the target itself is not found, the comrade's place goes into the trail with no
// raise.
void TEnemySearchingState::JoinComrade(TCharacter* enemy, TEnemyStatus* status, uint32_t comradeId) {
  TFieldManager* field = GetFieldManager();
  const TEnemyStatus& other = *GetStatusManager()->GetEnemyStatus(comradeId);
  status->TargetId = other.TargetId;
  status->SetTargetFound(1, enemy);
  field->AddChaser(other.TargetId, enemy->GetId(), 1);
  status->LastSeenTarget = other.LastSeenTarget;
  status->TargetTrail = other.TargetTrail;
  const TCharacter* target = field->FindCharacter(other.TargetId);
  if (const TCharacter* comrade = field->FindEnemy(comradeId)) {
    status->TargetTrail.push_front(RaisedBy(*comrade, target != nullptr ? target->GetRadius() : 0.0f));
  }
}

void TEnemySearchingState::RestoreFieldMusic() {
  if (!DataOf(status).BattleMusic.empty()) GetSoundManager()->PlayFieldBgm();
}

void TEnemySearchingState::Wander() {
  const D3DXVECTOR3 facing = owner->GetDirection();
  const TWanderStep step = body->hitWall == 0 ? ChooseWanderStep(facing) : WallWanderStep(facing, *body);
  if (step.walk) {
    walkDirection = step.direction;
    StartMotion(3);
  } else if (CurrentMotion() == 3) {
    StartMotion(0);
  }
  stepTimer = step.steps;
}

bool TEnemySearchingState::WalkAndFall() {
  if (CurrentMotion() == 3) owner->GetControl().TurnToward(&walkDirection, true, 1.0f);
  return Fall(SearchGravity);
}

bool TEnemySearchingState::StepAndShortenTrail() {
  if (!StepBodyMotion(true)) {
    // The end of motion 1 leads into motion 2 and costs no step. The test for 0 below keeps the
    // unsigned timer from wrapping round to 65535.
    if (CurrentMotion() == 1) {
      StartMotion(2);
    } else if (stepTimer != 0) {
      --stepTimer;
    }
  }
  TPointTrail& points = status->Points;
  // The size test makes the second-to-last point valid and leaves at least one point in the trail.
  // At most one point goes per call.
  if (points.size() >= 2 && !IsSightBlocked(RaisedBy(*owner, owner->GetRadius()), *std::prev(points.end(), 2))) {
    points.pop_back();
  }
  return false;
}

// ---- search ------------------------------------------------------------------------------

TEnemyFindState::TEnemyFindState(TCharacter* owner) : TEnemySearchingState(owner, true) {}

// RemoveChaser needs the old TargetId, which is still in the status here; only TargetFound is
// cleared.
void TEnemyFindState::Enter() {
  StartMotion(0);
  RestoreFieldMusic();
  status->TargetFound = 0;
  GetFieldManager()->RemoveChaser(status->TargetId, owner->GetId());
}

bool TEnemyFindState::UpdateLogic() {
  if (const TCharacter* hero = GetEventHero()) {
    const D3DXVECTOR3 gap = hero->GetPosition() - owner->GetPosition();
    // Height is left out: a gap of (12, 5, 16) measures exactly 20, which is not beyond
    // RestDistance, so the enemy still searches. Without a hero it never rests.
    if (std::sqrt(gap.x * gap.x + gap.z * gap.z) > RestDistance) {
      // The flag stops the movement and motion updates, so the displacement has to be cleared here
      // or the last walking step would remain in it.
      resting = 1;
      if (CurrentMotion() != 0) StartMotion(0);
      *displacement = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
      return false;
    }
  }
  resting = 0;
  Search(owner, status, comrade);
  return false;
}

bool TEnemyFindState::UpdateMovement() {
  if (resting != 0) return false;
  if (stepTimer == 0) {
    const TPointTrail& points = status->Points;
    const D3DXVECTOR3 centre = RaisedBy(*owner, owner->GetRadius());
    // Makes for the newest trail point when it is in clear line. An odd draw pauses for two loops
    // and an even one walks for one; the direction is set for both, but WalkAndFall turns the
    // enemy only in the walk motion.
    if (points.size() >= 2 && !IsSightBlocked(centre, points.back())) {
      walkDirection = Flat(points.back() - owner->GetPosition());
      if (Draw() % 2 != 0) {
        StartMotion(0);
        stepTimer = 2;
      } else {
        StartMotion(3);
        stepTimer = 1;
      }
    } else {
      Wander();
    }
  }
  return WalkAndFall();
}

bool TEnemyFindState::UpdateMotion() {
  if (resting != 0) return false;
  return StepAndShortenTrail();
}

// ---- target lost -------------------------------------------------------------------------

// A monster that lost its target does not join its comrades.
TEnemyTargetLostState::TEnemyTargetLostState(TCharacter* owner) : TEnemySearchingState(owner, false) {}

void TEnemyTargetLostState::Enter() {
  RestoreFieldMusic();
  StartMotion(3);
  walkDirection = owner->GetDirection();
}

bool TEnemyTargetLostState::UpdateLogic() {
  // The test is strict: with stepsTaken at 10 the search goes on, and only when an eleventh step
  // has begun and run out does the find state take over.
  if (stepTimer == 0 && stepsTaken > StepLimit) {
    owner->ChangeState(smart_ptr<TCharState>(new TEnemyFindState(owner)));
    return false;
  }
  Search(owner, status, comrade);
  return false;
}

bool TEnemyTargetLostState::UpdateMovement() {
  if (stepTimer == 0) {
    ++stepsTaken;
    Wander();
  }
  return WalkAndFall();
}

bool TEnemyTargetLostState::UpdateMotion() { return StepAndShortenTrail(); }

// ---- alert -------------------------------------------------------------------------------

TEnemyAlertState::TEnemyAlertState(TCharacter* owner)
    : TEnemySearchingState(owner, false), loopsLeft(static_cast<uint16_t>(Draw() % 6 + 5)) {}

// The constructor passed false, which left comrade at 0; setting it from FindKind here lets the
// alert join comrades after all.
void TEnemyAlertState::Enter() {
  StartMotion(1);
  comrade = DataOf(status).FindKind;
  detection = DataOf(status).DetectionType;
  TEnemyBattleMethod* method = Method();
  if (method == nullptr) return;
  const D3DXVECTOR3 position = owner->GetPosition();
  D3DXVECTOR3 toward(method->attackOrigin.x - position.x, 0.0f, method->attackOrigin.z - position.z);
  D3DXVec3Normalize(&toward, &toward);
  // An attack from straight above or from the enemy's own spot leaves no level direction, and the
  // enemy then keeps its facing.
  if (!IsNearZero(toward)) owner->GetControl().SetDirection(toward);
}

bool TEnemyAlertState::UpdateLogic() {
  // After a success this state has been replaced, so loopsLeft must not be read any more.
  if (Search(owner, status, comrade)) return false;
  if (loopsLeft == 0) ChangeStateByEnemyAi(*status, owner);
  return false;
}

bool TEnemyAlertState::UpdateMovement() { return Fall(SearchGravity); }

bool TEnemyAlertState::UpdateMotion() {
  if (!StepBodyMotion(true)) {
    if (CurrentMotion() == 1) StartMotion(2);
    // Unlike in StepAndShortenTrail, the end of motion 1 counts as a loop too. The constructor
    // draws 5 to 10 loops, after which the enemy thinks even without a target.
    if (loopsLeft != 0) --loopsLeft;
  }
  return false;
}
