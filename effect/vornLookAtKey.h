// "LookAt": turns the effect's frame toward its target frame at chosen frames,
// with the look mode of each entry.
#pragma once

#include <cstdint>

#include "Common/vornByteStream.h"
#include "effect/vornEffectKey.h"

namespace vornEffect {

class CLookAtKey : public CEffectKey {
 public:
  explicit CLookAtKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return m_table.Has(frame); }

 private:
  KeyedTable<uint32_t> m_table;  // frame -> look mode
};

}  // namespace vornEffect
