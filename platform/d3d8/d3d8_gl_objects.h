// The GL objects behind the stand-in's resources. They are deleted through the
// state shadow, which then forgets their bindings.
#pragma once

#include <array>
#include <map>
#include <optional>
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

// A vertex array reading one buffer in one vertex format, its attributes
// `base` bytes into the buffer.
struct GlVertexArray {
  DWORD fvf = 0;
  UINT stride = 0;
  UINT base = 0;
  uint32_t generation = 0;  // the renderer's cache generation it was made in
  GLuint name = 0;
  uint64_t elements = 0;    // the serial of the index buffer bound to it (0: none)
};

// One GL buffer that holds many small buffers, each in a region of its own.
// Draw after draw from different small buffers then keeps its vertex array
// and its index binding, which the software rasteriser otherwise re-derives
// its vertex fetch for at every draw.
struct GlArena {
  GlArena(GlState& state, uint64_t serial, UINT size);
  ~GlArena();
  GlArena(const GlArena&) = delete;
  GlArena& operator=(const GlArena&) = delete;
  // A free region of `length` bytes starting on a multiple of `align`; none
  // when the arena has no room.
  std::optional<UINT> Take(UINT length, UINT align);
  void Give(UINT offset, UINT length);

  GlState& state;
  const uint64_t serial;  // as a buffer's: told apart from every buffer's
  GLuint name = 0;
  const UINT size;
  std::map<UINT, UINT> free;          // offset: length, never two adjacent
  std::vector<GlVertexArray> arrays;  // the vertex arrays that read it
};

struct GlBuffer final : GpuData {
  GlBuffer(GlState& state, uint64_t serial) : state(state), serial(serial) {}
  ~GlBuffer() override {
    for (const GlVertexArray& array : arrays) state.DeleteVertexArray(array.name);
    if (arena)
      arena->Give(offset, static_cast<UINT>(size));
    else if (name)
      state.DeleteBuffer(name);
  }
  GlState& state;
  // Never reused, unlike GL names: a vertex array's index binding is told by it.
  const uint64_t serial;
  GLuint name = 0;  // its own GL buffer, or the arena's
  GLsizeiptr size = 0;
  GLenum usage = GL_DYNAMIC_DRAW;
  // The arena it is a region of, `offset` bytes in (null: a GL buffer of its own).
  GlArena* arena = nullptr;
  UINT offset = 0;
  std::vector<GlVertexArray> arrays;  // the vertex arrays that read this buffer alone
  // A box around the positions of its vertices at one stride (0: none yet),
  // widened on a draw over the bytes written since, [staleBegin, staleEnd).
  UINT boundsStride = 0;
  bool boundsFinite = false;
  std::array<float, 3> low{}, high{};
  UINT staleBegin = 0, staleEnd = 0;
};

}  // namespace platform::d3d8
