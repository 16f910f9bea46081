/*
 * Loads rotation settings from a byte stream and applies them to a running effect's frame. The
 * keys meet in state held by the effect: angle and axis keys write its rotation angle and axis on
 * the frames their tables name, and the two turning keys build a matrix from that pair whenever
 * they are applied. A written value therefore stays in force for later turns until it is
 * overwritten. An axis or angle key applied after a turning key in the same frame affects only the
 * next turn.
 */
#include "effect/vornRotationKeys.h"

#include "dx/dx8_3d/vornD3D8Step.h"
#include "effect/vornKeySupport.h"
#include "effect/vornRandomHelpers.h"

namespace vornEffect {

using vornSDK::Common::IByteStream;
using vornSDK::DX8::CFrame;
using vornSDK::VTL::smart_ptr;

KeyRange ReadRange(CKeyRowReader& row) {
  KeyRange r;
  r.a = row.ReadFloat();
  r.b = row.ReadFloat();
  r.step = row.ReadFloat();
  return r;
}

KeyVectorRange ReadVectorRange(CKeyRowReader& row) {
  KeyVectorRange r;
  r.a = row.ReadVector3();
  r.b = row.ReadVector3();
  r.step = row.ReadFloat();
  return r;
}

// Three separate statements fix the order of the draws; passing the calls as constructor arguments
// would leave their order unspecified and could give other vectors from the same random sequence.
D3DXVECTOR3 DrawVector(const KeyVectorRange& range) {
  D3DXVECTOR3 v;
  v.x = RandomInRange(range.a.x, range.b.x, range.step);
  v.y = RandomInRange(range.a.y, range.b.y, range.step);
  v.z = RandomInRange(range.a.z, range.b.z, range.step);
  return v;
}

// A drawn (3, 0, 4) comes back as (0.6, 0, 0.8). A draw of zero length has no direction and stays
// zero, so callers test the result before using it as an axis.
D3DXVECTOR3 DrawVectorXFirst(const KeyVectorRange& range) {
  D3DXVECTOR3 v = DrawVector(range);
  D3DXVec3Normalize(&v, &v);
  return v;
}

namespace {

KeyedTable<D3DXVECTOR3> ReadVectorTable(CKeyRowReader& row) {
  return ReadKeyedTable<D3DXVECTOR3>(row, 12, [](CKeyRowReader& r) { return r.ReadVector3(); });
}

KeyedTable<KeyVectorRange> ReadVectorRangeTable(CKeyRowReader& row) {
  return ReadKeyedTable<KeyVectorRange>(row, 28, ReadVectorRange);
}

}  // namespace

// ---- turning keys ------------------------------------------------------------------------

CRotationKey::CRotationKey(IByteStream& stream) {
  // A one-value header and its (empty) entry count.
  CKeyRowReader(stream).Skip(5);
}

void CRotationKey::Apply(CEffect& effect) {
  CFrame& frame = FrameOf(effect);
  const D3DXVECTOR3 centre = *CEffect::OriginOf(effect);
  const D3DXMATRIX turn = TurnMatrix(*CEffect::RotationAxisOf(effect), *CEffect::RotationAngleOf(effect));
  // The turn works about the parent's origin, so the position is first made relative to the centre
  // and shifted back afterwards. With centre (10, 0, 0), position (12, 0, 0) and a half turn about
  // y, the offset (2, 0, 0) becomes (-2, 0, 0) and the frame ends at (8, 0, 0).
  SetLocalPosition(frame, LocalPosition(frame) - centre);
  frame.MultiplyMatrix(turn, false);
  SetLocalPosition(frame, LocalPosition(frame) + centre);
}

smart_ptr<CEffectKey> CRotationKey::Clone() { return smart_ptr<CEffectKey>(new CRotationKey()); }

CRotationDirectionKey::CRotationDirectionKey(IByteStream& stream) { CKeyRowReader(stream).Skip(5); }

void CRotationDirectionKey::Apply(CEffect& effect) {
  CFrame& frame = FrameOf(effect);
  const D3DXMATRIX turn = TurnMatrix(*CEffect::RotationAxisOf(effect), *CEffect::RotationAngleOf(effect));
  const D3DXVECTOR3 position = LocalPosition(frame);
  // The position is taken out before the turn and put back after it, so that only the axes turn.
  SetLocalPosition(frame, D3DXVECTOR3(0.0f, 0.0f, 0.0f));
  frame.MultiplyMatrix(turn, false);
  SetLocalPosition(frame, position);
}

smart_ptr<CEffectKey> CRotationDirectionKey::Clone() { return smart_ptr<CEffectKey>(new CRotationDirectionKey()); }

// ---- angle keys --------------------------------------------------------------------------

CSetRotationAngleKey::CSetRotationAngleKey(IByteStream& stream, uint16_t frameCount) {
  CKeyRowReader row(stream);
  row.Skip(3);
  // Degrees become radians once, at load, so 90 is stored as about 1.5708 and Apply copies the
  // value unchanged.
  m_track = ReadFrameTrack<float>(row, frameCount, 4,
                                  [](CKeyRowReader& r) { return r.ReadFloat() * kDegreesToRadians; });
}

void CSetRotationAngleKey::Apply(CEffect& effect) {
  if (const float* angle = m_track->Find(effect.GetFrame())) *CEffect::RotationAngleOf(effect) = *angle;
}

smart_ptr<CEffectKey> CSetRotationAngleKey::Clone() { return MakeKey<CSetRotationAngleKey>(*this); }

CRandRotationAngleKey::CRandRotationAngleKey(IByteStream& stream, uint16_t) {
  CKeyRowReader row(stream);
  row.Skip(5);
  m_table = ReadKeyedTable<KeyRange>(row, 12, ReadRange);
}

void CRandRotationAngleKey::Apply(CEffect& effect) {
  // The draw is made in degrees and converted afterwards, because the step has the same unit as
  // the bounds. A frame without an entry keeps the earlier angle.
  if (const KeyRange* range = m_table.Find(effect.GetFrame())) {
    *CEffect::RotationAngleOf(effect) = RandomInRange(range->a, range->b, range->step) * kDegreesToRadians;
  }
}

smart_ptr<CEffectKey> CRandRotationAngleKey::Clone() { return MakeKey<CRandRotationAngleKey>(*this); }

// ---- axis keys ---------------------------------------------------------------------------

CSetRotationAxisKey::CSetRotationAxisKey(IByteStream& stream) {
  CKeyRowReader row(stream);
  row.Skip(5);
  m_table = ReadVectorTable(row);
}

void CSetRotationAxisKey::Apply(CEffect& effect) {
  if (const D3DXVECTOR3* axis = m_table.Find(effect.GetFrame())) *CEffect::RotationAxisOf(effect) = *axis;
}

smart_ptr<CEffectKey> CSetRotationAxisKey::Clone() { return MakeKey<CSetRotationAxisKey>(*this); }

CSetLocalRotationAxisKey::CSetLocalRotationAxisKey(IByteStream& stream) {
  CKeyRowReader row(stream);
  row.Skip(5);
  m_table = ReadVectorTable(row);
}

void CSetLocalRotationAxisKey::Apply(CEffect& effect) {
  const D3DXVECTOR3* axis = m_table.Find(effect.GetFrame());
  if (axis == nullptr) return;
  D3DXVECTOR3 v;
  // Transforming as a normal leaves out the frame's translation, since an axis is a direction. The
  // frame's scale still stretches the result, which the normalising then removes.
  D3DXVec3TransformNormal(&v, axis, &FrameOf(effect).localMatrix);
  D3DXVec3Normalize(CEffect::RotationAxisOf(effect), &v);
}

smart_ptr<CEffectKey> CSetLocalRotationAxisKey::Clone() { return MakeKey<CSetLocalRotationAxisKey>(*this); }

CSetRotationAxisFromAxisKey::CSetRotationAxisFromAxisKey(IByteStream& stream, uint32_t row) : m_row(row) {
  CKeyRowReader reader(stream);
  reader.Skip(3);
  m_table = ReadFlagTable(reader);
}

void CSetRotationAxisFromAxisKey::Apply(CEffect& effect) {
  if (!m_table.Has(effect.GetFrame())) return;
  const D3DXMATRIX& m = FrameOf(effect).localMatrix;
  // In Direct3D's row-vector layout, rows 0 to 2 of the local matrix are the frame's axes in the
  // parent's space, so m_row must stay in that range; row 3 holds the position.
  const D3DXVECTOR3 axis(m.m[m_row][0], m.m[m_row][1], m.m[m_row][2]);
  D3DXVec3Normalize(CEffect::RotationAxisOf(effect), &axis);
}

smart_ptr<CEffectKey> CSetRotationAxisFromXKey::Clone() { return MakeKey<CSetRotationAxisFromXKey>(*this); }
smart_ptr<CEffectKey> CSetRotationAxisFromYKey::Clone() { return MakeKey<CSetRotationAxisFromYKey>(*this); }
smart_ptr<CEffectKey> CSetRotationAxisFromZKey::Clone() { return MakeKey<CSetRotationAxisFromZKey>(*this); }

CRandRotationAxisKey::CRandRotationAxisKey(IByteStream& stream) {
  CKeyRowReader row(stream);
  row.ReadU8();  // TypeInfo
  // The value count picks the form. It is followed by one type byte per value, hence the skip of 1
  // or 7 before the table; a count other than 1 is read as the seven-value form.
  const uint8_t values = row.ReadU8();
  if (values == 1) {
    row.Skip(1);
    m_form = FlagForm;
    m_flags = ReadFlagTable(row);
  } else {
    row.Skip(7);
    m_form = RangeForm;
    m_ranges = ReadVectorRangeTable(row);
  }
}

bool CRandRotationAxisKey::IsActiveAt(uint16_t frame) {
  if (m_form == FlagForm) return m_flags.Has(frame);
  if (m_form == RangeForm) return m_ranges.Has(frame);
  return false;
}

void CRandRotationAxisKey::Apply(CEffect& effect) {
  const uint16_t frame = effect.GetFrame();
  if (m_form == FlagForm) {
    if (m_flags.Has(frame)) vornSDK::DX8::RandomDirection(CEffect::RotationAxisOf(effect));
    return;
  }
  const KeyVectorRange* range = m_ranges.Find(frame);
  if (range == nullptr) return;
  const D3DXVECTOR3 v = DrawVectorXFirst(*range);
  // A draw too close to zero gives no usable direction, so the previous axis is kept.
  if (!IsWithinToleranceOfZero(v)) *CEffect::RotationAxisOf(effect) = v;
}

smart_ptr<CEffectKey> CRandRotationAxisKey::Clone() { return MakeKey<CRandRotationAxisKey>(*this); }

CRandLocalRotationAxisKey::CRandLocalRotationAxisKey(IByteStream& stream) {
  CKeyRowReader row(stream);
  row.Skip(9);
  m_table = ReadVectorRangeTable(row);
}

void CRandLocalRotationAxisKey::Apply(CEffect& effect) {
  const KeyVectorRange* range = m_table.Find(effect.GetFrame());
  if (range == nullptr) return;
  const D3DXVECTOR3 v = DrawVectorXFirst(*range);
  if (IsWithinToleranceOfZero(v)) return;
  D3DXVec3TransformNormal(CEffect::RotationAxisOf(effect), &v, &FrameOf(effect).localMatrix);
}

smart_ptr<CEffectKey> CRandLocalRotationAxisKey::Clone() { return MakeKey<CRandLocalRotationAxisKey>(*this); }

}  // namespace vornEffect
