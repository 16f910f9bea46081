/*
 * Changes how an effect's mesh is drawn and which frame the effect or mesh is at, from records
 * read out of key rows. Render mode, draw order, emissive colour and draw pass go to the mesh and
 * cover all its subsets. Except for CStepAnimationKey, Apply does nothing on a frame without a
 * record, so a setting lasts until something else changes it.
 */
#include "effect/vornRendererKeys.h"

#include "dx/dx8_3d/vornDrawPass.h"
#include "effect/vornKeySupport.h"

namespace vornEffect {

using vornSDK::Common::IByteStream;
using vornSDK::DX8::AllSubsets;
using vornSDK::DX8::CDrawPass;
using vornSDK::DX8::CMesh8;
using vornSDK::VTL::smart_ptr;

namespace {

// Draw order that sorts a subset last within its render mode.
constexpr uint16_t kLastDrawOrder = 65535;

// Shared by the keys whose records pair a frame with one 16-bit value, which takes 2 bytes.
KeyedTable<uint16_t> ReadU16Records(IByteStream& stream) {
  CKeyRowReader row(stream);
  row.Skip(3);
  return ReadKeyedTable<uint16_t>(row, 2, [](CKeyRowReader& r) { return r.ReadU16(); });
}

}  // namespace

// Accepts the multiples of ten from 0 to 100 and uses a tenth of the code as table index: 30 picks
// entry 3, which is 1300. Codes such as 35 or 110 return false and leave id unwritten.
bool RenderModeOfRendererCode(uint32_t code, uint16_t& id) {
  static constexpr uint16_t kIds[] = {0, 1100, 1200, 1300, 2000, 2100, 2200, 2300, 3000, 4000, 4100};
  if (code % 10 != 0 || code / 10 >= sizeof(kIds) / sizeof(kIds[0])) return false;
  id = kIds[code / 10];
  return true;
}

CRendererKey::CRendererKey(IByteStream& stream) {
  CKeyRowReader row(stream);
  row.Skip(3);
  const uint16_t count = row.ReadKeyCount(4);
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t frame = row.ReadU16();
    uint16_t id;
    // A record with an unknown code is dropped. Its code is still consumed by the call, so the
    // following record is read from its start.
    if (RenderModeOfRendererCode(row.ReadU32(), id)) m_records.Insert(frame, id);
  }
}

void CRendererKey::Apply(CEffect& effect) {
  const uint32_t* id = m_records.Find(effect.GetFrame());
  if (id == nullptr) return;
  CMesh8& mesh = MeshOf(effect);
  // The narrowing loses nothing, because only 16-bit ids were inserted. Setting the mode also
  // resets the draw order, so a CSetRenderingOrderKey for the same frame has to be applied after
  // this key to take effect.
  mesh.SetRenderMode(static_cast<uint16_t>(*id), AllSubsets);
  mesh.SetSubsetTag(kLastDrawOrder, AllSubsets);
}

smart_ptr<CEffectKey> CRendererKey::Clone() { return MakeKey<CRendererKey>(*this); }

CSetRenderingOrderKey::CSetRenderingOrderKey(IByteStream& stream) : m_records(ReadU16Records(stream)) {}

void CSetRenderingOrderKey::Apply(CEffect& effect) {
  if (const uint16_t* order = m_records.Find(effect.GetFrame())) MeshOf(effect).SetSubsetTag(*order, AllSubsets);
}

smart_ptr<CEffectKey> CSetRenderingOrderKey::Clone() { return MakeKey<CSetRenderingOrderKey>(*this); }

CEmissiveKey::CEmissiveKey(IByteStream& stream, uint16_t frameCount) {
  CKeyRowReader row(stream);
  row.Skip(6);
  m_timeline = ReadKeyTimeline<D3DXVECTOR4>(row, frameCount, 16, [](CKeyRowReader& r) { return r.ReadVector4(); });
}

void CEmissiveKey::Apply(CEffect& effect) {
  // Passes the vector's x, y, z and w on unchanged, without the clamping to bytes that the polygon
  // colour key does.
  if (const D3DXVECTOR4* c = m_timeline->Find(effect.GetFrame())) {
    MeshOf(effect).SetEmissive(c->x, c->y, c->z, c->w, AllSubsets);
  }
}

