// Keys that change how an effect's model is drawn or how its time runs: render
// mode, draw order, emissive colour, draw pass, a jump of the frame counter and
// the model's own vertex animation.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Common/vornByteStream.h"
#include "effect/vornEffectKey.h"
#include "effect/vornKeyTimeline.h"

namespace vornEffect {

// The render-mode id of a renderer code (ten times the mode's alias number);
// false for a code without a mode.
bool RenderModeOfRendererCode(uint32_t code, uint16_t& id);

class CRendererKey : public CEffectKey {
 public:
  explicit CRendererKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return m_records.Has(frame); }

 private:
  KeyedTable<uint32_t> m_records;  // frame -> render-mode id
};

class CSetRenderingOrderKey : public CEffectKey {
 public:
  explicit CSetRenderingOrderKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return m_records.Has(frame); }

 private:
  KeyedTable<uint16_t> m_records;
};

class CEmissiveKey : public CEffectKey {
 public:
  CEmissiveKey(vornSDK::Common::IByteStream& stream, uint16_t frameCount);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return m_timeline->Find(frame) != nullptr; }

 private:
  vornSDK::VTL::smart_ptr<KeyTimeline<D3DXVECTOR4>> m_timeline;  // r, g, b, a
};

// Shading codes 1 (copy), 2 to 4 (emissive), 5 to 7 (modulate); another code
// fails the load with CRuntimeException, since it would leave the model
// without a draw pass.
class CSetVertexShaderKey : public CEffectKey {
 public:
  explicit CSetVertexShaderKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t) override { return true; }

 private:
  KeyedTable<uint16_t> m_records;
};

class CSetAnimationTimeKey : public CEffectKey {
 public:
  explicit CSetAnimationTimeKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t) override { return true; }

 private:
  KeyedTable<uint16_t> m_records;  // frame -> frame to continue from
};

class CStepAnimationKey : public CEffectKey {
 public:
  explicit CStepAnimationKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t) override { return true; }

 private:
  bool m_loop = false;
};

}  // namespace vornEffect
