/*
 * Runs an enemy through fainting, freezing and petrifaction, from the opening effect to the way
 * out. Enter sets up the effect and flags, UpdateLogic decides when the ailment is over, and
 * UpdateMotion steps the body or holds it still. Faint and freeze end by granting a no-hit period
 * and changing state, the first to the lost-target state and the second to whatever the AI picks.
 * Stone can change only into its own shattering mode, which waits for its shared list of pieces to
 * empty and then has the enemy removed.
 */
#include "Enemy/EnemyAilmentStates.h"

#include "Char/TCharacter.h"
#include "Char/charstate/HeroBattleActions.h"
#include "Char/composite/TBattleMethod.h"
#include "Common/vornException.h"
#include "Enemy/ChangeStateByEnemyAi.h"
#include "Enemy/EnemySearchStates.h"
#include "Enemy/TEnemyBattleMethod.h"
#include "Field/TFieldManager.h"
#include "Field/TPopPoint.h"
#include "HitEffect/THitEffect.h"
#include "Sound/TSoundManager.h"
#include "Status/TEnemyStatus.h"
#include "Status/TMonsterData.h"
#include "dx/dx8_3d/vornTexture8.h"
#include "effect/vornEffectManager.h"

using vornSDK::VTL::smart_ptr;
using vornSDK::DX8::CMesh8;

namespace {

constexpr uint16_t RecoveryNoHitFrames = 90;
constexpr uint32_t FaintEffect = 267;
constexpr uint32_t FreezeEffect = 295;
constexpr uint32_t ThawEffect = 296;
constexpr uint32_t FreezeSound = 110;
constexpr uint32_t ThawSound = 108;
constexpr uint32_t StoneEffect = 301;
constexpr uint32_t StoneSound = 111;
constexpr uint32_t ShatterEffect = 366;
constexpr uint32_t PieceDefinition = 297;
constexpr uint32_t ShatterSound = 104;

// Shared by faint and freeze: it sets a no-hit countdown of 90 when the enemy gets its freedom
// back, so it is not struck again at once.
void Recover(TCharacter* enemy) {
  TBattleMethod& method = enemy->GetBattleMethod();
  method.noHitCountdown = RecoveryNoHitFrames;
  method.noHitEffectFlag = 1;
}

void ClearHorizontal(D3DXVECTOR3* displacement) {
  displacement->x = 0.0f;
  displacement->z = 0.0f;
}

void LeaveChase(TCharacter* enemy, TEnemyStatus* status) {
  if (status->TargetFound != 0) GetFieldManager()->RemoveChaser(status->TargetId, enemy->GetId());
}

}  // namespace

// ---- faint -------------------------------------------------------------------------------

TEnemyFaintState::TEnemyFaintState(TCharacter* owner) : TEnemyState(owner) {}

void TEnemyFaintState::Enter() {
  effect = PlayOn(owner, FaintEffect);
  status->FaintActive = 1;
  if (status->MonsterData != nullptr && !status->MonsterData->BattleMusic.empty()) GetSoundManager()->PlayFieldBgm();
  // LeaveChase must run before TargetFound is cleared, because it removes the chaser only while
  // that flag is set. In the reverse order the enemy would stay in its old target's chaser list
  // and still influence the AI choices of the others.
  LeaveChase(owner, status);
  status->TargetFound = 0;
  StartMotion(22);
}

bool TEnemyFaintState::UpdateLogic() {
  if (!IsAtLastFrame()) return false;
  // Owner and status are copied to locals because ChangeState replaces this state; the calls after
  // it then read no members.
  TCharacter* enemy = owner;
  TEnemyStatus* enemyStatus = status;
  enemyStatus->FlushDamageDisplay(0);
  Recover(enemy);
  enemy->ChangeState(smart_ptr<TCharState>(new TEnemyTargetLostState(enemy)));
  HealInTraining(enemy, enemyStatus);
  return false;
}

bool TEnemyFaintState::UpdateMovement() { return Fall(MonsterGravity); }

