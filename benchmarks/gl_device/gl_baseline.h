// The least a GL program does to draw the benchmark's meshes: every mesh in
// one vertex and one index buffer, placed in the world beforehand, drawn with
// one program, one vertex array and one texture, and no state change between
// the draws. It runs on the context that is current (the device's).
#pragma once

#include <d3dx8math.h>

#include <cstdint>
#include <memory>

namespace gl_bench {

class GlBaseline {
 public:
  explicit GlBaseline(const D3DXMATRIX& viewProjection);
  ~GlBaseline();
  GlBaseline(const GlBaseline&) = delete;
  GlBaseline& operator=(const GlBaseline&) = delete;

  bool Ready() const;
  // Clear, one draw a mesh, flush.
  void DrawFrame();
  // GL calls a frame makes, and its draws.
  uint64_t CallsPerFrame() const;
  uint64_t DrawsPerFrame() const;

 private:
  struct Objects;
  std::unique_ptr<Objects> objects_;
};

}  // namespace gl_bench
