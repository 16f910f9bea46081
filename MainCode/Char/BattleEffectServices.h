// What the characters ask of the battle rules' effects: the added-effect and
// magic-effect rows of the effect table, a hit effect made directly (not from
// the event effect set), a hit effect's figures, and the hero's blade trail.
// The hit-effect library installs the hooks at start-up
// (HitEffect/BattleEffectServicesInstall.h); a hook used before that raises
// CNullPointerException naming it.
#pragma once

#include <d3dx8math.h>

#include <cstdint>
#include <string>

#include "VTL/smart_ptr.h"

class TAfterImage;
class TCharacter;
class THitEffect;
namespace vornSDK::DX8 {
class CFrame;
}
namespace vornEffect {
class CEffect;
}

// An effect-table row: the effect (0 plays nothing) and where it is placed,
// by the rows' part codes (0 no frame, 1 the character's own frame, 2 to 9 its
// part 0 to 7).
struct TEffectRowView {
  uint32_t effectId = 0;
  uint8_t parentPart = 0;
  uint8_t positionPart = 0;
  uint8_t thirdPart = 0;
  D3DXVECTOR3 offset{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 direction{0.0f, 0.0f, 0.0f};
  float speedFactor = 0.0f;
};

struct TBattleEffectServices {
  uint16_t (*effectSetId)(const std::string& animationFile) = nullptr;
  bool (*addedEffect)(uint32_t key, TEffectRowView* out) = nullptr;
  bool (*magicEffect)(uint32_t magicKey, uint8_t keyNumber, TEffectRowView* out) = nullptr;
  vornSDK::VTL::smart_ptr<THitEffect> (*createHitEffect)(uint32_t effectId, vornSDK::DX8::CFrame* rootFrame,
                                                         vornSDK::DX8::CFrame* attachFrame,
                                                         vornSDK::DX8::CFrame* targetFrame, vornEffect::CEffect* parent,
                                                         const D3DXMATRIX* matrix, float scale,
                                                         TCharacter* owner) = nullptr;
  void (*setHitInfo)(THitEffect& effect, uint32_t level, uint8_t originFlag, const D3DXVECTOR3& origin) = nullptr;
  vornSDK::VTL::smart_ptr<TAfterImage> (*makeTrail)(vornSDK::DX8::CFrame* parent, const D3DXVECTOR3* origin,
                                                    const D3DXVECTOR3* direction, float reach,
                                                    float second) = nullptr;
  void (*extendTrail)(TAfterImage& trail, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction) = nullptr;
  bool (*fadeTrail)(TAfterImage& trail, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction) = nullptr;
  void (*removeTrail)(TAfterImage& trail) = nullptr;
};
extern TBattleEffectServices BattleEffectServices;

// The effect-set id of an animation file's name; 0 without a table or a row.
uint16_t EffectSetIdOf(const std::string& animationFile);
// The row of the key (pair); false without a table. A key no row carries
// gives the empty row (effect 0).
bool AddedEffectRow(uint32_t key, TEffectRowView* out);
bool MagicEffectRow(uint32_t magicKey, uint8_t keyNumber, TEffectRowView* out);
// A hit effect placed by the matrix, as the effect's own factory makes it.
vornSDK::VTL::smart_ptr<THitEffect> CreateHitEffect(uint32_t effectId, vornSDK::DX8::CFrame* rootFrame,
                                                    vornSDK::DX8::CFrame* attachFrame,
                                                    vornSDK::DX8::CFrame* targetFrame, vornEffect::CEffect* parent,
                                                    const D3DXMATRIX* matrix, float scale, TCharacter* owner);
// What the hit of an owner-less effect is made with.
void SetHitEffectInfo(THitEffect& effect, uint32_t level, uint8_t originFlag, const D3DXVECTOR3& origin);
// A new trail under the parent from the blade's first sample; one more
// sample; the trail one sample shorter (true when it has faded out); the
// trail out of the scene.
vornSDK::VTL::smart_ptr<TAfterImage> MakeTrail(vornSDK::DX8::CFrame* parent, const D3DXVECTOR3* origin,
                                               const D3DXVECTOR3* direction, float reach, float second);
void ExtendTrail(TAfterImage& trail, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction);
bool FadeTrail(TAfterImage& trail, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction);
void RemoveTrail(TAfterImage& trail);
