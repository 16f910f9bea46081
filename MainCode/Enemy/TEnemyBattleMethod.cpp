/*
 * Serves the hit test and the frame steps of a field enemy from one status reference, looked up by
 * character id at construction and held for the object's life. BeginFrame commits the point and
 * may turn a waiting ControlRequest into a state change, Update runs the battle steps and the
 * damage display, and UpdateAilments turns the outcome of the timed ailments into a death or
 * flinch state. These three need a status, while IsNoHit, GetLevel, GetEffectScale and
 * GetHitSphereCount also answer without one.
 */
#include "Enemy/TEnemyBattleMethod.h"

#include "Char/TCharacter.h"
#include "Enemy/EnemyAilmentStates.h"
#include "Enemy/EnemyLeaveStates.h"
#include "Enemy/EnemyReactionStates.h"
#include "Enemy/MonsterAilments.h"
#include "Enemy/MonsterBattleSteps.h"
#include "Global/GameState.h"
#include "Hit/THit.h"
#include "Hit/THitManager.h"
#include "Status/TEnemyStatus.h"
#include "Status/TStatusManager.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

constexpr uint8_t Untouchable = 15;
constexpr uint32_t ControlMotionLimit = 6;
constexpr float NoFlinchScale = 0.7f;

}  // namespace

TEnemyBattleMethod::TEnemyBattleMethod(TCharacter* monster)
    : TBattleMethod(monster), status(GetStatusManager()->GetEnemyStatusRef(monster->GetId())) {}

const TMonsterData& TEnemyBattleMethod::Data() const { return *status->MonsterData; }

TCharStatus* TEnemyBattleMethod::GetStatus() { return status.get(); }

uint32_t TEnemyBattleMethod::GetLevel() { return status ? status->GetLevel() : 0; }

bool TEnemyBattleMethod::IsNoHit() {
  // The empty-status test must stay before the Hp test, which dereferences it.
  return noHitCountdown != 0 || GetStateReaction() == Untouchable || !status || status->Hp == 0;
}

bool TEnemyBattleMethod::AcceptsHit(uint32_t side, uint8_t sparesMonsters) {
  return !(side == THit::EffectSide && sparesMonsters == 1);
}

float TEnemyBattleMethod::GetEffectScale() {
  // For a NoFlinch kind the scale is 70% of the diameter: a radius of 2.0 gives 2.0 * 2 * 0.7 =
  // 2.8.
  return status && status->MonsterData != nullptr && Data().NoFlinch != 0 ? owner->GetRadius() * 2.0f * NoFlinchScale
                                                                           : 1.0f;
}

void TEnemyBattleMethod::AddHit(uint8_t number) { ToggleMonsterHit(*this, status->MonsterId, number); }

uint32_t TEnemyBattleMethod::GetHitSphereCount() {
  return status && status->MonsterData != nullptr ? Data().SphereCount : 0;
}

void TEnemyBattleMethod::GetHitSphere(uint32_t& index, D3DXVECTOR3* centre, float* radius) {
  MonsterHitSphere(*owner, Data(), index, centre, radius);
}

void TEnemyBattleMethod::GetColCharInfo(uint16_t index, D3DXVECTOR3* centre, float* radius) {
  // GetHitSphere takes a 32-bit index by reference, so the 16-bit one is widened into a local and
  // anything written back to it is dropped.
  uint32_t wide = index;
  GetHitSphere(wide, centre, radius);
}

void TEnemyBattleMethod::BeginFrame() {
  status->CommitPoint(*owner);
  if (status->ControlRequest == 0 || Data().NoFlinch != 0) return;
  const CMesh8* mesh = owner->GetMainMesh();
  // A motion numbered above 6 leaves the request set, so a later BeginFrame tries again; without a
  // mesh the change goes ahead at once.
  if (mesh != nullptr && mesh->motion > ControlMotionLimit) return;
  status->ControlRequest = 0;
  owner->ChangeState(VTL::smart_ptr<TCharState>(new TEnemySideChangeState(owner, status->ControlFrames)));
}

void TEnemyBattleMethod::Update() {
  RunSteps();
  status->UpdateDamageDisplay();
}

void TEnemyBattleMethod::UpdateAilments() {
  if (GameOverFlag != 0 || status->Hp == 0) return;
  switch (RunTimedAilments(*this, *status, status->Hp, Data(), Data().MonsterClass != 1)) {
    case TAilmentTick::Died:
      owner->ChangeState(VTL::smart_ptr<TCharState>(new TEnemyDeathState(owner, 1)));
      break;
    case TAilmentTick::Flinch:
      // A flinch starts only from reaction 0, so a tick does not restart a reaction that is
      // already running.
      if (Data().NoFlinch == 0 && GetStateReaction() == 0) {
        owner->ChangeState(VTL::smart_ptr<TCharState>(new TEnemyDamageState(owner, 1, 1.0f, 0)));
      }
      break;
    case TAilmentTick::None:
      break;
  }
}
