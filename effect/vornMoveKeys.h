// The keys that drive an effect's move vector and move its frame: "Move" turns
// the vector into motion every frame; the keyed keys set, aim, resize or scale
// the vector on their listed frames; the timeline keys add to it (or place the
// frame) with values interpolated between their key frames.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Common/vornByteStream.h"
#include "VTL/smart_ptr.h"
#include "effect/vornEffectKey.h"
#include "effect/vornKeyTimeline.h"

namespace vornEffect {

// "Move": the frame moves by move vector x scale in its parent's space.
class CMoveKey : public CEffectKey {
 public:
  explicit CMoveKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return ActiveOnEveryFrame(frame); }

 private:
  CMoveKey() = default;
};

// Base of the keys with one record table by frame.
template <class T>
class CKeyedEffectKey : public CEffectKey {
 public:
  bool IsActiveAt(uint16_t frame) override { return m_table.Has(frame); }
  const KeyedTable<T>& GetTable() const { return m_table; }

 protected:
  KeyedTable<T> m_table;
};

// "MoveVector": the move vector becomes the record.
class CMoveVectorKey : public CKeyedEffectKey<D3DXVECTOR3> {
 public:
  explicit CMoveVectorKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
};

// "SetLocalMoveVector": the record in the axes of the effect's frame.
class CSetLocalMoveVectorKey : public CKeyedEffectKey<D3DXVECTOR3> {
 public:
  explicit CSetLocalMoveVectorKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
};

// "MovePoint": heads for origin + (x, y, z) at w per frame.
class CMovePointKey : public CKeyedEffectKey<D3DXVECTOR4> {
 public:
  explicit CMovePointKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
};

// "MoveSpeed": a new length for the move vector, fixed (type count 1, mode 1)
// or drawn from a range and step (type count 3, mode 2); any other type count
// gives mode 0, never active.
class CMoveSpeedKey : public CEffectKey {
 public:
  explicit CMoveSpeedKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return ActiveByMode(m_mode, m_speeds, m_ranges, frame); }
  uint8_t GetMode() const { return m_mode; }

 private:
  uint8_t m_mode = 0;
  KeyedTable<float> m_speeds;
  KeyedTable<D3DXVECTOR3> m_ranges;  // first end, second end, step
};

// "SetMoveSpeedScale": each component of the move vector times the factor.
class CSetMoveSpeedScaleKey : public CKeyedEffectKey<float> {
 public:
  explicit CSetMoveSpeedScaleKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
};

// Base of the keys with an interpolated timeline shared with their clones.
template <class T>
class CTimelineEffectKey : public CEffectKey {
 public:
  bool IsActiveAt(uint16_t frame) override { return m_timeline->Find(frame) != nullptr; }
  const KeyTimeline<T>& GetTimeline() const { return *m_timeline; }

 protected:
  vornSDK::VTL::smart_ptr<KeyTimeline<T>> m_timeline;
};

// "AddMovePoint": a pull of strength w toward origin + (x, y, z).
class CAddMovePointKey : public CTimelineEffectKey<D3DXVECTOR4> {
 public:
  CAddMovePointKey(vornSDK::Common::IByteStream& stream, uint16_t frameCount);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
};

// "AddMoveVector": the value is added to the move vector.
class CAddMoveVectorKey : public CTimelineEffectKey<D3DXVECTOR3> {
 public:
  CAddMoveVectorKey(vornSDK::Common::IByteStream& stream, uint16_t frameCount);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
};

// "AddLocalMoveVector": the value in the frame's axes is added.
class CAddLocalMoveVectorKey : public CTimelineEffectKey<D3DXVECTOR3> {
 public:
  CAddLocalMoveVectorKey(vornSDK::Common::IByteStream& stream, uint16_t frameCount);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
};

// "Translation": the frame's position becomes origin + value x scale.
class CTranslationKey : public CTimelineEffectKey<D3DXVECTOR3> {
 public:
  CTranslationKey(vornSDK::Common::IByteStream& stream, uint16_t frameCount);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
};

}  // namespace vornEffect
