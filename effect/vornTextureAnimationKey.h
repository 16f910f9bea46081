// "TextureAnimation": moves the texture coordinates of a texture-animation
// effect's model, either to the next page of the texture every so many frames
// (page form) or by per-frame amounts from two curves (scroll form).
#pragma once

#include <cstdint>

#include "Common/vornByteStream.h"
#include "effect/vornEffectKey.h"
#include "effect/vornFrameTrack.h"

namespace vornEffect {

class CTextureAnimationKey : public CEffectKey {
 public:
  static constexpr uint8_t PageForm = 1;
  static constexpr uint8_t ScrollForm = 2;
  // The page layout whose four pages are the quarters of the texture.
  static constexpr uint16_t QuarterLayout = 4;
  static constexpr float ScrollBound = 10000.0f;

  // A page form with a period of 0 raises CRuntimeException.
  CTextureAnimationKey(vornSDK::Common::IByteStream& stream, uint16_t frameCount);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override;

 private:
  void TurnPage(CEffect& effect);
  void Scroll(CEffect& effect, float du, float dv);

  uint8_t m_form = 0;
  uint16_t m_period = 0;
  vornSDK::VTL::smart_ptr<CFrameTrack<float>> m_tu;
  vornSDK::VTL::smart_ptr<CFrameTrack<float>> m_tv;
};

}  // namespace vornEffect
