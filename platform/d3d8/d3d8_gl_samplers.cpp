/*
 * Turns a texture stage's Direct3D sampling state into GL sampler objects and shares them between
 * equal states. SamplerKeyOf reduces the stage state and the mip level count to a key of GL
 * values, and Get looks that key up in a list, creating and configuring a sampler only when none
 * matches. The list and the index of the last match are shared state: Get maintains both and Drop
 * resets both after deleting the objects, so names handed out earlier must not be used after a
 * Drop.
 */
#include "d3d8_gl_samplers.h"

namespace platform::d3d8 {

namespace {

GLint AddressMode(DWORD a) {
  switch (a) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    case D3DTADDRESS_MIRRORONCE: return GL_MIRROR_CLAMP_TO_EDGE;
    // Wrap lands here, and so does a value outside the cases above, such as zero.
    default: return GL_REPEAT;
  }
}

}  // namespace

bool SamplerKey::operator==(const SamplerKey& o) const {
  return wrapS == o.wrapS && wrapT == o.wrapT && wrapR == o.wrapR && borderColor == o.borderColor &&
         magFilter == o.magFilter && minFilter == o.minFilter && lodBias == o.lodBias;
}

SamplerKey SamplerKeyOf(const std::array<DWORD, VORN_D3DTSS_COUNT>& t, UINT levels) {
  SamplerKey key;
  key.wrapS = AddressMode(t[D3DTSS_ADDRESSU]);
  key.wrapT = AddressMode(t[D3DTSS_ADDRESSV]);
  key.wrapR = AddressMode(t[D3DTSS_ADDRESSW]);
  key.borderColor = t[D3DTSS_BORDERCOLOR];
  const bool magLinear = t[D3DTSS_MAGFILTER] >= D3DTEXF_LINEAR;
  const bool minLinear = t[D3DTSS_MINFILTER] >= D3DTEXF_LINEAR;
  // A texture with at most one level gets no mipmap filter whatever the stage asks, so its key
  // equals that of a stage with mip filtering off.
  switch (levels > 1 ? t[D3DTSS_MIPFILTER] : static_cast<DWORD>(D3DTEXF_NONE)) {
    case D3DTEXF_POINT: key.minFilter = minLinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST; break;
    case D3DTEXF_NONE: key.minFilter = minLinear ? GL_LINEAR : GL_NEAREST; break;
    default: key.minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR; break;
  }
  key.magFilter = magLinear ? GL_LINEAR : GL_NEAREST;
  key.lodBias = t[D3DTSS_MIPMAPLODBIAS];
  return key;
}

GLuint GlSamplers::Get(const SamplerKey& key) {
  // Consecutive requests for one key skip the search. The size check covers the empty list, where
  // index 0 is out of range.
  if (lastHit_ < made_.size() && made_[lastHit_].key == key) return made_[lastHit_].name;
  for (size_t i = 0; i < made_.size(); ++i) {
    if (made_[i].key == key) {
      lastHit_ = i;
      return made_[i].name;
    }
  }
  BackendTally& tally = state_.Tally();
  GLuint name = 0;
  VORN_GL(tally, GenSamplers, 1, &name);
  VORN_GL(tally, SamplerParameteri, name, GL_TEXTURE_WRAP_S, key.wrapS);
  VORN_GL(tally, SamplerParameteri, name, GL_TEXTURE_WRAP_T, key.wrapT);
  VORN_GL(tally, SamplerParameteri, name, GL_TEXTURE_WRAP_R, key.wrapR);
  float border[4];
  GlColor(key.borderColor, border);
  VORN_GL(tally, SamplerParameterfv, name, GL_TEXTURE_BORDER_COLOR, border);
  VORN_GL(tally, SamplerParameteri, name, GL_TEXTURE_MAG_FILTER, key.magFilter);
  VORN_GL(tally, SamplerParameteri, name, GL_TEXTURE_MIN_FILTER, key.minFilter);
  VORN_GL(tally, SamplerParameterf, name, GL_TEXTURE_LOD_BIAS, GlFloat(key.lodBias));
  made_.push_back({key, name});
  lastHit_ = made_.size() - 1;
  return name;
}

void GlSamplers::Drop() {
  for (const Made& m : made_) state_.DeleteSampler(m.name);
  made_.clear();
  lastHit_ = 0;
}

}  // namespace platform::d3d8
