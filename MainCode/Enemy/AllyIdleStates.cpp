/*
 * Lets an ally without a target wander near its place or keep to its master, while it looks for
 * enemies. A found target leads to the ally AI, and an ended lifetime to the end state. The
 * movement steps choose a motion, a heading and a number of loops in `counter`; UpdateMotion
 * counts the loops down, and at 0 the next choice is made.
 */
#include "Enemy/AllyIdleStates.h"

#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Common/vornRandom.h"
#include "Enemy/ChangeStateByAllyAi.h"
#include "Enemy/MonsterReactionSteps.h"
#include "Field/TFieldManager.h"
#include "Status/TAllyStatus.h"
#include "Status/TMonsterData.h"

using vornSDK::VTL::smart_ptr;

namespace {

uint32_t Draw() { return vornSDK::Common::GetRandom().Next(); }

}  // namespace

bool TAllyIdleState::GetHitFlag() const { return status->Hired != 0; }

// True means the state has already been changed, so callers must return without doing more.
bool TAllyIdleState::EndLifetime() {
  if (status->HasTimeLeft()) return false;
  owner->ChangeState(MakeAllyEndState(*status, owner));
  return true;
}

void TAllyIdleState::Search() {
  const TMonsterData& data = Data();
  const float sight = data.SightRange * SearchRangeFactor;
  const float hearing = data.HearingRange * SearchRangeFactor;
  uint32_t id = 0;
  // A search that finds nothing leaves the status as it was.
  if (!GetFieldManager()->SearchEnemy(&id, nullptr, owner, data.DetectionType, &sight, &hearing)) return;
  status->TargetId = id;
  status->SetTargetFound(1, owner);
  status->UpdateTarget(*owner);
}

void TAllyIdleState::Wander(bool offWalls) {
  const D3DXVECTOR3 facing = owner->GetDirection();
  const TWanderStep step =
      offWalls && body->hitWall != 0 ? WallWanderStep(facing, *body) : ChooseWanderStep(facing);
  if (step.walk) {
    direction = step.direction;
    // Without a walk, only a running motion 3 is replaced by 0, so a standing motion is not
    // started over.
    StartMotion(3);
  } else if (CurrentMotion() == 3) {
    StartMotion(0);
  }
  counter = step.steps;
}

void TAllyIdleState::TurnToHeading() { owner->GetControl().TurnToward(&direction, true, 1.0f); }

void TAllyIdleState::TurnWhileWalking() {
  if (CurrentMotion() == 3) TurnToHeading();
}

bool TAllyIdleState::UpdateMotion() {
  if (!StepBodyMotion(true)) {
    // The run's start goes on into its loop.
    if (CurrentMotion() == 1) {
      StartMotion(2);
    } else if (counter != 0) {
      // The run's start is not counted: a counter of 3 set with motion 1 gives the start and then
      // three loops of motion 2.
      --counter;
    }
  }
  return false;
}

// ---- neutral -----------------------------------------------------------------------------

bool TAllyNeutralState::UpdateLogic() {
  if (EndLifetime()) return false;
  Search();
  TCharacter* ally = owner;
  // A target comes before the master: following begins only when the search left none.
  if (status->TargetFound != 0) {
    ChangeStateByAllyAi(*status, ally);
  } else if (status->MasterInSight != 0) {
    ally->ChangeState(smart_ptr<TCharState>(new TAllyFollowState(ally)));
  }
  return false;
}

bool TAllyNeutralState::UpdateMovement() {
  if (counter == 0) Wander(true);
  TurnWhileWalking();
  return Fall(IdleGravity);
}

// ---- follow ------------------------------------------------------------------------------

bool TAllyFollowState::UpdateLogic() {
  if (EndLifetime()) return false;
  if (status->Following == 0) owner->ChangeState(smart_ptr<TCharState>(new TAllyNeutralState(owner)));
  return false;
}

void TAllyFollowState::AlongTrail() {
  // With an empty trail the last heading is kept. The turn below is made on every call, the draw
  // only when the loops are used up.
  if (!status->Trail.empty()) direction = status->Trail.front() - owner->GetPosition();
  TurnToHeading();
  if (counter != 0) return;
  // Even odds: a walk of 1 to 3 loops or a run of 3 to 5.
  if (Draw() % 2 == 0) {
    StartMotion(3);
    counter = static_cast<uint16_t>(1 + Draw() % 3);
  } else {
    StartMotion(1);
    counter = static_cast<uint16_t>(3 + Draw() % 3);
  }
}

void TAllyFollowState::TowardMaster(const TCharacter& master) {
  direction = master.GetPosition() - owner->GetPosition();
  // The height difference is dropped so that the heading stays level.
  direction.y = 0.0f;
  if (counter == 0) {
    // One draw in three runs for 2 to 4 loops, without restarting a run under way. The others walk
    // one loop; the present facing as heading means no turn on this call, and the next call aims
    // at the master again.
    if (Draw() % 3 == 0) {
      const uint32_t motion = CurrentMotion();
      if (motion != 1 && motion != 2) StartMotion(1);
      counter = static_cast<uint16_t>(2 + Draw() % 3);
    } else {
      StartMotion(3);
      direction = owner->GetDirection();
      counter = 1;
    }
  }
  TurnToHeading();
}

void TAllyFollowState::NearTheMaster() {
  const uint32_t motion = CurrentMotion();
  // A run toward the master ends with the loop it is in.
  if ((motion == 1 || motion == 2) && counter != 0) counter = 1;
  if (counter == 0) Wander(false);
  TurnWhileWalking();
}

bool TAllyFollowState::UpdateMovement() {
  Search();
  if (status->TargetFound != 0) {
    TCharacter* ally = owner;
    TAllyStatus& allyStatus = *status;
    ChangeStateByAllyAi(allyStatus, ally);
    return Fall(IdleGravity);
  }
  const TCharacter* master = GetFieldManager()->FindCharacter(status->MasterId);
  // Out of sight the trail leads, even if the master exists. In sight, the gap decides, measured
  // with height; a master that cannot be found is treated as near.
  if (status->MasterInSight == 0) {
    AlongTrail();
  } else if (master != nullptr) {
    const D3DXVECTOR3 gap = master->GetPosition() - owner->GetPosition();
    if (D3DXVec3Length(&gap) > NearMaster) {
      TowardMaster(*master);
    } else {
      NearTheMaster();
    }
  } else {
    NearTheMaster();
  }
  return Fall(IdleGravity);
}
