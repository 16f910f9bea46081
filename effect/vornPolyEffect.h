// One triangle broken off a model and run as an effect of its own. A piece has
// no frame and no model of its own: its keys (the polygon keys) move, turn and
// colour its three vertices inside the broken model's vertex array, which all
// pieces of one break share. It applies every key on every frame, is never
// pooled, and leaves its group when it finishes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <list>

#include "VTL/smart_ptr.h"
#include "effect/vornEffect.h"

namespace vornEffect {

class CPolyEffect : public CEffect {
 public:
  // The address of the model's vertex array of pose 0 while it is open for editing.
  using VertexHandle = vornSDK::VTL::smart_ptr<BYTE*>;
  using PieceGroup = std::list<vornSDK::VTL::smart_ptr<CEffect>>;
  using PieceGroupHandle = vornSDK::VTL::smart_ptr<PieceGroup>;
  using EditFlag = vornSDK::VTL::smart_ptr<bool>;

  // Move vector and rotation axis start as the triangle's unit normal
  // normalize((p0 - p1) x (p0 - p2)), read through the vertex handle.
  CPolyEffect(uint32_t definitionId, CEffect* parent, CMesh8* mesh, const uint16_t* triangle,
              const VertexHandle& vertexHandle, const PieceGroupHandle& pieceGroup, EditFlag editFlag);

  uint16_t GetFaceCount() override { return 0; }
  // Clones the piece definition's keys; no frame, no model copy, no schedule.
  void Start() override;
  void Update() override;
  void Finish() override;
  bool IsPoolable() override { return false; }

  uint16_t GetCornerIndex(int corner) const { return m_triangle[corner]; }
  // The corner's vertex in the shared array ("null" while none is open).
  EffectVertex& Corner(int corner);
  D3DXVECTOR3& CornerPosition(int corner) { return *reinterpret_cast<D3DXVECTOR3*>(&Corner(corner).x); }

  const VertexHandle& GetVertexHandle() const { return m_vertexHandle; }
  const PieceGroupHandle& GetPieceGroup() const { return m_pieceGroup; }
  const EditFlag& GetEditFlag() const { return m_editFlag; }

 private:
  uint16_t m_triangle[3];
  VertexHandle m_vertexHandle;
  PieceGroupHandle m_pieceGroup;
  EditFlag m_editFlag;
};

// The unit normal normalize((p0 - p1) x (p0 - p2)) (zero stays zero).
D3DXVECTOR3 TriangleNormal(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2);

}  // namespace vornEffect
