/*
 * Runs a single triangle of a mesh as an effect whose keys rewrite its corners in place. The
 * pieces of a group share one vertex handle and one edit flag: the front piece fetches the mesh's
 * vertices and sets the flag, each piece then edits its own corners, and the back piece clears the
 * flag. Updates must therefore run in group order.
 */
#include "effect/vornPolyEffect.h"

#include "dx/dx8_3d/vornMesh8.h"
#include "effect/vornEffectDefinition.h"
#include "effect/vornEffectManager.h"

namespace vornEffect {

using vornSDK::VTL::smart_ptr;

// Corners (0,0,0), (1,0,0), (0,1,0) give a = (-1,0,0), b = (0,-1,0) and the normal (0,0,1);
// swapping p1 and p2 flips it.
D3DXVECTOR3 TriangleNormal(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2) {
  const D3DXVECTOR3 a = p0 - p1;
  const D3DXVECTOR3 b = p0 - p2;
  D3DXVECTOR3 n;
  D3DXVec3Cross(&n, &a, &b);
  D3DXVec3Normalize(&n, &n);
  return n;
}

CPolyEffect::CPolyEffect(uint32_t definitionId, CEffect* parent, CMesh8* mesh, const uint16_t* triangle,
                         const VertexHandle& vertexHandle, const PieceGroupHandle& pieceGroup, EditFlag editFlag)
    : m_triangle{triangle[0], triangle[1], triangle[2]},
      m_vertexHandle(vertexHandle),
      m_pieceGroup(pieceGroup),
      m_editFlag(std::move(editFlag)) {
  m_definitionId = definitionId;
  m_parent = parent;
  m_mesh = mesh;
  // CornerPosition throws on a null array, so the vertices must already be open when a piece is
  // built.
  const D3DXVECTOR3 n = TriangleNormal(CornerPosition(0), CornerPosition(1), CornerPosition(2));
  m_moveVector = n;
  m_rotationAxis = n;
}

EffectVertex& CPolyEffect::Corner(int corner) {
  BYTE* vertices = *m_vertexHandle;
  if (vertices == nullptr) throw vornSDK::Common::CNullPointerException("null", __FILE__, __LINE__);
  return reinterpret_cast<EffectVertex*>(vertices)[m_triangle[corner]];
}

void CPolyEffect::Start() {
  if (m_manager == nullptr) throw vornSDK::Common::CNullPointerException("null", __FILE__, __LINE__);
  smart_ptr<CEffectDefinition> definition = m_manager->GetDefinition(m_definitionId);
  m_frameCount = definition->GetFrameCount();
  for (const auto& key : definition->GetKeys()) m_keys.push_back(key->Clone());
}

void CPolyEffect::Update() {
  if (m_finished) return;
  PieceGroup& group = *m_pieceGroup;
  bool& editing = *m_editFlag;
  if (!group.empty() && group.front().get() == this && !editing) {
    if (m_mesh == nullptr) throw vornSDK::Common::CNullPointerException("null", __FILE__, __LINE__);
    *m_vertexHandle = m_mesh->GetVertices(0);
    editing = true;
  }
  for (size_t i = 0; i < m_keys.size(); ++i) m_keys[i]->Apply(*this);
  // Tested before Finish, which takes this piece out of the group and would make the comparison
  // fail.
  if (!group.empty() && group.back().get() == this) editing = false;
  if (m_currentFrame < m_frameCount) ++m_currentFrame;
  if (m_currentFrame >= m_frameCount) Finish();
}

void CPolyEffect::Finish() {
  if (m_finished) return;
  PieceGroup& group = *m_pieceGroup;
  // The list may hold the last reference to this piece, and erasing it would then destroy the
  // object before m_finished is written.
  smart_ptr<CEffect> self;  // kept until the flag is set
  for (auto it = group.begin(); it != group.end(); ++it) {
    if (it->get() == this) {
      self = *it;
      group.erase(it);
      break;
    }
  }
  m_finished = true;
}

}  // namespace vornEffect
