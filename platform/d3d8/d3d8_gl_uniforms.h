// The uniform values of the generated programs, worked out from the device
// state only where their sources changed (the world-view matrix and its
// inverse when a transform changed, the lights in view space when a light or
// the view did), each with a serial that changes with its value. A program is
// sent only the values whose serial it has not seen.
#pragma once

#include <array>

#include "d3d8_gl.h"

namespace platform::d3d8 {

class GlUniforms {
 public:
  void Apply(const DeviceState& state, const ShaderKey& key, GlProgram& program, BackendTally& tally);
  // Every value is worked out again and carries a serial no program has seen.
  void Forget();

 private:
  struct Span {
    uint16_t offset, size;
  };
  static const std::array<Span, kUniformSlots> kSpans;
  static constexpr size_t kFloats = 415;

  void Set(UniformSlot slot, const float* values);
  void UpdateTransforms(const DeviceState& state);
  void UpdateLights(const DeviceState& state, UINT count);
  void Send(UniformSlot slot, const GlProgram& program, const ShaderKey& key, BackendTally& tally) const;

  std::array<float, kFloats> values_{};
  std::array<uint64_t, kUniformSlots> serial_{};
  uint64_t lastSerial_ = 0;

  // The sources of the costly values as they were last worked out from.
  bool transformsKnown_ = false;
  D3DMATRIX world_{}, view_{}, projection_{};
  float worldView_[16] = {};
  bool normalStale_ = true;
  bool lightsKnown_ = false;
  UINT lightCount_ = 0;
  std::array<D3DLIGHT8, 8> lights_{};
  D3DMATRIX lightView_{};
};

}  // namespace platform::d3d8