bool TEnemyFaintState::UpdateMotion() {
  if (StepBodyMotion(false)) return false;
  const uint32_t motion = CurrentMotion();
  if (motion == 22) {
    StartMotion(23);
  } else if (motion == 23) {
    // Counts the ends of motion 23. From 12, the first eleven ends restart it and the twelfth
    // brings the count to 0 and starts 24. The zero test keeps the unsigned count from wrapping.
    if (lieLoops != 0) --lieLoops;
    StartMotion(lieLoops != 0 ? 23 : 24);
  }
  return false;
}

void TEnemyFaintState::Leave() { EndEffect(effect); }

// ---- frozen ------------------------------------------------------------------------------

TEnemyFrozenState::TEnemyFrozenState(TCharacter* owner) : TEnemyState(owner) {}

void TEnemyFrozenState::Enter() {
  GetSoundManager()->PlaySe(FreezeSound, 0, false, true);
  effect = PlayOn(owner, FreezeEffect);
  status->FrozenActive = 1;
  owner->GetBattleMethod().kind2Timer = 0;
  owner->SetKeyFlag(0);
}

bool TEnemyFrozenState::UpdateLogic() {
  TCharacter* enemy = owner;
  TEnemyStatus* enemyStatus = status;
  enemyStatus->UpdateTarget(*enemy, 0);
  // With 120 at the start, the first call leaves 119 and the 120th reaches 0 and thaws the enemy
  // in that same call.
  if (framesLeft != 0) --framesLeft;
  if (framesLeft != 0) return false;
  enemyStatus->FlushDamageDisplay(0);
  Recover(enemy);
  ChangeStateByEnemyAi(*enemyStatus, enemy);
  HealInTraining(enemy, enemyStatus);
  return false;
}

bool TEnemyFrozenState::UpdateMovement() { return Fall(MonsterGravity); }

bool TEnemyFrozenState::UpdateMotion() {
  // Only x and z are cleared; the vertical part is left alone, so a body frozen in the air can
  // still come down.
  ClearHorizontal(displacement);
  return false;
}

void TEnemyFrozenState::Leave() {
  EndEffect(effect);
  PlayOn(owner, ThawEffect);
  GetSoundManager()->PlaySe(ThawSound, 0, false, true);
  owner->SetKeyFlag(1);
}

// ---- petrified and shattering --------------------------------------------------------------

TEnemyPetrifiedState::TEnemyPetrifiedState(TCharacter* owner, uint32_t) : TEnemyState(owner), mode(Petrified) {}

TEnemyPetrifiedState::TEnemyPetrifiedState(TCharacter* owner) : TEnemyState(owner), mode(Shattering) {}

void TEnemyPetrifiedState::EndAilmentTimers() {
  TBattleMethod& method = owner->GetBattleMethod();
  method.kind2Timer = 0;
  method.kind5Timer = 0;
}

void TEnemyPetrifiedState::Enter() {
  // Stone and its pieces neither play motion keys nor pose cloth again.
  owner->SetKeyFlag(0);
  if (mode == Petrified) {
    EnterPetrified();
  } else {
    EnterShattering();
  }
  EndAilmentTimers();
}

void TEnemyPetrifiedState::EnterPetrified() {
  // Remembers whether the enemy already stood on the floor, so that UpdateLogic can tell a later
  // landing from contact that was there from the start.
  landedAtStart = body->hitFloor;
  CMesh8* mesh = *bodyMesh;
  // A kind without a stone texture keeps its own skin.
  if (mesh != nullptr && status->MonsterData != nullptr && !status->MonsterData->StoneTexture.empty() &&
      mesh->GetSubsetCount() != 0) {
    mesh->subsets[0].texture = vornSDK::DX8::CTexture8::Load(status->MonsterData->StoneTexture);
  }
  effect = PlayOn(owner, StoneEffect);
  GetSoundManager()->PlaySe(StoneSound, 0, false, true);
  owner->SetBodyRank(TCharacter::RankFieldMonster);
}

