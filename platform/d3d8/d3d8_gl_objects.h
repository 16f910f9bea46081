// The GL objects behind the stand-in's resources. They are deleted through the
// state shadow, which then forgets their bindings.
#pragma once

#include <array>
#include <vector>

#include "d3d8_gl_state.h"

namespace platform::d3d8 {

// A GL object's name, deleted with its holder.
template <void (GlState::*Delete)(GLuint)>
struct GlNamed : GpuData {
  explicit GlNamed(GlState& state) : state(state) {}
  ~GlNamed() override {
    if (name) (state.*Delete)(name);
  }
  GlState& state;
  GLuint name = 0;
};

struct GlTexture final : GlNamed<&GlState::DeleteTexture> {
  using GlNamed::GlNamed;
  GLint baseLevel = 0;  // GL_TEXTURE_BASE_LEVEL as last set
};

using GlRenderbuffer = GlNamed<&GlState::DeleteRenderbuffer>;

// A vertex array reading one buffer in one vertex format.
struct GlVertexArray {
  DWORD fvf = 0;
  UINT stride = 0;
  uint32_t generation = 0;  // the renderer's cache generation it was made in
  GLuint name = 0;
  uint64_t elements = 0;    // the serial of the index buffer bound to it (0: none)
};

struct GlBuffer final : GpuData {
  GlBuffer(GlState& state, uint64_t serial) : state(state), serial(serial) {}
  ~GlBuffer() override {
    for (const GlVertexArray& array : arrays) state.DeleteVertexArray(array.name);
    if (name) state.DeleteBuffer(name);
  }
  GlState& state;
  // Never reused, unlike GL names: a vertex array's index binding is told by it.
  const uint64_t serial;
  GLuint name = 0;
  GLsizeiptr size = 0;
  GLenum usage = GL_DYNAMIC_DRAW;
  std::vector<GlVertexArray> arrays;  // the vertex arrays that read this buffer
  // A box around the positions of its vertices at one stride (0: none yet),
  // widened on a draw over the bytes written since, [staleBegin, staleEnd).
  UINT boundsStride = 0;
  bool boundsFinite = false;
  std::array<float, 3> low{}, high{};
  UINT staleBegin = 0, staleEnd = 0;
};

}  // namespace platform::d3d8
