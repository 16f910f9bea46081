/*
 * Edits the three corners of a CPolyEffect at the frames listed in each key's table or track. Some
 * keys only change the piece's move vector or rotation axis, which the move and rotation keys then
 * apply to the vertices, so the order of the keys within a frame affects the result. World-space
 * pushes are first brought into the space of the parent's frame, because the vertices are stored
 * there.
 */
#include "effect/vornPolyKeys.h"

#include "dx/dx8_3d/vornFrame.h"
#include "effect/vornKeySupport.h"
#include "effect/vornPolyEffect.h"

namespace vornEffect {

using vornSDK::Common::IByteStream;
using vornSDK::VTL::smart_ptr;

namespace {

// Lets the keys take any CEffect but refuse one without corners by an exception. The Apply methods
// call it after the frame lookup, so a wrong effect goes unnoticed on inactive frames.
CPolyEffect& PieceOf(CEffect& effect) {
  auto* piece = dynamic_cast<CPolyEffect*>(&effect);
  if (piece == nullptr) {
    VORN_THROW(vornSDK::Common::CRuntimeException, "a polygon key was applied to an effect that is not a piece");
  }
  return *piece;
}

// The inverse of the world matrix of the broken effect's frame; false when it
// has none.
bool InverseOfParentWorld(CPolyEffect& piece, D3DXMATRIX& inverse) {
  CEffect* parent = CEffect::ParentOf(piece);
  if (parent == nullptr) throw vornSDK::Common::CNullPointerException("null", __FILE__, __LINE__);
  const D3DXMATRIX* world = FrameOf(*parent).GetWorldMatrix();
  // D3DXMatrixInverse returns null for a singular matrix, such as one with a zero scale. The
  // callers then leave the piece unchanged for that frame.
  return D3DXMatrixInverse(&inverse, nullptr, world) != nullptr;
}

}  // namespace

// Adding 0.5 before truncation rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
uint8_t DiffuseByte(float x) {
  if (x >= 1.0f) return 255;
  if (x <= 0.0f) return 0;
  return static_cast<uint8_t>(x * 255.0f + 0.5f);
}

CPolyFlagKey::CPolyFlagKey(IByteStream& stream) {
  CKeyRowReader row(stream);
  row.Skip(3);
  m_table = ReadFlagTable(row);
}

void CPolyMoveKey::Apply(CEffect& effect) {
  if (!m_table.Has(effect.GetFrame())) return;
  CPolyEffect& piece = PieceOf(effect);
  const D3DXVECTOR3 move = *CEffect::MoveVectorOf(piece);
  for (int c = 0; c < 3; ++c) piece.CornerPosition(c) += move;
}

smart_ptr<CEffectKey> CPolyMoveKey::Clone() { return MakeKey<CPolyMoveKey>(*this); }

void CPolyWorldMoveKey::Apply(CEffect& effect) {
  if (!m_table.Has(effect.GetFrame())) return;
  CPolyEffect& piece = PieceOf(effect);
  D3DXMATRIX inverse;
  if (!InverseOfParentWorld(piece, inverse)) return;
  D3DXVECTOR3 d;
  // TransformNormal ignores translation, so only the turn and scale of the parent are undone. With
  // a parent scaled by 2, a world move of (4,0,0) becomes (2,0,0) in the array and shows as 4
  // again when drawn.
  D3DXVec3TransformNormal(&d, CEffect::MoveVectorOf(piece), &inverse);
  for (int c = 0; c < 3; ++c) piece.CornerPosition(c) += d;
}

smart_ptr<CEffectKey> CPolyWorldMoveKey::Clone() { return MakeKey<CPolyWorldMoveKey>(*this); }

void CPolyRotationKey::Apply(CEffect& effect) {
  if (!m_table.Has(effect.GetFrame())) return;
  CPolyEffect& piece = PieceOf(effect);
  D3DXVECTOR3& p0 = piece.CornerPosition(0);
  D3DXVECTOR3& p1 = piece.CornerPosition(1);
  D3DXVECTOR3& p2 = piece.CornerPosition(2);
  // p0, p1 and p2 refer to the live vertices, so the centre is fixed before the loop overwrites
  // the first of them.
  const D3DXVECTOR3 sum = p0 + p1 + p2;
  const D3DXVECTOR3 centre(sum.x * 0.33333334f, sum.y * 0.33333334f, sum.z * 0.33333334f);
  const D3DXMATRIX turn = TurnMatrix(*CEffect::RotationAxisOf(piece), *CEffect::RotationAngleOf(piece));
  for (D3DXVECTOR3* p : {&p0, &p1, &p2}) {
    // Turning the offset instead of the position keeps the centre in place, so the triangle spins
    // without drifting.
    const D3DXVECTOR3 offset = *p - centre;
    D3DXVECTOR3 turned;
    D3DXVec3TransformNormal(&turned, &offset, &turn);
    *p = turned + centre;
  }
}

smart_ptr<CEffectKey> CPolyRotationKey::Clone() { return MakeKey<CPolyRotationKey>(*this); }

// Uses the corners as they stand now, including moves and turns made by earlier keys, so the axis
// can differ from the one set at construction.
void CSetPolyRotationAxisFromNormalKey::Apply(CEffect& effect) {
  if (!m_table.Has(effect.GetFrame())) return;
  CPolyEffect& piece = PieceOf(effect);
  *CEffect::RotationAxisOf(piece) =
      TriangleNormal(piece.CornerPosition(0), piece.CornerPosition(1), piece.CornerPosition(2));
}

smart_ptr<CEffectKey> CSetPolyRotationAxisFromNormalKey::Clone() {
  return MakeKey<CSetPolyRotationAxisFromNormalKey>(*this);
}

CPolyPointMoveKey::CPolyPointMoveKey(IByteStream& stream) {
  CKeyRowReader row(stream);
  row.Skip(3);
  const uint16_t count = row.ReadKeyCount(1);
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t frame = row.ReadU16();
    const uint8_t corner = row.ReadU8();
    // A corner above 2 would index past the triangle, so its record is dropped. Both fields have
    // been read by then, which keeps the next record aligned.
    if (corner <= 2) m_table.Insert(frame, corner);
  }
}

