/*
 * Turns a monster's motion keys into attack hits and supplies what a struck monster needs: contact
 * effects, collision spheres and a turn toward the attack. The live hits are kept in the battle
 * method under their key number, and that map decides whether a key starts or ends a hit.
 */
#include "Enemy/MonsterBattleSteps.h"

#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Char/composite/TBattleMethod.h"
#include "Common/vornString.h"
#include "Enemy/MonsterAilments.h"
#include "Global/EventServices.h"
#include "Hit/THit.h"
#include "Hit/THitManager.h"
#include "HitEffect/THitEffect.h"
#include "Status/SightTrail.h"
#include "Status/TMonsterData.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

constexpr uint32_t CriticalEffect = 683;

}  // namespace

// The row's own effect wins whatever the reaction kind. With none set, kind 4 gives 304, while
// kind 0 or one above 7 gives 0.
uint32_t ReactionContactEffect(const THitRecord& row) {
  if (row.contactEffect != 0) return row.contactEffect;
  if (row.reactionKind == 1 || row.reactionKind == 2) return 302;
  if (row.reactionKind >= 3 && row.reactionKind <= 5) return 304;
  if (row.reactionKind == 6 || row.reactionKind == 7) return 306;
  return 0;
}

void CreateContactEffects(THit& hit, uint32_t effect, bool critical) {
  const D3DXMATRIX* contact = hit.UpdateTransform();
  CFrame* scene = GetEventScene().get();
  if (effect != 0) {
    CreateEventEffect(THitEffect::Create(effect, scene, nullptr, scene, nullptr, contact, 1.0f, nullptr));
  }
  // Independent of the first effect, so a critical hit shows its own even when effect is 0.
  if (critical) {
    CreateEventEffect(THitEffect::Create(CriticalEffect, scene, nullptr, scene, nullptr, contact, 1.0f, nullptr));
  }
}

void ToggleMonsterHit(TBattleMethod& method, uint32_t monsterId, uint8_t number) {
  const auto live = method.hits.find(number);
  if (live != method.hits.end()) {
    // The hit is finished while the map still holds it, and only then erased, which frees the
    // number for a later start.
    live->second->Finish();
    method.hits.erase(live);
    return;
  }
  TCharacter* owner = method.GetOwner();
  const CMesh8* mesh = owner->GetMainMesh();
  // The mask keeps motion * 256 + number below 65536, so it cannot run into the monster's part of
  // the key. Monster 12 in motion 3 with hit 2 gives 786432 + 768 + 2 = 787202.
  const uint32_t motion = mesh != nullptr ? (mesh->motion & 0xFF) : 0;
  const uint32_t key = monsterId * THitManager::MonsterKeyStride + motion * 256 + number;
  // A monster's attack without its row makes no hit; raised, the failure
  // would end every frame of the field at this monster's update.
  THitManager& hits = *GetHitManager();
  if (!hits.HasRecord(key, false)) {
    hits.GetNotes().Write(Common::MakeString("EnemyHit.tbl: no row %lu (monster %lu, motion %lu, hit %u); the attack "
                                             "makes no hit",
                                             static_cast<unsigned long>(key), static_cast<unsigned long>(monsterId),
                                             static_cast<unsigned long>(motion), static_cast<unsigned>(number)),
                          "THitManager");
    // No entry is stored, so the key meant to end this hit comes through here as well and again
    // makes none.
    return;
  }
  VTL::smart_ptr<THit> hit;
  hits.AddHit(hit, key, owner, nullptr);
  method.hits[number] = hit;
}

void MonsterHitSphere(const TCharacter& owner, const TMonsterData& data, uint32_t index, D3DXVECTOR3* centre,
                      float* radius) {
  const TMonsterData::TSphere& sphere = data.CollisionSpheres.at(index);
  *radius = sphere.radius;
  // Parts are stored one too high to leave 0 for the body: a value of 8 means model part 7.
  if (sphere.part == 0) {
    *centre = owner.GetPosition();
    centre->y += sphere.radius;
  } else {
    *centre = PartPosition(owner, static_cast<uint16_t>(sphere.part - 1));
  }
}

void TurnTowardPoint(TCharacter& owner, const D3DXVECTOR3& toward) {
  const D3DXVECTOR3 here = owner.GetPosition();
  D3DXVECTOR3 direction(toward.x - here.x, 0.0f, toward.z - here.z);
  // Tested before normalising, as a point straight above or below gives no direction. From (1, 0,
  // 1) toward (4, 7, 5) the offset (3, 0, 4) becomes (0.6, 0, 0.8).
  if (IsNearZero(direction)) return;
  D3DXVec3Normalize(&direction, &direction);
  if (!IsNearZero(direction)) owner.GetControl().SetDirection(direction);
}
