/*
 * Rebuilds the three axes of an effect's frame from loaded or randomly drawn values, leaving its
 * translation alone. The scale keys reset the axes to unit length and then multiply lengths back
 * in, while the matrix and orientation keys replace the axes outright. Either way the effect's
 * scale is applied afresh and does not build up from frame to frame. Code that writes localMatrix
 * directly calls SetDirty afterwards.
 */
#include "effect/vornScaleKeys.h"

#include "dx/dx8_3d/vornD3D8Step.h"
#include "effect/vornKeySupport.h"

namespace vornEffect {

using vornSDK::Common::IByteStream;
using vornSDK::DX8::CFrame;
using vornSDK::VTL::smart_ptr;

namespace {

// Resetting the lengths first is what keeps scaling absolute: a factor of 2 applied on three
// frames running would otherwise grow the axes eightfold. The fourth column and the position row
// are left as they are.
void NormaliseAxes(CFrame& frame) {
  D3DXMATRIX m = frame.localMatrix;
  for (int row = 0; row < 3; ++row) {
    D3DXVECTOR3 axis(m.m[row][0], m.m[row][1], m.m[row][2]);
    D3DXVec3Normalize(&axis, &axis);
    m.m[row][0] = axis.x;
    m.m[row][1] = axis.y;
    m.m[row][2] = axis.z;
  }
  frame.localMatrix = m;
  frame.SetDirty();
}

// The curve value and the effect's scale multiply per axis, so (1, 2, 1) at scale 3 gives axis
// lengths 3, 6, 3 on a normalised frame.
void ScaleAxes(CFrame& frame, const D3DXVECTOR3& v, float scale) {
  D3DXMATRIX s;
  D3DXMatrixScaling(&s, v.x * scale, v.y * scale, v.z * scale);
  frame.MultiplyMatrix(s, true);
}

}  // namespace

CScaleKey::CScaleKey(IByteStream& stream, uint16_t frameCount) {
  CKeyRowReader row(stream);
  row.Skip(5);
  m_track = ReadFrameTrack<D3DXVECTOR3>(row, frameCount, 12, [](CKeyRowReader& r) { return r.ReadVector3(); });
}

void CScaleKey::Apply(CEffect& effect) {
  CFrame& frame = FrameOf(effect);
  NormaliseAxes(frame);
  if (const D3DXVECTOR3* v = m_track->Find(effect.GetFrame())) ScaleAxes(frame, *v, *CEffect::ScaleOf(effect));
}

smart_ptr<CEffectKey> CScaleKey::Clone() { return MakeKey<CScaleKey>(*this); }

CRandScaleKey::CRandScaleKey(IByteStream& stream, uint16_t frameCount) : m_track(frameCount) {
  CKeyRowReader row(stream);
  row.Skip(9);
  m_ranges = ReadKeyedTable<KeyVectorRange>(row, 28, ReadVectorRange);
  Fill();
}

CRandScaleKey::CRandScaleKey(const KeyedTable<KeyVectorRange>& ranges, uint16_t frameCount)
    : m_ranges(ranges), m_track(frameCount) {
  Fill();
}

void CRandScaleKey::Fill() {
  for (const auto& [frame, range] : m_ranges.Records()) m_track.Set(frame, DrawVector(range));
  m_track.Interpolate();
}

void CRandScaleKey::Apply(CEffect& effect) {
  const D3DXVECTOR3* v = m_track.Find(effect.GetFrame());
  if (v == nullptr) return;
  CFrame& frame = FrameOf(effect);
  NormaliseAxes(frame);
  ScaleAxes(frame, *v, *CEffect::ScaleOf(effect));
}

// A plain copy would carry over the track already drawn, giving the clone the same random sizes.
// Building from the ranges runs Fill again.
smart_ptr<CEffectKey> CRandScaleKey::Clone() {
  return smart_ptr<CEffectKey>(new CRandScaleKey(m_ranges, m_track.GetFrameCount()));
}

CRandMatrixKey::CRandMatrixKey(IByteStream& stream) {
  CKeyRowReader row(stream);
  row.Skip(3);
  m_table = ReadFlagTable(row);
}

void CRandMatrixKey::Apply(CEffect& effect) {
  if (!m_table.Has(effect.GetFrame())) return;
  CFrame& frame = FrameOf(effect);
  const float scale = *CEffect::ScaleOf(effect);
  D3DXMATRIX m;
  vornSDK::DX8::RandomOrientation(&m, nullptr, nullptr, nullptr);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 4; ++col) m.m[row][col] *= scale;
  }
  // The random matrix replaces the whole local matrix, so the present position has to be copied
  // into it before the assignment.
  m._41 = frame.localMatrix._41;
  m._42 = frame.localMatrix._42;
  m._43 = frame.localMatrix._43;
  m._44 = 1.0f;
  frame.localMatrix = m;
  frame.SetDirty();
}

smart_ptr<CEffectKey> CRandMatrixKey::Clone() { return MakeKey<CRandMatrixKey>(*this); }

CSetOrientationKey::CSetOrientationKey(IByteStream& stream) {
  CKeyRowReader row(stream);
  row.Skip(8);
  m_table = ReadKeyedTable<Pair>(row, 24, [](CKeyRowReader& r) {
    Pair p;
    p.forward = r.ReadVector3();
    p.up = r.ReadVector3();
    return p;
  });
}

void CSetOrientationKey::Apply(CEffect& effect) {
  const Pair* p = m_table.Find(effect.GetFrame());
  if (p == nullptr) return;
  CFrame& frame = FrameOf(effect);
  const float s = *CEffect::ScaleOf(effect);
  D3DXVECTOR3 c, d;
  // The first cross product gives the side axis, the second an up axis square to forward, so a
  // tilted up vector is corrected. Forward (0, 0, 1) and up (0, 1, 1) give side (1, 0, 0) and up
  // (0, 1, 0). Nothing is normalised here: the axes have length s only if the two vectors are of
  // unit length and perpendicular.
  D3DXVec3Cross(&c, &p->up, &p->forward);
  D3DXVec3Cross(&d, &p->forward, &c);
  const D3DXVECTOR3& a = p->forward;
  D3DXMATRIX m(c.x * s, c.y * s, c.z * s, 0.0f, d.x * s, d.y * s, d.z * s, 0.0f, a.x * s, a.y * s, a.z * s, 0.0f,
               frame.localMatrix._41, frame.localMatrix._42, frame.localMatrix._43, 1.0f);
  frame.localMatrix = m;
  frame.SetDirty();
}

smart_ptr<CEffectKey> CSetOrientationKey::Clone() { return MakeKey<CSetOrientationKey>(*this); }

}  // namespace vornEffect
