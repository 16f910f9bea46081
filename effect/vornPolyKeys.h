// Keys of the pieces a smash breaks off a model (CPolyEffect): they move the
// triangle's corners, or one corner, by the piece's move vector, add a world
// push to that vector, turn the triangle about its centre, aim the rotation
// axis along its normal and colour its corners, in the shared vertex array.
// On an effect that is not a piece they raise CRuntimeException.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Common/vornByteStream.h"
#include "effect/vornEffectKey.h"
#include "effect/vornFrameTrack.h"

namespace vornEffect {

// A flag-table key ("PolyMove", "PolyWorldMove", "PolyRotation",
// "SetPolyRotationAxisFromNormal" and their "Pory" spellings).
class CPolyFlagKey : public CEffectKey {
 public:
  bool IsActiveAt(uint16_t frame) override { return m_table.Has(frame); }

 protected:
  explicit CPolyFlagKey(vornSDK::Common::IByteStream& stream);
  CPolyFlagKey(const CPolyFlagKey&) = default;

  KeyedTable<bool> m_table;
};

class CPolyMoveKey : public CPolyFlagKey {
 public:
  explicit CPolyMoveKey(vornSDK::Common::IByteStream& stream) : CPolyFlagKey(stream) {}
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
};

class CPolyWorldMoveKey : public CPolyFlagKey {
 public:
  explicit CPolyWorldMoveKey(vornSDK::Common::IByteStream& stream) : CPolyFlagKey(stream) {}
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
};

class CPolyRotationKey : public CPolyFlagKey {
 public:
  explicit CPolyRotationKey(vornSDK::Common::IByteStream& stream) : CPolyFlagKey(stream) {}
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
};

class CSetPolyRotationAxisFromNormalKey : public CPolyFlagKey {
 public:
  explicit CSetPolyRotationAxisFromNormalKey(vornSDK::Common::IByteStream& stream) : CPolyFlagKey(stream) {}
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
};

class CPolyPointMoveKey : public CEffectKey {
 public:
  explicit CPolyPointMoveKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return m_table.Has(frame); }

 private:
  KeyedTable<uint8_t> m_table;  // frame -> corner 0 to 2
};

class CAddWorldPolyMoveVectorKey : public CEffectKey {
 public:
  CAddWorldPolyMoveVectorKey(vornSDK::Common::IByteStream& stream, uint16_t frameCount);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return m_track->Find(frame) != nullptr; }

 private:
  vornSDK::VTL::smart_ptr<CFrameTrack<D3DXVECTOR3>> m_track;
};

class CSetPolyDiffuseKey : public CEffectKey {
 public:
  CSetPolyDiffuseKey(vornSDK::Common::IByteStream& stream, uint16_t frameCount);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return m_track->Find(frame) != nullptr; }

 private:
  vornSDK::VTL::smart_ptr<CFrameTrack<D3DXVECTOR4>> m_track;  // r, g, b, a
};

// A colour component as a byte: 255 from 1.0 up, 0 from 0.0 down, else
// trunc(x * 255 + 0.5).
uint8_t DiffuseByte(float x);

}  // namespace vornEffect
