/*
 * Runs a field enemy's pursuit and lays the trail by which it can return. UpdateTarget drives the
 * target side: it gives up a target the field no longer finds, may swap it for another, then tests
 * the sight and either measures the target anew or follows its trail. CommitPoint records the
 * enemy's own way. TargetId also keys the chaser entries in the field manager, so a swap removes
 * the old entry before the id changes.
 */
#include "Status/TEnemyStatus.h"

#include "Char/TCharacter.h"
#include "Field/TFieldManager.h"
#include "Global/EventServices.h"
#include "Sound/TSoundManager.h"

namespace {

// Hits of this side strike field enemies harder.
constexpr uint32_t BoostedSide = 0;

}  // namespace

TEnemyStatus::TEnemyStatus(uint32_t monsterId, uint32_t level, TPopPoint* popPoint, const D3DXVECTOR3& spawn)
    : TMonsterStatus(monsterId, level), PopPoint(popPoint) {
  PendingPoint = spawn;
  PendingPoint.y += MonsterData->BodyRadius;
  StartPoint = PendingPoint;
  Points.push_back(PendingPoint);
}

int16_t TEnemyStatus::ApplyHit(THit& hit, float rate) { return ApplyHitBoosting(hit, rate, BoostedSide); }

uint32_t TEnemyStatus::AddHp(int32_t amount) {
  if (amount != 0) AddClampedHp(amount);
  return static_cast<uint32_t>(Hp);
}

void TEnemyStatus::CommitPoint(TCharacter& self) {
  const D3DXVECTOR3 p = RaisedBy(self, self.GetRadius());
  // After ClearPoints the trail starts again from the last recorded point.
  if (Points.empty()) Points.push_back(PendingPoint);
  // The point recorded is the previous position, not the new one, which the trail's end can no
  // longer see. With the end at A, B in its sight and C hidden from it, arriving at C appends B
  // and leaves C pending.
  if (IsSightBlocked(p, Points.back())) Points.push_back(PendingPoint);
  PendingPoint = p;
}

void TEnemyStatus::SetTargetFound(uint8_t found, TCharacter* self) {
  // Only the change from no target to a target shows the effect; repeated calls, or one without a
  // character, just store the flag.
  if (TargetFound == 0 && found != 0 && self != nullptr) {
    const D3DXVECTOR3 none(0.0f, 0.0f, 0.0f);
    const D3DXVECTOR3 facing(0.0f, 0.0f, -1.0f);
    const uint16_t part = MonsterData != nullptr ? MonsterData->MarkerPart : 0;
    vornSDK::DX8::CFrame* marker = self->GetPart(part).get();
    if (marker == nullptr) marker = self->GetBodyNode().get();
    PlayEventEffect(FoundEffect, nullptr, marker, marker, nullptr, &none, &facing, 1.0f, nullptr);
    GetSoundManager()->PlaySe(FoundSound, 0, false, true);
  }
  TargetFound = found;
}

void TEnemyStatus::LoseTarget(TCharacter& self) {
  SetTargetFound(0, nullptr);
  // TargetId keeps its value after the loss; TargetFound alone tells whether it counts.
  GetFieldManager()->RemoveChaser(TargetId, self.GetId());
  TargetTrail.clear();
  if (MonsterData != nullptr && !MonsterData->BattleMusic.empty()) GetSoundManager()->PlayFieldBgm();
}

void TEnemyStatus::LookForAnotherTarget(TCharacter& self) {
  TFieldManager& field = *GetFieldManager();
  const vornSDK::DX8::CMesh8* body = self.GetMainMesh();
  if (body == nullptr || body->frame != 0 || field.GetLastChaser(TargetId) == self.GetId()) return;
  uint32_t found = 0;
  if (!field.SearchTarget(&found, nullptr, &self, MonsterData->DetectionType, Level, &MonsterData->SightRange,
                          &MonsterData->HearingRange) ||
      found == TargetId) {
    return;
  }
  TCharacter* next = field.FindCharacter(found);
  if (next == nullptr) return;
  field.RemoveChaser(TargetId, self.GetId());
  TargetTrail.clear();
  TargetId = found;
  LastSeenTarget = RaisedBy(*next, next->GetRadius());
  field.AddChaser(found, self.GetId(), 1);
}

bool TEnemyStatus::UpdateTarget(TCharacter& self, uint8_t retarget) {
  if (TargetFound == 0) return false;
  TFieldManager& field = *GetFieldManager();
  if (field.FindCharacter(TargetId) == nullptr) {
    SetTargetFound(0, nullptr);
    field.RemoveChaser(TargetId, self.GetId());
    TargetTrail.clear();
    return false;
  }
  if (retarget != 0 && MonsterData != nullptr) LookForAnotherTarget(self);
  // Looked up afresh because LookForAnotherTarget may have changed TargetId, which it does only
  // for an id FindCharacter has just resolved.
  TCharacter& target = *field.FindCharacter(TargetId);
  const float height = target.GetRadius();
  const D3DXVECTOR3 t = RaisedBy(target, height);
  const D3DXVECTOR3 s = RaisedBy(self, height);
  ViewBlocked = IsSightBlocked(s, t) ? 1 : 0;
  // Out of view, the figures below keep their values from the last clear sight.
  if (ViewBlocked == 0) {
    LastSeenTarget = t;
    RestartTrail(TargetTrail, t);
    const TBearing bearing = BearingOf(s, t, target.GetRadius(), self.GetRadius(), self.GetDirection());
    Gap = bearing.gap;
    DistanceBand = bearing.band;
    TargetDirection = bearing.direction;
    TargetAngle = bearing.angle;
    const D3DXVECTOR3 back = s - t;
    if (IsNearZero(back)) {
      AngleFromTarget = 0.0f;
    } else {
      D3DXVECTOR3 unit;
      D3DXVec3Normalize(&unit, &back);
      AngleFromTarget = TurnBetween(YawOf(target.GetDirection()), YawOf(unit));
    }
    if (MonsterData != nullptr && !MonsterData->BattleMusic.empty() && &target == GetEventHero()) {
      GetSoundManager()->PlayBattleBgm(MonsterData->BattleMusic);
    }
    return true;
  }
  // False covers both a target still followed and one just lost; IsTargetFound tells them apart.
  if (TargetTrail.empty() || !FollowTrail(TargetTrail, LastSeenTarget, s, t)) LoseTarget(self);
  return false;
}