smart_ptr<CEffectKey> CEmissiveKey::Clone() { return MakeKey<CEmissiveKey>(*this); }

CSetVertexShaderKey::CSetVertexShaderKey(IByteStream& stream) : m_records(ReadU16Records(stream)) {
  // Checking the codes while loading lets Apply treat everything above 4 as 5 to 7 without a test
  // of its own.
  for (const auto& [frame, code] : m_records.Records()) {
    if (code < 1 || code > 7) {
      VORN_THROW(vornSDK::Common::CRuntimeException,
                 "SetVertexShader: shading code " + std::to_string(code) + " at frame " + std::to_string(frame) +
                     " is not 1 to 7");
    }
  }
}

void CSetVertexShaderKey::Apply(CEffect& effect) {
  const uint16_t* code = m_records.Find(effect.GetFrame());
  if (code == nullptr) return;
  CMesh8& mesh = MeshOf(effect);
  const auto& poses = mesh.GetMeshData().poses;
  // A mesh without pose data counts as having one pose; only several poses need a pass that blends
  // between them.
  const bool onePose = !poses || poses->GetPoseCount() == 1;
  // Code 1 selects a copy pass, 2 to 4 an emissive pass and 5 to 7 a modulate pass, each in a
  // plain or a morph version. Code 3 on a mesh with two poses gives CEmissiveMorphPass. The casts
  // give both branches of each conditional the base pointer type, and the smart_ptr at the end
  // takes ownership.
  CDrawPass* pass;
  if (*code == 1) {
    pass = onePose ? static_cast<CDrawPass*>(new vornSDK::DX8::CCopyPass)
                   : new vornSDK::DX8::CCopyMorphPass(vornSDK::DX8::CMeshPartPass::PositionsOnly);
  } else if (*code <= 4) {
    pass = onePose ? static_cast<CDrawPass*>(new vornSDK::DX8::CEmissivePass)
                   : new vornSDK::DX8::CEmissiveMorphPass(vornSDK::DX8::CMeshPartPass::PositionsOnly);
  } else {
    pass = onePose ? static_cast<CDrawPass*>(new vornSDK::DX8::CModulatePass)
                   : new vornSDK::DX8::CModulateMorphPass(vornSDK::DX8::CMeshPartPass::PositionsOnly |
                                                          vornSDK::DX8::CMeshPartPass::BlendColours |
                                                          vornSDK::DX8::CMeshPartPass::BlendTexture);
  }
  // The mesh marks every subset for refilling with the new pass.
  mesh.SetDrawPass(smart_ptr<CDrawPass>(pass));
}

smart_ptr<CEffectKey> CSetVertexShaderKey::Clone() { return MakeKey<CSetVertexShaderKey>(*this); }

CSetAnimationTimeKey::CSetAnimationTimeKey(IByteStream& stream) : m_records(ReadU16Records(stream)) {}

// Overwrites the effect's own current frame with the recorded one, which lets a row jump forward
// or back; the mesh's animation is not touched here.
void CSetAnimationTimeKey::Apply(CEffect& effect) {
  if (const uint16_t* frame = m_records.Find(effect.GetFrame())) *CEffect::CurrentFrameOf(effect) = *frame;
}

smart_ptr<CEffectKey> CSetAnimationTimeKey::Clone() { return MakeKey<CSetAnimationTimeKey>(*this); }

CStepAnimationKey::CStepAnimationKey(IByteStream& stream) {
  CKeyRowReader row(stream);
  row.Skip(3);
  // The row holds one record; every record is read so that the next row is
  // read from its start, and the first one's flag counts.
  const uint16_t count = row.ReadKeyCount(1);
  for (uint16_t i = 0; i < count; ++i) {
    row.ReadU16();
    // With a count of 0 the loop is skipped and m_loop keeps its initial value.
    const bool loop = row.ReadU8() != 0;
    if (i == 0) m_loop = loop;
  }
}

// Does not look at the effect's frame: each call advances the mesh's animation by one step, so the
// pace depends on how often the key is applied.
void CStepAnimationKey::Apply(CEffect& effect) { MeshOf(effect).NextFrame(m_loop); }

smart_ptr<CEffectKey> CStepAnimationKey::Clone() { return MakeKey<CStepAnimationKey>(*this); }

}  // namespace vornEffect
