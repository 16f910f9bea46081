// Keys that set the axes of an effect's frame outright at chosen frames: axis
// lengths from a curve ("Scale") or from random values drawn for each running
// effect ("RandScale"), a random orientation ("RandMatrix"), and axes built
// from a forward and an up vector ("SetOrientation"). All scale by the
// effect's scale and keep the frame's position.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Common/vornByteStream.h"
#include "effect/vornEffectKey.h"
#include "effect/vornFrameTrack.h"
#include "effect/vornRotationKeys.h"

namespace vornEffect {

class CScaleKey : public CEffectKey {
 public:
  CScaleKey(vornSDK::Common::IByteStream& stream, uint16_t frameCount);
  // Normalises the axes on every call, then scales them on a frame with a value.
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return m_track->Find(frame) != nullptr; }

 private:
  vornSDK::VTL::smart_ptr<CFrameTrack<D3DXVECTOR3>> m_track;
};

class CRandScaleKey : public CEffectKey {
 public:
  CRandScaleKey(vornSDK::Common::IByteStream& stream, uint16_t frameCount);
  void Apply(CEffect& effect) override;
  // Shares the ranges; draws a track of its own.
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return m_track.Find(frame) != nullptr; }

 private:
  CRandScaleKey(const KeyedTable<KeyVectorRange>& ranges, uint16_t frameCount);
  // Draws into the track's empty slots and fills between them.
  void Fill();

  KeyedTable<KeyVectorRange> m_ranges;
  CFrameTrack<D3DXVECTOR3> m_track;
};

class CRandMatrixKey : public CEffectKey {
 public:
  explicit CRandMatrixKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return m_table.Has(frame); }

 private:
  KeyedTable<bool> m_table;
};

class CSetOrientationKey : public CEffectKey {
 public:
  explicit CSetOrientationKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return m_table.Has(frame); }

 private:
  struct Pair {
    D3DXVECTOR3 forward, up;
  };
  KeyedTable<Pair> m_table;
};

}  // namespace vornEffect
