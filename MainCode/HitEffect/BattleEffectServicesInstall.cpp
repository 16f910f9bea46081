/*
 * Fills the BattleEffectServices table with small functions that pass each call on to the effect
 * table, THitEffect or TAfterImage. Code that calls through these entries depends on
 * InstallBattleEffectServices having run first. The look-ups cope with an absent effect table,
 * while the others pass their arguments on as they come.
 */
#include "HitEffect/BattleEffectServicesInstall.h"

#include "Char/BattleEffectServices.h"
#include "HitEffect/TAfterImage.h"
#include "HitEffect/TEffectTable.h"
#include "HitEffect/THitEffect.h"

using vornSDK::DX8::CFrame;
using vornSDK::VTL::smart_ptr;

namespace {

// A template, so that added and magic effect rows may differ in type; the values fill
// TEffectRowView by position.
template <class Row>
void View(const Row& row, TEffectRowView* out) {
  *out = {row.effectId, row.parentPart, row.positionPart, row.thirdPart, row.offset, row.direction, row.speedFactor};
}

uint16_t SetId(const std::string& animationFile) {
  const TEffectTable* table = GetEffectTable();
  return table != nullptr ? table->FindIdByName(animationFile) : 0;
}
bool Added(uint32_t key, TEffectRowView* out) {
  const TEffectTable* table = GetEffectTable();
  // False means only that there is no table, and out is then left as it was.
  if (table == nullptr) return false;
  View(table->GetAddEffect(key), out);
  return true;
}
bool Magic(uint32_t magicKey, uint8_t keyNumber, TEffectRowView* out) {
  const TEffectTable* table = GetEffectTable();
  if (table == nullptr) return false;
  View(table->GetMagicEffect(magicKey, keyNumber), out);
  return true;
}
smart_ptr<THitEffect> Create(uint32_t effectId, CFrame* rootFrame, CFrame* attachFrame, CFrame* targetFrame,
                             vornEffect::CEffect* parent, const D3DXMATRIX* matrix, float scale, TCharacter* owner) {
  return THitEffect::Create(effectId, rootFrame, attachFrame, targetFrame, parent, matrix, scale, owner);
}
void HitInfo(THitEffect& effect, uint32_t level, uint8_t originFlag, const D3DXVECTOR3& origin) {
  effect.SetHitInfo(level, originFlag, origin);
}
smart_ptr<TAfterImage> Make(CFrame* parent, const D3DXVECTOR3* origin, const D3DXVECTOR3* direction, float reach,
                            float second) {
  smart_ptr<TAfterImage> made(new TAfterImage);
  // Setup runs before the trail is handed out, so callers can go straight on to Extend and Fade.
  made->Setup(parent, origin, direction, reach, second);
  return made;
}
void Extend(TAfterImage& trail, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction) {
  trail.Update(origin, direction);
}
bool Fade(TAfterImage& trail, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction) {
  return trail.Fade(origin, direction);
}
void Remove(TAfterImage& trail) { trail.RemoveFromScene(); }

}  // namespace

void InstallBattleEffectServices() {
  // Entries are matched by position, so their order has to follow the members of the struct.
  BattleEffectServices = {&SetId, &Added, &Magic, &Create, &HitInfo, &Make, &Extend, &Fade, &Remove};
}
