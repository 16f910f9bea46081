/*
 * Passes each free function's arguments to a function pointer in one shared table, so character
 * code needs no link to the code that does the work. The table has to be filled before the first
 * call. VORN_HOOK also gets the hook's name as text, which is what the exception for an unset hook
 * reports.
 */
#include "Char/BattleEffectServices.h"

#include "Global/InstalledHook.h"

using vornSDK::DX8::CFrame;

// Each hook starts as nullptr through the initialisers in the struct.
TBattleEffectServices BattleEffectServices;

uint16_t EffectSetIdOf(const std::string& animationFile) {
  return VORN_HOOK(BattleEffectServices.effectSetId, "EffectSetId")(animationFile);
}
// The return value alone doesn't say there is something to play: a key without a row gives effect
// 0, so callers have to look at effectId too.
bool AddedEffectRow(uint32_t key, TEffectRowView* out) {
  return VORN_HOOK(BattleEffectServices.addedEffect, "AddedEffectRow")(key, out);
}
bool MagicEffectRow(uint32_t magicKey, uint8_t keyNumber, TEffectRowView* out) {
  return VORN_HOOK(BattleEffectServices.magicEffect, "MagicEffectRow")(magicKey, keyNumber, out);
}
// Frames, parent effect and owner go through as raw pointers and this layer keeps none of them;
// the caller gets the new effect as a smart pointer.
vornSDK::VTL::smart_ptr<THitEffect> CreateHitEffect(uint32_t effectId, CFrame* rootFrame, CFrame* attachFrame,
                                                    CFrame* targetFrame, vornEffect::CEffect* parent,
                                                    const D3DXMATRIX* matrix, float scale, TCharacter* owner) {
  return VORN_HOOK(BattleEffectServices.createHitEffect, "CreateHitEffect")(effectId, rootFrame, attachFrame,
                                                                            targetFrame, parent, matrix, scale, owner);
}
void SetHitEffectInfo(THitEffect& effect, uint32_t level, uint8_t originFlag, const D3DXVECTOR3& origin) {
  VORN_HOOK(BattleEffectServices.setHitInfo, "SetHitInfo")(effect, level, originFlag, origin);
}
vornSDK::VTL::smart_ptr<TAfterImage> MakeTrail(CFrame* parent, const D3DXVECTOR3* origin,
                                               const D3DXVECTOR3* direction, float reach, float second) {
  return VORN_HOOK(BattleEffectServices.makeTrail, "MakeTrail")(parent, origin, direction, reach, second);
}
void ExtendTrail(TAfterImage& trail, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction) {
  VORN_HOOK(BattleEffectServices.extendTrail, "ExtendTrail")(trail, origin, direction);
}
bool FadeTrail(TAfterImage& trail, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction) {
  return VORN_HOOK(BattleEffectServices.fadeTrail, "FadeTrail")(trail, origin, direction);
}
void RemoveTrail(TAfterImage& trail) { VORN_HOOK(BattleEffectServices.removeTrail, "RemoveTrail")(trail); }