void TEnemyPetrifiedState::EnterShattering() {
  status->FlushDamageDisplay(1);
  // The effect has to be played before BreakBody, which takes both the effect manager and the
  // parent of the pieces from it.
  effect = PlayOn(owner, ShatterEffect);
  BreakBody();
  GetSoundManager()->PlaySe(ShatterSound, 0, false, true);
  owner->SetBodyRank(TCharacter::RankNone);
}

void TEnemyPetrifiedState::BreakBody() {
  CMesh8* mesh = *bodyMesh;
  if (mesh == nullptr || !mesh->HasGeometry() || mesh->GetFaceCount() == 0) return;
  // The pieces run in the effect set of the shattering effect: without one
  // they would never end, and the enemy would stay for good.
  vornEffect::CEffectManager* manager = effect ? vornEffect::CEffect::ManagerOf(*effect) : nullptr;
  if (manager == nullptr) return;
  mesh->Detach(CMesh8::DetachVertexBuffer | CMesh8::DetachData);
  *vertices = mesh->GetVertices(0);
  IDirect3DIndexBuffer8* indexBuffer = mesh->GetMeshData().indexBuffer.get();
  if (indexBuffer == nullptr) throw vornSDK::Common::CNullPointerException("null", __FILE__, __LINE__);
  BYTE* locked = nullptr;
  if (FAILED(indexBuffer->Lock(0, 0, &locked, D3DLOCK_READONLY))) {
    VORN_THROW(vornSDK::Common::CRuntimeException, "shatter: the index buffer cannot be locked");
  }
  // Unlocks the index buffer on each way out of the function, including an exception while a piece
  // is being created.
  struct Unlock {
    IDirect3DIndexBuffer8* buffer;
    ~Unlock() { buffer->Unlock(); }
  } unlock{indexBuffer};
  const auto* indices = reinterpret_cast<const uint16_t*>(locked);
  for (uint16_t face = 0; face < mesh->GetFaceCount(); ++face) {
    // Three indices make a face, so face 4 starts at index 12 and uses 12 to 14. The vertex
    // handle, the list and the flag are shared by the pieces of this body.
    smart_ptr<vornEffect::CEffect> piece(new vornEffect::CPolyEffect(PieceDefinition, effect.get(), mesh,
                                                                     indices + 3u * face, vertices, pieces, pieceFlag));
    pieces->push_back(piece);
    manager->AddEffect(piece);
  }
}

bool TEnemyPetrifiedState::UpdateLogic() {
  // An enemy petrified in the air has landedAtStart 0 and breaks on the first update that finds
  // hitFloor set; one petrified on the floor does not break here. The mode test matters too: a
  // shattering state keeps landedAtStart at 0 and would otherwise replace itself on each update
  // while on the floor.
  if (mode == Petrified && landedAtStart == 0 && body->hitFloor != 0) {
    owner->ChangeState(smart_ptr<TCharState>(new TEnemyPetrifiedState(owner)));
  }
  return false;
}

bool TEnemyPetrifiedState::UpdateMovement() { return Fall(MonsterGravity); }

bool TEnemyPetrifiedState::UpdateMotion() {
  ClearHorizontal(displacement);
  // The enemy stays until the last piece is gone. If BreakBody returned early the list is empty
  // from the start, so the first call after Enter already goes on to the removal.
  if (mode != Shattering || !pieces->empty()) return false;
  EndEffect(effect);
  LeaveChase(owner, status);
  if (status->PopPoint != nullptr) status->PopPoint->ClearEnemy();
  status->FlushDamageDisplay(0);
  // Drops need a ground point and a normal to be placed, so an enemy with no ground found below it
  // leaves none.
  if (body->groundFound != 0) {
    const D3DXVECTOR3 normal(body->groundPlane.a, body->groundPlane.b, body->groundPlane.c);
    status->DropItems(body->groundPoint, normal);
  }
  return true;
}

void TEnemyPetrifiedState::Leave() { EndEffect(effect); }
