/*
 * Lets code work with hits while THit stays an incomplete type here: each function checks its slot
 * in the HitServices table and passes its arguments on unchanged. Results come back as return
 * values, or through the out parameters of CreateCharacterHit and HitPushDirection.
 */
#include "Global/HitServices.h"

#include "Global/InstalledHook.h"

THitServices HitServices;

void AddHitTarget(TCharacter* character) { VORN_HOOK(HitServices.addTarget, "AddHitTarget")(character); }
// Removal goes by id, so the caller needs no TCharacter pointer at that point.
void RemoveHitTarget(uint32_t id) { VORN_HOOK(HitServices.removeTarget, "RemoveHitTarget")(id); }
void CreateCharacterHit(vornSDK::VTL::smart_ptr<THit>& out, uint32_t key, TCharacter* owner, THitEffect* effect,
                        const D3DXVECTOR3& pointA, const D3DXVECTOR3& pointB, float radius) {
  VORN_HOOK(HitServices.createHit, "CreateHit")(out, key, owner, effect, pointA, pointB, radius);
}
void FinishHit(THit& hit) { VORN_HOOK(HitServices.finish, "FinishHit")(hit); }
const D3DXMATRIX* HitTransform(THit& hit) { return VORN_HOOK(HitServices.transform, "HitTransform")(hit); }
void HitPushDirection(THit& hit, D3DXVECTOR3* out, const D3DXVECTOR3& victim) {
  VORN_HOOK(HitServices.pushDirection, "HitPushDirection")(hit, out, victim);
}
void SetHitMagicAttack(THit& hit, TCharacter* owner, uint8_t element) {
  VORN_HOOK(HitServices.setMagicAttack, "SetHitMagicAttack")(hit, owner, element);
}
void RollHitDamageScale(THit& hit, TCharacter* owner) {
  VORN_HOOK(HitServices.rollDamageScale, "RollHitDamageScale")(hit, owner);
}
