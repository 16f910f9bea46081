// Keys that turn an effect's frame ("Rotation" about the effect's origin,
// "RotationDirection" on the spot, by the effect's angle per frame about its
// axis) and keys that set that angle or axis at chosen frames.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Common/vornByteStream.h"
#include "effect/vornEffectKey.h"
#include "effect/vornFrameTrack.h"

namespace vornEffect {

// A range {a, b, step}.
struct KeyRange {
  float a, b, step;
};
// A vector range {ax, ay, az, bx, by, bz, step}.
struct KeyVectorRange {
  D3DXVECTOR3 a, b;
  float step;
};
KeyRange ReadRange(CKeyRowReader& row);
KeyVectorRange ReadVectorRange(CKeyRowReader& row);
// x, then y, then z drawn (unlike RandomVectorInRange), not normalised.
D3DXVECTOR3 DrawVector(const KeyVectorRange& range);
// DrawVector, normalised.
D3DXVECTOR3 DrawVectorXFirst(const KeyVectorRange& range);

class CRotationKey : public CEffectKey {
 public:
  explicit CRotationKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t) override { return true; }

 private:
  CRotationKey() = default;
};

class CRotationDirectionKey : public CEffectKey {
 public:
  explicit CRotationDirectionKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t) override { return true; }

 private:
  CRotationDirectionKey() = default;
};

class CSetRotationAngleKey : public CEffectKey {
 public:
  CSetRotationAngleKey(vornSDK::Common::IByteStream& stream, uint16_t frameCount);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return m_track->Find(frame) != nullptr; }

 private:
  vornSDK::VTL::smart_ptr<CFrameTrack<float>> m_track;  // radians
};

class CRandRotationAngleKey : public CEffectKey {
 public:
  CRandRotationAngleKey(vornSDK::Common::IByteStream& stream, uint16_t frameCount);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return m_table.Has(frame); }

 private:
  KeyedTable<KeyRange> m_table;  // degrees
};

// Axis vectors by frame, as given.
class CSetRotationAxisKey : public CEffectKey {
 public:
  explicit CSetRotationAxisKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return m_table.Has(frame); }

 protected:
  KeyedTable<D3DXVECTOR3> m_table;
};

// The vector in the frame's own axes, turned into the parent's and normalised.
class CSetLocalRotationAxisKey : public CEffectKey {
 public:
  explicit CSetLocalRotationAxisKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return m_table.Has(frame); }

 private:
  KeyedTable<D3DXVECTOR3> m_table;
};

// The axis becomes the frame's own X, Y or Z axis (normalised).
class CSetRotationAxisFromAxisKey : public CEffectKey {
 public:
  bool IsActiveAt(uint16_t frame) override { return m_table.Has(frame); }
  void Apply(CEffect& effect) override;

 protected:
  CSetRotationAxisFromAxisKey(vornSDK::Common::IByteStream& stream, uint32_t row);
  CSetRotationAxisFromAxisKey(const CSetRotationAxisFromAxisKey&) = default;

  KeyedTable<bool> m_table;
  uint32_t m_row;
};

class CSetRotationAxisFromXKey : public CSetRotationAxisFromAxisKey {
 public:
  explicit CSetRotationAxisFromXKey(vornSDK::Common::IByteStream& stream) : CSetRotationAxisFromAxisKey(stream, 0) {}
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
};
class CSetRotationAxisFromYKey : public CSetRotationAxisFromAxisKey {
 public:
  explicit CSetRotationAxisFromYKey(vornSDK::Common::IByteStream& stream) : CSetRotationAxisFromAxisKey(stream, 1) {}
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
};
class CSetRotationAxisFromZKey : public CSetRotationAxisFromAxisKey {
 public:
  explicit CSetRotationAxisFromZKey(vornSDK::Common::IByteStream& stream) : CSetRotationAxisFromAxisKey(stream, 2) {}
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
};

// One value of the row: a random direction at the flagged frames; seven
// values: a vector drawn between bounds.
class CRandRotationAxisKey : public CEffectKey {
 public:
  static constexpr uint8_t FlagForm = 1;
  static constexpr uint8_t RangeForm = 2;

  explicit CRandRotationAxisKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override;

 private:
  uint8_t m_form = 0;
  KeyedTable<bool> m_flags;
  KeyedTable<KeyVectorRange> m_ranges;
};

// A vector drawn between bounds in the frame's own axes, turned into the
// parent's (not normalised again).
class CRandLocalRotationAxisKey : public CEffectKey {
 public:
  explicit CRandLocalRotationAxisKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return m_table.Has(frame); }

 private:
  KeyedTable<KeyVectorRange> m_table;
};

}  // namespace vornEffect
