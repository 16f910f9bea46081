// Keys that give an effect a random move vector at chosen frames: a random
// direction times a speed or a vector between bounds, one in the frame's own
// axes, one perpendicular to the rotation axis, a constant push drawn for each
// running effect, and a random turn about the vertical axis.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Common/vornByteStream.h"
#include "effect/vornEffectKey.h"
#include "effect/vornRotationKeys.h"

namespace vornEffect {

class CRandMoveVectorKey : public CEffectKey {
 public:
  static constexpr uint8_t SpeedForm = 1;
  static constexpr uint8_t RangeForm = 2;

  CRandMoveVectorKey(vornSDK::Common::IByteStream& stream, uint16_t frameCount);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override;

 private:
  uint8_t m_form = 0;
  KeyedTable<float> m_speedTable;
  KeyedTable<KeyVectorRange> m_rangeTable;
};

class CRandLocalMoveVectorKey : public CEffectKey {
 public:
  CRandLocalMoveVectorKey(vornSDK::Common::IByteStream& stream, uint16_t frameCount);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return m_rangeTable.Has(frame); }

 private:
  KeyedTable<KeyVectorRange> m_rangeTable;
};

class CRandMoveVectorPlaneKey : public CEffectKey {
 public:
  static constexpr uint8_t SpeedForm = 1;
  static constexpr uint8_t RangeForm = 2;

  explicit CRandMoveVectorPlaneKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override;

 private:
  uint8_t m_form = 0;
  KeyedTable<float> m_speedTable;
  KeyedTable<KeyRange> m_speedRangeTable;
};

// A push by direction and length ranges.
struct KeyPushRange {
  D3DXVECTOR3 dirMin, dirMax;
  float dirStep, lenMin, lenMax, lenStep;
};

class CAddRandMoveVectorKey : public CEffectKey {
 public:
  CAddRandMoveVectorKey(vornSDK::Common::IByteStream& stream, uint16_t frameCount);
  void Apply(CEffect& effect) override;
  // Shares the rows; draws the pushes of the new effect now.
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return m_vectorByFrame.count(frame) != 0; }

 private:
  CAddRandMoveVectorKey(uint16_t frameCount, const KeyedTable<KeyPushRange>& rows);
  void Fill();

  uint16_t m_frameCount = 0;
  KeyedTable<KeyPushRange> m_rowTable;
  std::map<uint16_t, D3DXVECTOR3> m_vectorByFrame;
};

// "RandGroundCollisionMoveVector" and "RandGCMoveVector".
class CRandGroundCollisionMoveVectorKey : public CEffectKey {
 public:
  explicit CRandGroundCollisionMoveVectorKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return m_spreadTable.Has(frame); }

 private:
  struct Spread {
    float spread, step;  // degrees
  };
  KeyedTable<Spread> m_spreadTable;
};

}  // namespace vornEffect
