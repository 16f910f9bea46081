/*
 * Connects an allied monster's character to its ally status and its kind's record. The status is
 * looked up once by character id when the object is built, so it must be registered before then.
 * Queries about spheres, effect scale and ailments go through Data(), which still works when the
 * status has no record. BeginFrame refreshes target, follow and lifetime, while TakeFloorDamage
 * gathers damage over several calls and can itself start the death state.
 */
#include "Enemy/TAllyBattleMethod.h"

#include "Char/TCharacter.h"
#include "Common/GameNumerics.h"
#include "Enemy/AllyHitAilments.h"
#include "Enemy/AllyStates.h"
#include "Enemy/MonsterAilments.h"
#include "Enemy/MonsterBattleSteps.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldRecord.h"
#include "Hit/THit.h"
#include "Status/TAllyStatus.h"
#include "Status/TStatusManager.h"

using vornSDK::VTL::smart_ptr;

namespace {

// The hit reaction by which a state declares that nothing may hit its owner, whatever the
// countdown says.
constexpr uint8_t Untouchable = 15;
constexpr uint16_t FloorTickFrames = 10;
constexpr uint16_t FloorEffectPart = 0;

uint32_t FloorEffect(uint8_t element) {
  if (element == 1) return 390;
  return element == 3 ? 408 : 405;
}

}  // namespace

TAllyBattleMethod::TAllyBattleMethod(TCharacter* monster)
    : TBattleMethod(monster), status(GetStatusManager()->GetAllyStatus(monster->GetId())) {}

// Falls back to one shared default record, so callers read fields without a null check and the
// reference stays valid.
const TMonsterData& TAllyBattleMethod::Data() const {
  static const TMonsterData none;
  return status->MonsterData != nullptr ? *status->MonsterData : none;
}

TCharStatus* TAllyBattleMethod::GetStatus() { return status; }

uint32_t TAllyBattleMethod::GetLevel() { return status->GetLevel(); }

bool TAllyBattleMethod::IsNoHit() { return noHitCountdown != 0 || GetStateReaction() == Untouchable; }

bool TAllyBattleMethod::AcceptsHit(uint32_t side, uint8_t sparesMonsters) {
  return !(side == THit::EffectSide && sparesMonsters == 1);
}

float TAllyBattleMethod::GetEffectScale() { return Data().NoFlinch != 0 ? owner->GetRadius() * 2.0f : 1.0f; }

void TAllyBattleMethod::AddHit(uint8_t number) { ToggleMonsterHit(*this, status->MonsterId, number); }

uint32_t TAllyBattleMethod::GetHitSphereCount() { return Data().SphereCount; }

void TAllyBattleMethod::GetHitSphere(uint32_t& index, D3DXVECTOR3* centre, float* radius) {
  MonsterHitSphere(*owner, Data(), index, centre, radius);
}

// The index is widened into a local because GetHitSphere takes it by reference; a change made
// there does not reach this caller.
void TAllyBattleMethod::GetColCharInfo(uint16_t index, D3DXVECTOR3* centre, float* radius) {
  uint32_t wide = index;
  GetHitSphere(wide, centre, radius);
}

void TAllyBattleMethod::BeginFrame() {
  status->UpdateTarget(*owner);
  status->UpdateFollow(*owner);
  status->TickLifetime();
  // A won-over monster keeps its way home up to date for a later revert.
  if (status->FormerEnemyStatus) status->FormerEnemyStatus->CommitPoint(*owner);
}

void TAllyBattleMethod::UpdateAilments() { UpdateAllyAilments(*this, *status, status->Hp, Data()); }

// Each call adds one frame's damage, and health drops only on the tenth. The effect plays on the
// first frame of each round. Kinds with NoAllyEffect set leave before the effect, the total and
// the counter.
void TAllyBattleMethod::TakeFloorDamage(uint8_t element) {
  if (Data().NoAllyEffect != 0) return;
  if (floorDamageFrames == 0) {
    const D3DXVECTOR3 raised(0.0f, 0.25f, 0.0f), forward(0.0f, 0.0f, 1.0f);
    PlayAtPart(*owner, FloorEffect(element), FloorEffectPart, raised, forward, 1.0f);
  }
  const TFieldRecord* field = GetFieldManager()->GetCurrentField();
  // Without a current field the damage is worked out as for floor 1.
  const int32_t base = LevelMixValue(field != nullptr ? field->GetFloor() : 1, 0.5f, 0.04f);
  // An element outside the six has no defence of its own: rate 1.0.
  const float rate = element >= 1 && element <= 6 ? status->GetElementDefenseRate(element + 5) : 1.0f;
  // The fraction is cut off every frame, not once per round: a rate of 0.5 on a base of 5 adds 2 a
  // frame, so ten frames from zero gather 20, not 25.
  floorDamageTotal = TruncateToInt32(static_cast<double>(rate * static_cast<float>(base)) + floorDamageTotal);
  if (++floorDamageFrames < FloorTickFrames) return;
  floorDamageFrames = 0;
  // The total is held in hundredths of a health point: 2550 gathered costs 25.
  const int32_t damage = ScaleTruncated(floorDamageTotal, 0.01f);
  floorDamageTotal = damage;
  status->AddHp(-damage);
  if (status->Hp == 0) owner->ChangeState(smart_ptr<TCharState>(new TAllyDeathState(owner, 1)));
}
