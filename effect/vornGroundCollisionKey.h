// "GroundCollision": bounces an effect on the plane y = 0 of its root frame's
// space. Below the contact height (the row's height times the effect's scale)
// the frame is put back at that height, the vertical move is reversed and a
// key runner starts that plays a second definition's keys on the effect.
#pragma once

#include <cstdint>

#include "Common/vornByteStream.h"
#include "effect/vornEffectKey.h"

namespace vornEffect {

class CGroundCollisionKey : public CEffectKey {
 public:
  explicit CGroundCollisionKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t) override { return true; }

  uint32_t GetDefinitionId() const { return m_definitionId; }
  float GetHeight() const { return m_height; }

 private:
  uint32_t m_definitionId = 0;
  float m_height = 0.0f;
};

}  // namespace vornEffect