void CPolyPointMoveKey::Apply(CEffect& effect) {
  const uint8_t* corner = m_table.Find(effect.GetFrame());
  if (corner == nullptr) return;
  CPolyEffect& piece = PieceOf(effect);
  piece.CornerPosition(*corner) += *CEffect::MoveVectorOf(piece);
}

smart_ptr<CEffectKey> CPolyPointMoveKey::Clone() { return MakeKey<CPolyPointMoveKey>(*this); }

// Each record's value is three floats, hence 12 bytes.
CAddWorldPolyMoveVectorKey::CAddWorldPolyMoveVectorKey(IByteStream& stream, uint16_t frameCount) {
  CKeyRowReader row(stream);
  row.Skip(5);
  m_track = ReadFrameTrack<D3DXVECTOR3>(row, frameCount, 12, [](CKeyRowReader& r) { return r.ReadVector3(); });
}

void CAddWorldPolyMoveVectorKey::Apply(CEffect& effect) {
  const D3DXVECTOR3* v = m_track->Find(effect.GetFrame());
  if (v == nullptr) return;
  CPolyEffect& piece = PieceOf(effect);
  D3DXMATRIX inverse;
  if (!InverseOfParentWorld(piece, inverse)) return;
  D3DXVECTOR3 d;
  // The push is converted with the parent's matrix of this frame and added to what the vector
  // already holds. It moves no vertex itself; that waits for a move key.
  D3DXVec3TransformNormal(&d, v, &inverse);
  *CEffect::MoveVectorOf(piece) += d;
}

smart_ptr<CEffectKey> CAddWorldPolyMoveVectorKey::Clone() { return MakeKey<CAddWorldPolyMoveVectorKey>(*this); }

CSetPolyDiffuseKey::CSetPolyDiffuseKey(IByteStream& stream, uint16_t frameCount) {
  CKeyRowReader row(stream);
  row.Skip(6);
  m_track = ReadFrameTrack<D3DXVECTOR4>(row, frameCount, 16, [](CKeyRowReader& r) { return r.ReadVector4(); });
}

void CSetPolyDiffuseKey::Apply(CEffect& effect) {
  const D3DXVECTOR4* c = m_track->Find(effect.GetFrame());
  if (c == nullptr) return;
  CPolyEffect& piece = PieceOf(effect);
  // Packs alpha, red, green and blue from the top byte down: (1, 0.5, 0, 1) becomes 0xFFFF8000.
  // The casts come before the shifts because a byte promotes to signed int, where 255 << 24 would
  // overflow.
  const uint32_t colour = (static_cast<uint32_t>(DiffuseByte(c->w)) << 24) |
                          (static_cast<uint32_t>(DiffuseByte(c->x)) << 16) |
                          (static_cast<uint32_t>(DiffuseByte(c->y)) << 8) | DiffuseByte(c->z);
  for (int k = 0; k < 3; ++k) piece.Corner(k).diffuse = colour;
}

smart_ptr<CEffectKey> CSetPolyDiffuseKey::Clone() { return MakeKey<CSetPolyDiffuseKey>(*this); }

}  // namespace vornEffect
