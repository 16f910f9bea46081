// Keys that break the model an effect shows into its triangles, a few or all
// per frame in triangle-list order: "Smash" on the frames of its row,
// "GroundCollisionSmash" on every frame the effect is below a height above the
// plane y = 0 of its root frame. Each broken triangle becomes a piece effect
// (CPolyEffect) running the piece definition on the effect's own copy of the
// model's vertices. An effect with a smash key is never pooled.
#pragma once

#include <cstdint>

#include "Common/vornByteStream.h"
#include "effect/vornEffectKey.h"
#include "effect/vornPolyEffect.h"

namespace vornEffect {

// The state one running effect's smash key keeps; fresh in every clone.
class CSmashKeyBase : public CEffectKey {
 public:
  uint16_t GetBrokenCount() const { return m_brokenCount; }
  const CPolyEffect::PieceGroupHandle& GetPieceGroup() const { return m_pieceGroup; }

 protected:
  CSmashKeyBase();
  // Copies the mesh into vertices of its own on the first breaking frame
  // (with an emissive pass when `newPass`), then breaks up to piecesPerFrame
  // triangles (0: all that are left).
  void Break(CEffect& effect, uint32_t pieceDefinitionId, uint16_t piecesPerFrame, bool newPass);

  bool m_prepared = false;
  uint16_t m_brokenCount = 0;
  CPolyEffect::VertexHandle m_vertexHandle;
  CPolyEffect::PieceGroupHandle m_pieceGroup;
  CPolyEffect::EditFlag m_editFlag;
};

class CSmashKey : public CSmashKeyBase {
 public:
  struct Record {
    uint32_t pieceDefinitionId;
    uint16_t piecesPerFrame;
  };

  explicit CSmashKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t frame) override { return m_records.Has(frame); }

 private:
  explicit CSmashKey(const KeyedTable<Record>& records) : m_records(records) {}

  KeyedTable<Record> m_records;
};

class CGroundCollisionSmashKey : public CSmashKeyBase {
 public:
  explicit CGroundCollisionSmashKey(vornSDK::Common::IByteStream& stream);
  void Apply(CEffect& effect) override;
  vornSDK::VTL::smart_ptr<CEffectKey> Clone() override;
  bool IsActiveAt(uint16_t) override { return true; }

 private:
  CGroundCollisionSmashKey() = default;

  uint32_t m_pieceDefinitionId = 0;
  uint16_t m_piecesPerFrame = 0;
  float m_height = 0.0f;
};

}  // namespace vornEffect
