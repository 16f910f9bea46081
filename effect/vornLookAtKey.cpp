/*
 * Passes the current frame's look mode and the target's position at that moment to the frame's
 * LookAt, so this key does not follow the target between listed frames.
 */
#include "effect/vornLookAtKey.h"

#include "effect/vornKeySupport.h"

namespace vornEffect {

using vornSDK::DX8::CFrame;
using vornSDK::VTL::smart_ptr;

CLookAtKey::CLookAtKey(vornSDK::Common::IByteStream& stream) {
  CKeyRowReader row(stream);
  row.Skip(3);
  m_table = ReadKeyedTable<uint32_t>(row, 4, [](CKeyRowReader& r) { return r.ReadU32(); });
}

void CLookAtKey::Apply(CEffect& effect) {
  const uint32_t* mode = m_table.Find(effect.GetFrame());
  if (mode == nullptr) return;
  // The target is needed only at listed frames; at others an effect without one passes through.
  CFrame* target = CEffect::TargetFrameOf(effect);
  if (target == nullptr) throw vornSDK::Common::CNullPointerException("null", __FILE__, __LINE__);
  D3DXVECTOR3 point;
  if (!target->GetPositionRelativeTo(nullptr, point)) return;
  CFrame& frame = FrameOf(effect);
  frame.LookAt(frame.GetParent(), point, *mode);
}

smart_ptr<CEffectKey> CLookAtKey::Clone() { return MakeKey<CLookAtKey>(*this); }

}  // namespace vornEffect
