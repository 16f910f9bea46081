/*
 * Adapts the hit manager's and the hits' methods to plain functions and stores them in the hook
 * table; the manager is looked up at each call, not at installation.
 */
#include "Hit/HitServicesInstall.h"

#include "Global/HitServices.h"
#include "Hit/THit.h"
#include "Hit/THitManager.h"

namespace {

void AddTarget(TCharacter* character) { GetHitManager()->AddCharacter(character); }
void RemoveTarget(uint32_t id) { GetHitManager()->RemoveTarget(id); }
void Create(vornSDK::VTL::smart_ptr<THit>& out, uint32_t key, TCharacter* owner, THitEffect* effect,
            const D3DXVECTOR3& pointA, const D3DXVECTOR3& pointB, float radius) {
  GetHitManager()->CreateHit(out, key, owner, effect, pointA, pointB, radius);
}
void Finish(THit& hit) { hit.Finish(); }
const D3DXMATRIX* Transform(THit& hit) { return hit.UpdateTransform(); }
void Push(THit& hit, D3DXVECTOR3* out, const D3DXVECTOR3& victim) { hit.GetPushDirection(out, victim); }
void MagicAttack(THit& hit, TCharacter* owner, uint8_t element) { hit.SetMagicAttack(owner, element); }
void DamageScale(THit& hit, TCharacter* owner) { hit.RollDamageScale(owner); }

}  // namespace

void InstallHitServices() {
  // The list is positional: each function must stand at the place of its field in the hook table,
  // so a new hook has to be added in the same place on both sides.
  HitServices = {&AddTarget, &RemoveTarget, &Create, &Finish, &Transform, &Push, &MagicAttack, &DamageScale};
}
