/*
 * Turns the triangles of an effect's mesh into separate piece effects, some or all of them per
 * call. Both keys decide in Apply whether the present frame breaks anything and leave the work to
 * the shared Break, which remembers how far it has come through the index buffer. The pieces share
 * one vertex handle, group and edit flag with the key that made them.
 */
#include "effect/vornSmashKeys.h"

#include "dx/dx8_3d/vornDrawPass.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "effect/vornEffectManager.h"
#include "effect/vornKeySupport.h"

namespace vornEffect {

using vornSDK::DX8::CDrawPass;
using vornSDK::DX8::CFrame;
using vornSDK::DX8::CMesh8;
using vornSDK::VTL::smart_ptr;

CSmashKeyBase::CSmashKeyBase()
    : m_vertexHandle(new BYTE*(nullptr)),
      m_pieceGroup(new CPolyEffect::PieceGroup),
      m_editFlag(new bool(false)) {}

void CSmashKeyBase::Break(CEffect& effect, uint32_t pieceDefinitionId, uint16_t piecesPerFrame, bool newPass) {
  CMesh8& mesh = MeshOf(effect);
  if (!m_prepared) {
    // Vertices and vertex buffer of its own: the definition's model and other
    // effects stay untouched.
    mesh.Detach(CMesh8::DetachVertexBuffer | CMesh8::DetachData);
    if (newPass) {
      const auto& poses = mesh.GetMeshData().poses;
      CDrawPass* pass = poses && poses->GetPoseCount() == 1
                            ? static_cast<CDrawPass*>(new vornSDK::DX8::CEmissivePass)
                            : new vornSDK::DX8::CEmissiveMorphPass(vornSDK::DX8::CMeshPartPass::PositionsOnly);
      mesh.SetDrawPass(smart_ptr<CDrawPass>(pass));
    }
    m_prepared = true;
  }
  const uint16_t faces = mesh.GetFaceCount();
  // With 100 faces and 30 pieces per frame, successive calls break 30, 30, 30 and 10 triangles.
  // After that n is 0 and the call ends before the buffer is locked.
  uint32_t n = faces > m_brokenCount ? faces - m_brokenCount : 0;
  if (piecesPerFrame != 0 && piecesPerFrame < n) n = piecesPerFrame;
  if (n == 0) return;

  CEffectManager* manager = CEffect::ManagerOf(effect);
  if (manager == nullptr) throw vornSDK::Common::CNullPointerException("null", __FILE__, __LINE__);
  BYTE* vertices = mesh.GetVertices(0);
  IDirect3DIndexBuffer8* indexBuffer = mesh.GetMeshData().indexBuffer.get();
  if (indexBuffer == nullptr) throw vornSDK::Common::CNullPointerException("null", __FILE__, __LINE__);
  BYTE* locked = nullptr;
  if (FAILED(indexBuffer->Lock(0, 0, &locked, D3DLOCK_READONLY))) {
    VORN_THROW(vornSDK::Common::CRuntimeException, "smash: the index buffer cannot be locked");
  }
  // The corners are copied into each piece, so the buffer is unlocked again
  // however the pieces' starts end.
  struct Unlock {
    IDirect3DIndexBuffer8* buffer;
    ~Unlock() { buffer->Unlock(); }
  } unlock{indexBuffer};
  const auto* indices = reinterpret_cast<const uint16_t*>(locked);
  for (uint32_t i = 0; i < n; ++i) {
    *m_vertexHandle = vertices;
    // Each triangle takes three 16-bit indices, so with 30 already broken the next piece starts at
    // index 90. The count goes up only once the piece is registered.
    smart_ptr<CEffect> piece(new CPolyEffect(pieceDefinitionId, &effect, &mesh, indices + 3u * m_brokenCount,
                                             m_vertexHandle, m_pieceGroup, m_editFlag));
    CEffect::SetManager(*piece, manager);
    manager->AddEffect(piece);
    m_pieceGroup->push_back(piece);
    CEffect::ChildrenOf(effect)->push_back(piece);
    ++m_brokenCount;
  }
}

// ---- Smash -------------------------------------------------------------------------------

CSmashKey::CSmashKey(vornSDK::Common::IByteStream& stream) {
  CKeyRowReader row(stream);
  row.Skip(4);
  // The 6 bytes are a u32 and a u16, read field by field because padding can make the struct
  // larger than its stream form.
  m_records = ReadKeyedTable<Record>(row, 6, [](CKeyRowReader& r) {
    Record record;
    record.pieceDefinitionId = r.ReadU32();
    record.piecesPerFrame = r.ReadU16();
    return record;
  });
}

void CSmashKey::Apply(CEffect& effect) {
  // Done ahead of the lookup, so it also takes effect on frames without a record.
  effect.DisablePooling();
  const Record* record = m_records.Find(effect.GetFrame());
  if (record == nullptr) return;
  Break(effect, record->pieceDefinitionId, record->piecesPerFrame, true);
}

// Only the records are passed on; copying the whole key would give the new effect another one's
// progress and shared handles.
smart_ptr<CEffectKey> CSmashKey::Clone() { return smart_ptr<CEffectKey>(new CSmashKey(m_records)); }

// ---- GroundCollisionSmash ----------------------------------------------------------------

CGroundCollisionSmashKey::CGroundCollisionSmashKey(vornSDK::Common::IByteStream& stream) {
  CKeyRowReader row(stream);
  row.Skip(5);
  const uint16_t count = row.ReadKeyCount(10);
  // Each entry overwrites the one before, so the last one counts, and its leading u16 is read
  // past. With no entries the zero defaults remain.
  for (uint16_t i = 0; i < count; ++i) {
    row.ReadU16();
    m_pieceDefinitionId = row.ReadU32();
    m_piecesPerFrame = row.ReadU16();
    m_height = row.ReadFloat();
  }
}

void CGroundCollisionSmashKey::Apply(CEffect& effect) {
  effect.DisablePooling();
  CFrame& frame = FrameOf(effect);
  D3DXVECTOR3 p;
  if (CEffect::ParentOf(effect) == nullptr) {
    p = LocalPosition(frame);
  } else if (!frame.GetPositionRelativeTo(CEffect::RootFrameOf(effect), p)) {
    return;
  }
  // The height grows with the effect's scale: at scale 2 and height 1.5 the limit is 3, so y = 2.9
  // breaks and y = 3 does not.
  if (!(p.y - *CEffect::ScaleOf(effect) * m_height < 0.0f)) return;
  Break(effect, m_pieceDefinitionId, m_piecesPerFrame, false);
}

smart_ptr<CEffectKey> CGroundCollisionSmashKey::Clone() {
  auto* key = new CGroundCollisionSmashKey();
  key->m_pieceDefinitionId = m_pieceDefinitionId;
  key->m_piecesPerFrame = m_piecesPerFrame;
  key->m_height = m_height;
  return smart_ptr<CEffectKey>(key);
}

}  // namespace vornEffect
