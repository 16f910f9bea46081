// The key of the generated program a draw needs, packed from the device state
// into bytes, and its comparison and hash over the bytes in use.
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "d3d8_gl.h"

namespace platform::d3d8 {

// A padding byte would hold an unspecified value and could make two equal keys compare and hash
// differently.
static_assert(std::has_unique_object_representations_v<ShaderKey>, "shader keys compare as bytes");

namespace {

// Clamps instead of truncating: 0x101 becomes 0xFF, where a plain cast would give 1 and alias a
// valid value.
uint8_t Saturated(DWORD value) { return static_cast<uint8_t>(value > 0xFF ? 0xFF : value); }

// The bits of a stage argument the generated code reads.
uint8_t Argument(DWORD arg) {
  return static_cast<uint8_t>(arg & (D3DTA_SELECTMASK | D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE));
}

}  // namespace

// Counts the header and the used stages only; this relies on the stages array coming after the
// other fields that matter.
size_t ShaderKey::Size() const { return offsetof(ShaderKey, stages) + stageCount * sizeof(StageKey); }

// The stage counts are compared first, so Size() holds for both keys when memcmp runs.
bool ShaderKey::operator==(const ShaderKey& other) const {
  return stageCount == other.stageCount && std::memcmp(this, &other, Size()) == 0;
}

size_t ShaderKey::Hash() const {
  // FNV-1a over the bytes in use.
  uint64_t hash = 14695981039346656037ull;
  const auto* bytes = reinterpret_cast<const unsigned char*>(this);
  for (size_t i = 0, n = Size(); i < n; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return static_cast<size_t>(hash);
}

// State that cannot affect the generated code stays zero or takes one fixed value, so draws that
// differ only there share a program.
ShaderKey MakeShaderKey(const DeviceState& st, const FvfLayout& l, bool clipControl) {
  const auto& rs = st.rs;
  ShaderKey key;
  std::memset(static_cast<void*>(&key), 0, sizeof key);
  key.rhw = l.rhw;
  key.normal = l.normal >= 0;
  key.diffuse = l.diffuse >= 0;
  key.specular = l.specular >= 0;
  key.texCount = static_cast<uint8_t>(l.texCount);
  for (UINT i = 0; i < 8; ++i) key.texSize[i] = static_cast<uint8_t>(l.texSize[i]);
  // Pre-transformed vertices are not lit, even with lighting switched on.
  key.lighting = rs[D3DRS_LIGHTING] != 0 && !l.rhw;
  if (key.lighting) {
    key.colorVertex = rs[D3DRS_COLORVERTEX] != 0;
    key.diffuseSource = Saturated(rs[D3DRS_DIFFUSEMATERIALSOURCE]);
    key.ambientSource = Saturated(rs[D3DRS_AMBIENTMATERIALSOURCE]);
    key.specularSource = Saturated(rs[D3DRS_SPECULARMATERIALSOURCE]);
    key.emissiveSource = Saturated(rs[D3DRS_EMISSIVEMATERIALSOURCE]);
    key.localViewer = rs[D3DRS_LOCALVIEWER] != 0;
    key.normalizeNormals = rs[D3DRS_NORMALIZENORMALS] != 0;
    for (const auto& [index, light] : st.lights) {
      // Enabled lights are packed without gaps and those past the eighth are dropped. With lights
      // 0 and 3 enabled, light 3 takes slot 1, and the shader reads its uniforms at index 1.
      if (!light.enabled || key.lightCount >= 8) continue;
      key.lightTypes[key.lightCount++] = Saturated(light.light.Type);
    }
  }
  key.specularEnable = rs[D3DRS_SPECULARENABLE] != 0;
  key.fog = rs[D3DRS_FOGENABLE] != 0;
  if (key.fog) {
    key.fogTableMode = Saturated(rs[D3DRS_FOGTABLEMODE]);
    key.fogVertexMode = Saturated(rs[D3DRS_FOGVERTEXMODE]);
    key.rangeFog = rs[D3DRS_RANGEFOGENABLE] != 0;
  }
  key.flat = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT;
  key.alphaTest = rs[D3DRS_ALPHATESTENABLE] != 0;
  // With the test off the function is fixed, so a leftover compare function does not split the
  // cache into needless variants.
  key.alphaFunc = key.alphaTest ? Saturated(rs[D3DRS_ALPHAFUNC]) : static_cast<uint8_t>(D3DCMP_ALWAYS);
  key.remapDepth = !clipControl;
  for (UINT i = 0; i < 8; ++i) {
    const auto& t = st.tss[i];
    // The first disabled stage ends the cascade; stages after it stay zero and uncounted, even if
    // they are set up.
    if (t[D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
    StageKey& s = key.stages[i];
    s.colorOp = Saturated(t[D3DTSS_COLOROP]);
    s.colorArg0 = Argument(t[D3DTSS_COLORARG0]);
    s.colorArg1 = Argument(t[D3DTSS_COLORARG1]);
    s.colorArg2 = Argument(t[D3DTSS_COLORARG2]);
    s.alphaOp = Saturated(t[D3DTSS_ALPHAOP]);
    s.alphaArg0 = Argument(t[D3DTSS_ALPHAARG0]);
    s.alphaArg1 = Argument(t[D3DTSS_ALPHAARG1]);
    s.alphaArg2 = Argument(t[D3DTSS_ALPHAARG2]);
    s.resultTemp = (t[D3DTSS_RESULTARG] & D3DTA_SELECTMASK) == D3DTA_TEMP;
    const DWORD coordinates = t[D3DTSS_TEXCOORDINDEX];
    s.texCoordIndex = static_cast<uint8_t>((coordinates & 0xFFFF) > 15 ? 15 : (coordinates & 0xFFFF));
    // The generation mode sits in the high word; the vertex shader generator shifts it back before
    // comparing.
    s.texCoordGeneration = Saturated(coordinates >> 16);
    // The mask drops the projected flag, which lies above the low byte and is kept separately
    // below.
    s.transformCount = static_cast<uint8_t>(t[D3DTSS_TEXTURETRANSFORMFLAGS] & 0xFF);
    s.projected = (t[D3DTSS_TEXTURETRANSFORMFLAGS] & D3DTTFF_PROJECTED) != 0;
    Texture* texture = AsTexture(st.textures[i].Get());
    s.texture = texture && texture->gpu;
    key.stageCount = static_cast<uint8_t>(i + 1);
  }
  return key;
}

}  // namespace platform::d3d8
