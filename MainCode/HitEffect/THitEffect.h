// The game's effect that can carry hits. For now it only knows its effect
// number, the character it plays on, the hit parameters it was given and
// whether it was told to end.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Char/TCharacter.h"
#include "Global/PartialNotice.h"

class THitEffect {
 public:
  explicit THitEffect(uint32_t effectNo) : effectNo(effectNo) {
    LogPartialOnce("THitEffect", "an effect number and its character only; nothing is shown");
  }
  // A contact effect: the effect at the transform, in the scene. For now the
  // transform and scale are kept and nothing is put in the scene.
  static vornSDK::VTL::smart_ptr<THitEffect> Create(uint32_t effectNo, vornSDK::DX8::CFrame* scene,
                                                    vornSDK::DX8::CFrame* root, const D3DXMATRIX& transform,
                                                    float scale) {
    (void)scene;
    (void)root;
    vornSDK::VTL::smart_ptr<THitEffect> effect(new THitEffect(effectNo));
    effect->transform = transform;
    effect->scale = scale;
    return effect;
  }
  virtual ~THitEffect() = default;
  THitEffect(const THitEffect&) = delete;
  THitEffect& operator=(const THitEffect&) = delete;

  // Plays on the character: files itself with it.
  void AttachToCharacter(TCharacter* target) {
    character = target;
    character->AttachEffect(this);
  }
  // Ends an effect that has not finished: it leaves its character and
  // finishes.
  void End() {
    if (character != nullptr) character->DetachEffect(this);
    character = nullptr;
    ended = true;
  }

  // The hits it creates when it fires take these: a hit value (the level of
  // their owner), a flag and a point.
  void SetHitInfo(uint32_t value, uint8_t flag, const D3DXVECTOR3& point) {
    LogPartialOnce("THitEffect::SetHitInfo", "the hit parameters are kept; no hits are created");
    hitValue = value;
    hitFlag = flag;
    hitPoint = point;
    hasHitInfo = true;
  }
  bool HasHitInfo() const { return hasHitInfo; }
  uint32_t GetHitValue() const { return hitValue; }
  uint8_t GetHitFlag() const { return hitFlag; }
  const D3DXVECTOR3& GetHitPoint() const { return hitPoint; }

  // The effect's scene node (hits it carries hang under it; null until the
  // effect is placed) and the direction of its last move.
  vornSDK::DX8::CFrame* GetFrameObject() const { return frame.get(); }
  void SetFrameObject(const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& node) { frame = node; }
  const D3DXVECTOR3& GetMoveDirection() const { return moveDirection; }
  void SetMoveDirection(const D3DXVECTOR3& direction) { moveDirection = direction; }

  uint32_t GetEffectNo() const { return effectNo; }
  const D3DXMATRIX& GetTransform() const { return transform; }
  float GetScale() const { return scale; }
  TCharacter* GetCharacter() const { return character; }
  bool IsEnded() const { return ended; }

 private:
  uint32_t effectNo;
  TCharacter* character = nullptr;
  bool ended = false;
  D3DXMATRIX transform{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  float scale = 1.0f;
  bool hasHitInfo = false;
  uint32_t hitValue = 0;
  uint8_t hitFlag = 0;
  D3DXVECTOR3 hitPoint{0.0f, 0.0f, 0.0f};
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> frame;
  D3DXVECTOR3 moveDirection{0.0f, 0.0f, 0.0f};
};
