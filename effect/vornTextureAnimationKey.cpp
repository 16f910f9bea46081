/*
 * Each frame Apply reads the effect's frame number and, by the form the constructor read, either
 * turns a page or scrolls the mesh. Paging recomputes the coordinates from the effect's base
 * vertices and keeps its page counter in the effect; scrolling adds to what the mesh already
 * holds, so its result depends on every earlier call.
 */
#include "effect/vornTextureAnimationKey.h"

#include "effect/vornKeySupport.h"

namespace vornEffect {

using vornSDK::DX8::CMesh8;
using vornSDK::VTL::smart_ptr;

CTextureAnimationKey::CTextureAnimationKey(vornSDK::Common::IByteStream& stream, uint16_t frameCount) {
  CKeyRowReader row(stream);
  row.ReadU8();  // TypeInfo
  const uint8_t values = row.ReadU8();
  // Any value other than 1 or 2 leaves m_form at 0, and such a key is never active and does
  // nothing.
  if (values == 1) {
    row.Skip(1);
    row.ReadKeyCount(2);  // exactly one entry is read
    row.ReadU16();        // its frame
    m_period = row.ReadU16();
    // IsActiveAt and Apply take the frame modulo this period, so 0 must not get past here.
    if (m_period == 0) {
      VORN_THROW(vornSDK::Common::CRuntimeException, "TextureAnimation: a page period of 0 frames");
    }
    m_form = PageForm;
  } else if (values == 2) {
    row.Skip(2);
    m_tu.reset(new CFrameTrack<float>(frameCount));
    m_tv.reset(new CFrameTrack<float>(frameCount));
    const uint16_t count = row.ReadKeyCount(8);
    for (uint16_t i = 0; i < count; ++i) {
      const uint16_t frame = row.ReadU16();
      const float tu = row.ReadFloat();
      const float tv = row.ReadFloat();
      m_tu->Set(frame, tu);
      m_tv->Set(frame, tv);
    }
    m_tu->Interpolate();
    m_tv->Interpolate();
    m_form = ScrollForm;
  }
}

bool CTextureAnimationKey::IsActiveAt(uint16_t frame) {
  if (m_form == PageForm) return frame % m_period == 0;
  if (m_form == ScrollForm) return m_tu->Find(frame) != nullptr;
  return false;
}

void CTextureAnimationKey::Apply(CEffect& effect) {
  const uint16_t frame = effect.GetFrame();
  if (m_form == PageForm) {
    if (frame % m_period == 0) TurnPage(effect);
  } else if (m_form == ScrollForm) {
    const float* du = m_tu->Find(frame);
    // Both tracks were set at the same frames, so a hit in m_tu also vouches for m_tv.
    if (du != nullptr) Scroll(effect, *du, *m_tv->Find(frame));
  }
}

void CTextureAnimationKey::TurnPage(CEffect& effect) {
  uint16_t& page = *CEffect::CellOf(effect);
  const EffectVertex* base = CEffect::VerticesOf(effect);
  if (*CEffect::CellValueOf(effect) == QuarterLayout && base != nullptr) {
    CMesh8& mesh = MeshOf(effect);
    const uint16_t count = mesh.GetVertexCount();
    auto* vertices = reinterpret_cast<EffectVertex*>(mesh.GetVertices(0));
    // Pages run left to right, then down: page 3 gives du 0.5 and dv 0.5.
    const float du = static_cast<float>(page % 2) * 0.5f;
    const float dv = static_cast<float>(page / 2) * 0.5f;
    for (uint16_t i = 0; i < count; ++i) {
      vertices[i].u = base[i].u + du;
      vertices[i].v = base[i].v + dv;
    }
  }
  // The counter advances even when no vertices were moved.
  ++page;
  if (page >= *CEffect::CellCountOf(effect)) page = 0;
}

void CTextureAnimationKey::Scroll(CEffect& effect, float du, float dv) {
  CMesh8& mesh = MeshOf(effect);
  const uint16_t count = mesh.GetVertexCount();
  if (count == 0) return;
  auto* vertices = reinterpret_cast<EffectVertex*>(mesh.GetVertices(0));
  float shiftU = 0.0f;
  float shiftV = 0.0f;
  // Vertex 0 decides for the whole mesh, so the vertices keep their distances. A u of 10000.5
  // drops to 0.5 before du is added.
  if (vertices[0].u > ScrollBound) shiftU = -ScrollBound;
  if (vertices[0].u + shiftU < -ScrollBound) shiftU += ScrollBound;
  if (vertices[0].v > ScrollBound) shiftV = -ScrollBound;
  if (vertices[0].v + shiftV < -ScrollBound) shiftV += ScrollBound;
  for (uint16_t i = 0; i < count; ++i) {
    if (shiftU != 0.0f) vertices[i].u += shiftU;
    if (shiftV != 0.0f) vertices[i].v += shiftV;
    vertices[i].u += du;
    vertices[i].v += dv;
  }
}

smart_ptr<CEffectKey> CTextureAnimationKey::Clone() { return MakeKey<CTextureAnimationKey>(*this); }

}  // namespace vornEffect
