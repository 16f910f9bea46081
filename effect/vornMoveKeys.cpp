/*
 * Turns file rows into changes of the effect's move vector, which the "Move" key then applies as
 * displacement. Constructors skip the row's type block and read either a sparse table, which acts
 * on its listed frames, or a timeline, which also acts on the frames between. Apart from "Move",
 * Apply looks up the current frame and changes nothing when it has no value. The keys share one
 * vector, so their order matters: a set after an add discards the add. Translation bypasses the
 * vector and places the frame itself.
 */
#include "effect/vornMoveKeys.h"

#include "effect/vornKeySupport.h"
#include "effect/vornRandomHelpers.h"

namespace vornEffect {

using vornSDK::Common::IByteStream;
using vornSDK::VTL::smart_ptr;

namespace {

D3DXVECTOR3 ReadVector3(CKeyRowReader& row) { return row.ReadVector3(); }
D3DXVECTOR4 ReadVector4(CKeyRowReader& row) { return row.ReadVector4(); }
float ReadFloat(CKeyRowReader& row) { return row.ReadFloat(); }

// The move vector becomes `direction` normalised times `speed`, unless the
// direction has no length.
void HeadAlong(D3DXVECTOR3& moveVector, const D3DXVECTOR3& direction, float speed) {
  // A near-zero direction leaves the old vector, since normalising it would give no usable
  // heading. Otherwise (3, 0, 4) at speed 10 becomes (6, 0, 8).
  if (IsNearZeroLength(VectorLength(direction))) return;
  D3DXVECTOR3 unit;
  D3DXVec3Normalize(&unit, &direction);
  moveVector = unit * speed;
}

}  // namespace

// "Move" ---------------------------------------------------------------------

CMoveKey::CMoveKey(IByteStream& stream) {
  // One value type and a KeyNum of 0; nothing else of the row is read.
  CKeyRowReader(stream).Skip(5);
}

void CMoveKey::Apply(CEffect& effect) {
  // The scale enters the step and not the stored vector: (0, 2, 0) at scale 0.5 moves the frame by
  // (0, 1, 0) and stays (0, 2, 0).
  const D3DXVECTOR3 d = *CEffect::MoveVectorOf(effect) * *CEffect::ScaleOf(effect);
  D3DXMATRIX translation;
  D3DXMatrixTranslation(&translation, d.x, d.y, d.z);
  FrameOf(effect).MultiplyMatrix(translation, false);
}

smart_ptr<CEffectKey> CMoveKey::Clone() { return smart_ptr<CEffectKey>(new CMoveKey()); }

// Keyed move keys ------------------------------------------------------------

CMoveVectorKey::CMoveVectorKey(IByteStream& stream) {
  CKeyRowReader row(stream);
  // The type block is an info byte, a count byte and one byte per value type, so three floats take
  // 2 + 3 = 5 and KeyNum comes next.
  row.Skip(5);
  m_table = ReadKeyedTable<D3DXVECTOR3>(row, 12, ReadVector3);
}

void CMoveVectorKey::Apply(CEffect& effect) {
  if (const D3DXVECTOR3* v = m_table.Find(effect.GetFrame())) *CEffect::MoveVectorOf(effect) = *v;
}

smart_ptr<CEffectKey> CMoveVectorKey::Clone() { return MakeKey<CMoveVectorKey>(*this); }

CSetLocalMoveVectorKey::CSetLocalMoveVectorKey(IByteStream& stream) {
  CKeyRowReader row(stream);
  row.Skip(5);
  m_table = ReadKeyedTable<D3DXVECTOR3>(row, 12, ReadVector3);
}

void CSetLocalMoveVectorKey::Apply(CEffect& effect) {
  const D3DXVECTOR3* v = m_table.Find(effect.GetFrame());
  if (v == nullptr) return;
  // Only the matrix's upper 3x3 part acts here: the frame's position stays out of the direction,
  // but a scale in the matrix changes the length.
  D3DXVec3TransformNormal(CEffect::MoveVectorOf(effect), v, &FrameOf(effect).localMatrix);
}

smart_ptr<CEffectKey> CSetLocalMoveVectorKey::Clone() { return MakeKey<CSetLocalMoveVectorKey>(*this); }

CMovePointKey::CMovePointKey(IByteStream& stream) {
  CKeyRowReader row(stream);
  row.Skip(6);
  m_table = ReadKeyedTable<D3DXVECTOR4>(row, 16, ReadVector4);
}

void CMovePointKey::Apply(CEffect& effect) {
  const D3DXVECTOR4* p = m_table.Find(effect.GetFrame());
  if (p == nullptr) return;
  const D3DXVECTOR3 target = *CEffect::OriginOf(effect) + D3DXVECTOR3(p->x, p->y, p->z);
  // From (0, 4, 0) toward (0, 10, 0) with w = 2 the vector becomes (0, 2, 0). Nothing here stops
  // the effect at the point.
  HeadAlong(*CEffect::MoveVectorOf(effect), target - LocalPosition(FrameOf(effect)), p->w);
}

smart_ptr<CEffectKey> CMovePointKey::Clone() { return MakeKey<CMovePointKey>(*this); }

CMoveSpeedKey::CMoveSpeedKey(IByteStream& stream) {
  CKeyRowReader row(stream);
  row.ReadU8();  // TypeInfo
  const uint8_t typeCount = row.ReadU8();
  if (typeCount == 1) {
    row.Skip(1);
    m_mode = 1;
    m_speeds = ReadKeyedTable<float>(row, 4, ReadFloat);
  } else if (typeCount == 3) {
    row.Skip(3);
    m_mode = 2;
    m_ranges = ReadKeyedTable<D3DXVECTOR3>(row, 12, ReadVector3);
  } else {
    // The rest of the row has no layout this key knows; reading on would
    // misalign every later row.
    throw vornSDK::Common::CRuntimeException(
        "MoveSpeed row with " + std::to_string(typeCount) + " value types (1 or 3 expected)", __FILE__, __LINE__);
  }
}

void CMoveSpeedKey::Apply(CEffect& effect) {
  D3DXVECTOR3& moveVector = *CEffect::MoveVectorOf(effect);
  const uint16_t frame = effect.GetFrame();
  if (m_mode == 1) {
    const float* speed = m_speeds.Find(frame);
    if (speed != nullptr) HeadAlong(moveVector, moveVector, *speed);
  } else if (m_mode == 2) {
    const D3DXVECTOR3* range = m_ranges.Find(frame);
    // A vector without length has no direction to resize, so returning here also saves a random
    // draw.
    if (range == nullptr || IsNearZeroLength(VectorLength(moveVector))) return;
    HeadAlong(moveVector, moveVector, RandomStep(range->x, range->y, range->z));
  }
}

smart_ptr<CEffectKey> CMoveSpeedKey::Clone() { return MakeKey<CMoveSpeedKey>(*this); }

CSetMoveSpeedScaleKey::CSetMoveSpeedScaleKey(IByteStream& stream) {
  CKeyRowReader row(stream);
  row.Skip(3);
  m_table = ReadKeyedTable<float>(row, 4, ReadFloat);
}

void CSetMoveSpeedScaleKey::Apply(CEffect& effect) {
  // Factors compound, so 0.5 on two listed frames leaves a quarter.
  if (const float* factor = m_table.Find(effect.GetFrame())) *CEffect::MoveVectorOf(effect) *= *factor;
}

smart_ptr<CEffectKey> CSetMoveSpeedScaleKey::Clone() { return MakeKey<CSetMoveSpeedScaleKey>(*this); }

// Timeline move keys ---------------------------------------------------------

CAddMovePointKey::CAddMovePointKey(IByteStream& stream, uint16_t frameCount) {
  CKeyRowReader row(stream);
  row.Skip(6);
  // A record at or past frameCount raises. All four components are interpolated, so w = 1 at frame
  // 0 and w = 3 at frame 4 give 2 at frame 2.
  m_timeline = ReadKeyTimeline<D3DXVECTOR4>(row, frameCount, 16, ReadVector4);
}

void CAddMovePointKey::Apply(CEffect& effect) {
  const D3DXVECTOR4* v = m_timeline->Find(effect.GetFrame());
  if (v == nullptr) return;
  // Unlike MovePoint this adds to the vector, so earlier motion is kept and the pull builds up
  // over the frames.
  const D3DXVECTOR3 d =
      *CEffect::OriginOf(effect) + D3DXVECTOR3(v->x, v->y, v->z) - LocalPosition(FrameOf(effect));
  if (IsNearZeroLength(VectorLength(d))) return;
  D3DXVECTOR3 unit;
  D3DXVec3Normalize(&unit, &d);
  *CEffect::MoveVectorOf(effect) += unit * v->w;
}

smart_ptr<CEffectKey> CAddMovePointKey::Clone() { return MakeKey<CAddMovePointKey>(*this); }

CAddMoveVectorKey::CAddMoveVectorKey(IByteStream& stream, uint16_t frameCount) {
  CKeyRowReader row(stream);
  row.Skip(5);
  m_timeline = ReadKeyTimeline<D3DXVECTOR3>(row, frameCount, 12, ReadVector3);
}

void CAddMoveVectorKey::Apply(CEffect& effect) {
  if (const D3DXVECTOR3* v = m_timeline->Find(effect.GetFrame())) *CEffect::MoveVectorOf(effect) += *v;
}

smart_ptr<CEffectKey> CAddMoveVectorKey::Clone() { return MakeKey<CAddMoveVectorKey>(*this); }

CAddLocalMoveVectorKey::CAddLocalMoveVectorKey(IByteStream& stream, uint16_t frameCount) {
  CKeyRowReader row(stream);
  row.Skip(5);
  m_timeline = ReadKeyTimeline<D3DXVECTOR3>(row, frameCount, 12, ReadVector3);
}

void CAddLocalMoveVectorKey::Apply(CEffect& effect) {
  const D3DXVECTOR3* v = m_timeline->Find(effect.GetFrame());
  if (v == nullptr) return;
  D3DXVECTOR3 local;
  // The axes are the frame's current ones, so a turning effect gets the same value in a new
  // direction.
  D3DXVec3TransformNormal(&local, v, &FrameOf(effect).localMatrix);
  *CEffect::MoveVectorOf(effect) += local;
}

smart_ptr<CEffectKey> CAddLocalMoveVectorKey::Clone() { return MakeKey<CAddLocalMoveVectorKey>(*this); }

CTranslationKey::CTranslationKey(IByteStream& stream, uint16_t frameCount) {
  CKeyRowReader row(stream);
  row.Skip(5);
  m_timeline = ReadKeyTimeline<D3DXVECTOR3>(row, frameCount, 12, ReadVector3);
}

void CTranslationKey::Apply(CEffect& effect) {
  const D3DXVECTOR3* v = m_timeline->Find(effect.GetFrame());
  if (v == nullptr) return;
  // Placing from the origin replaces the position, so nothing adds up over frames: origin (1, 0,
  // 0), value (0, 4, 0) and scale 0.5 give (1, 2, 0).
  SetLocalPosition(FrameOf(effect), *CEffect::OriginOf(effect) + *v * *CEffect::ScaleOf(effect));
}

smart_ptr<CEffectKey> CTranslationKey::Clone() { return MakeKey<CTranslationKey>(*this); }

}  // namespace vornEffect
