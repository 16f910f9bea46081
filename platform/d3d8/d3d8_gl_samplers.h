// Sampler objects, one per distinct sampler state, made on first use and kept.
#pragma once

#include <vector>

#include "d3d8_gl_state.h"

namespace platform::d3d8 {

// A texture stage's sampling as GL takes it.
struct SamplerKey {
  GLint wrapS = 0, wrapT = 0, wrapR = 0;
  DWORD borderColor = 0;
  GLint magFilter = 0, minFilter = 0;
  DWORD lodBias = 0;  // the float's bits
  bool operator==(const SamplerKey& other) const;
};

// The sampling of a stage's state for a texture of `levels` mip levels.
SamplerKey SamplerKeyOf(const std::array<DWORD, VORN_D3DTSS_COUNT>& stage, UINT levels);

class GlSamplers {
 public:
  explicit GlSamplers(GlState& state) : state_(state) {}
  ~GlSamplers() { Drop(); }
  GlSamplers(const GlSamplers&) = delete;
  GlSamplers& operator=(const GlSamplers&) = delete;

  GLuint Get(const SamplerKey& key);
  // Deletes every sampler object; they are made again as draws ask.
  void Drop();

 private:
  struct Made {
    SamplerKey key;
    GLuint name;
  };
  GlState& state_;
  std::vector<Made> made_;
  size_t lastHit_ = 0;
};

}  // namespace platform::d3d8
