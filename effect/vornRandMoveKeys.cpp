/*
 * Sets, turns or adds to an effect's move vector with random values at the frames found in each
 * key's table. Most of the work happens in Apply, which draws anew on each active frame.
 * CAddRandMoveVectorKey instead draws when it is built or cloned, and Apply only adds the stored
 * vectors. The keys change the vector alone; moving the effect by it is left to other code. Draws
 * come from a shared generator, so reordering them changes the later random values.
 */
#include "effect/vornRandMoveKeys.h"

#include "dx/dx8_3d/vornD3D8Step.h"
#include "dx/dx8_3d/vornGeometryTolerance.h"
#include "effect/vornKeySupport.h"
#include "effect/vornRandomHelpers.h"

namespace vornEffect {

using vornSDK::Common::IByteStream;
using vornSDK::VTL::smart_ptr;

namespace {

KeyedTable<float> ReadSpeedTable(CKeyRowReader& row) {
  return ReadKeyedTable<float>(row, 4, [](CKeyRowReader& r) { return r.ReadFloat(); });
}

KeyedTable<KeyVectorRange> ReadRangeTable(CKeyRowReader& row) {
  return ReadKeyedTable<KeyVectorRange>(row, 28, ReadVectorRange);
}

}  // namespace

// ---- RandMoveVector ----------------------------------------------------------------------

CRandMoveVectorKey::CRandMoveVectorKey(IByteStream& stream, uint16_t) {
  CKeyRowReader row(stream);
  row.ReadU8();  // TypeInfo
  // The number of values per record selects the layout: 1 for a speed, 7 for a vector range. With
  // another number m_form stays 0, both tables stay empty and the key is never active.
  const uint8_t values = row.ReadU8();
  if (values == 1) {
    row.Skip(1);
    m_form = SpeedForm;
    m_speedTable = ReadSpeedTable(row);
  } else if (values == 7) {
    row.Skip(7);
    m_form = RangeForm;
    m_rangeTable = ReadRangeTable(row);
  }
}

// Asks only the table of the chosen form, matching the lookup in Apply.
bool CRandMoveVectorKey::IsActiveAt(uint16_t frame) {
  if (m_form == SpeedForm) return m_speedTable.Has(frame);
  if (m_form == RangeForm) return m_rangeTable.Has(frame);
  return false;
}

void CRandMoveVectorKey::Apply(CEffect& effect) {
  const uint16_t frame = effect.GetFrame();
  if (m_form == SpeedForm) {
    const float* speed = m_speedTable.Find(frame);
    if (speed == nullptr) return;
    D3DXVECTOR3 d;
    vornSDK::DX8::RandomDirection(&d);
    *CEffect::MoveVectorOf(effect) = D3DXVECTOR3(d.x * *speed, d.y * *speed, d.z * *speed);
  } else if (m_form == RangeForm) {
    // Both forms replace the move vector rather than add to it, so earlier pushes are lost on this
    // frame.
    if (const KeyVectorRange* range = m_rangeTable.Find(frame)) *CEffect::MoveVectorOf(effect) = DrawVector(*range);
  }
}

smart_ptr<CEffectKey> CRandMoveVectorKey::Clone() { return MakeKey<CRandMoveVectorKey>(*this); }

// ---- RandLocalMoveVector -----------------------------------------------------------------

CRandLocalMoveVectorKey::CRandLocalMoveVectorKey(IByteStream& stream, uint16_t) {
  CKeyRowReader row(stream);
  row.Skip(9);
  m_rangeTable = ReadRangeTable(row);
}

void CRandLocalMoveVectorKey::Apply(CEffect& effect) {
  const KeyVectorRange* range = m_rangeTable.Find(effect.GetFrame());
  if (range == nullptr) return;
  const D3DXVECTOR3 v = DrawVector(*range);
  // Reads the drawn vector along the frame's own axes and turns it by the local matrix.
  // Translation is ignored, but a scale in the matrix also scales the speed.
  D3DXVec3TransformNormal(CEffect::MoveVectorOf(effect), &v, &FrameOf(effect).localMatrix);
}

smart_ptr<CEffectKey> CRandLocalMoveVectorKey::Clone() { return MakeKey<CRandLocalMoveVectorKey>(*this); }

// ---- RandMoveVectorPlane -----------------------------------------------------------------

CRandMoveVectorPlaneKey::CRandMoveVectorPlaneKey(IByteStream& stream) {
  CKeyRowReader row(stream);
  row.ReadU8();  // TypeInfo
  // Here a record holds either 1 value, a fixed speed, or 3 values, a speed range; other counts
  // leave the key inactive.
  const uint8_t values = row.ReadU8();
  if (values == 1) {
    row.Skip(1);
    m_form = SpeedForm;
    m_speedTable = ReadSpeedTable(row);
  } else if (values == 3) {
    row.Skip(3);
    m_form = RangeForm;
    m_speedRangeTable = ReadKeyedTable<KeyRange>(row, 12, ReadRange);
  }
}

bool CRandMoveVectorPlaneKey::IsActiveAt(uint16_t frame) {
  if (m_form == SpeedForm) return m_speedTable.Has(frame);
  if (m_form == RangeForm) return m_speedRangeTable.Has(frame);
  return false;
}

void CRandMoveVectorPlaneKey::Apply(CEffect& effect) {
  const uint16_t frame = effect.GetFrame();
  // At most one of the two pointers is set, as m_form has a single value; further down, a null
  // speed therefore means that range is valid.
  const float* speed = m_form == SpeedForm ? m_speedTable.Find(frame) : nullptr;
  const KeyRange* range = m_form == RangeForm ? m_speedRangeTable.Find(frame) : nullptr;
  if (speed == nullptr && range == nullptr) return;
  const D3DXVECTOR3 a = *CEffect::RotationAxisOf(effect);
  D3DXVECTOR3 d;
  // A direction equal to the axis has a vanishing cross product and would give no movement, so it
  // is drawn again.
  do {
    vornSDK::DX8::RandomDirection(&d);
  } while (vornSDK::DX8::Matches(d, a));
  D3DXVECTOR3 c;
  // The result is perpendicular to the axis. Its length is the sine of the angle between the two
  // vectors times their lengths: for unit vectors 30 degrees apart and s = 10, the speed is 5.
  D3DXVec3Cross(&c, &a, &d);
  const float s = speed != nullptr ? *speed : RandomInRange(range->a, range->b, range->step);
  *CEffect::MoveVectorOf(effect) = D3DXVECTOR3(c.x * s, c.y * s, c.z * s);
}

smart_ptr<CEffectKey> CRandMoveVectorPlaneKey::Clone() { return MakeKey<CRandMoveVectorPlaneKey>(*this); }

// ---- AddRandMoveVector -------------------------------------------------------------------

CAddRandMoveVectorKey::CAddRandMoveVectorKey(IByteStream& stream, uint16_t frameCount) : m_frameCount(frameCount) {
  CKeyRowReader row(stream);
  row.Skip(12);
  // Two vectors and four floats make up the 40 bytes of a record, and must be read in this order.
  m_rowTable = ReadKeyedTable<KeyPushRange>(row, 40, [](CKeyRowReader& r) {
    KeyPushRange p;
    p.dirMin = r.ReadVector3();
    p.dirMax = r.ReadVector3();
    p.dirStep = r.ReadFloat();
    p.lenMin = r.ReadFloat();
    p.lenMax = r.ReadFloat();
    p.lenStep = r.ReadFloat();
    return p;
  });
  Fill();
}

// Used by Clone: takes over the rows already read but draws its own vectors.
CAddRandMoveVectorKey::CAddRandMoveVectorKey(uint16_t frameCount, const KeyedTable<KeyPushRange>& rows)
    : m_frameCount(frameCount), m_rowTable(rows) {
  Fill();
}

// Expands the rows into one vector per frame. A row draws a push that is held until the next row,
// and a row whose two steps are both about zero ends it. With 10 frames, a drawing row at 2 and an
// ending row at 6, frames 2 to 5 share one vector and 6 to 9 have none. Rows at or past
// m_frameCount are not reached.
void CAddRandMoveVectorKey::Fill() {
  const float e = vornSDK::DX8::GeometryTolerance;
  bool active = false;
  D3DXVECTOR3 v(0.0f, 0.0f, 0.0f);
  for (uint32_t f = 0; f < m_frameCount; ++f) {
    const uint16_t frame = static_cast<uint16_t>(f);
    if (const KeyPushRange* p = m_rowTable.Find(frame)) {
      if (p->dirStep >= -e && p->dirStep <= e && p->lenStep >= -e && p->lenStep <= e) {
        active = false;
        continue;
      }
      D3DXVECTOR3 u;
      RandomVectorInRange(u, p->dirMin, p->dirMax, p->dirStep);
      // The bounds give only a direction, and the length is drawn separately: (3,0,4) with length
      // 10 becomes (6,0,8).
      D3DXVec3Normalize(&u, &u);
      const float length = RandomInRange(p->lenMin, p->lenMax, p->lenStep);
      v = D3DXVECTOR3(u.x * length, u.y * length, u.z * length);
      m_vectorByFrame[frame] = v;
      active = true;
    } else if (active) {
      m_vectorByFrame[frame] = v;
    }
  }
}

// Adds on each covered frame, so a push held for four frames contributes four times its vector
// unless another key resets it.
void CAddRandMoveVectorKey::Apply(CEffect& effect) {
  auto it = m_vectorByFrame.find(effect.GetFrame());
  if (it != m_vectorByFrame.end()) *CEffect::MoveVectorOf(effect) += it->second;
}

smart_ptr<CEffectKey> CAddRandMoveVectorKey::Clone() {
  return smart_ptr<CEffectKey>(new CAddRandMoveVectorKey(m_frameCount, m_rowTable));
}

// ---- RandGroundCollisionMoveVector -------------------------------------------------------

CRandGroundCollisionMoveVectorKey::CRandGroundCollisionMoveVectorKey(IByteStream& stream) {
  CKeyRowReader row(stream);
  row.Skip(4);
  m_spreadTable = ReadKeyedTable<Spread>(row, 8, [](CKeyRowReader& r) {
    Spread s;
    s.spread = r.ReadFloat();
    s.step = r.ReadFloat();
    return s;
  });
}

void CRandGroundCollisionMoveVectorKey::Apply(CEffect& effect) {
  const Spread* s = m_spreadTable.Find(effect.GetFrame());
  if (s == nullptr) return;
  // The spread is the full angle, centred on the current direction: a spread of 90 with step 15
  // picks one of -45, -30, and so on up to 45 degrees.
  const float half = s->spread * 0.5f;
  const float angle = RandomInRange(-half, half, s->step) * kDegreesToRadians;
  D3DXMATRIX turn;
  D3DXMatrixRotationY(&turn, angle);
  D3DXVECTOR3* move = CEffect::MoveVectorOf(effect);
  // Works from a copy, as the result goes back into the same vector. Turning about Y keeps the
  // vertical part and the length.
  const D3DXVECTOR3 v = *move;
  D3DXVec3TransformNormal(move, &v, &turn);
}

smart_ptr<CEffectKey> CRandGroundCollisionMoveVectorKey::Clone() {
  return MakeKey<CRandGroundCollisionMoveVectorKey>(*this);
}

}  // namespace vornEffect
