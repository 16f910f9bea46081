/*
 * Hands out regions of one GL buffer, first fit, from a map of free ranges keyed by offset; a
 * region given back is merged with the free ranges that touch it, so the map never holds two
 * adjacent ones.
 */
#include "d3d8_gl_objects.h"

namespace platform::d3d8 {

GlArena::GlArena(GlState& state, uint64_t serial, UINT size) : state(state), serial(serial), size(size) {
  BackendTally& t = state.Tally();
  VORN_GL(t, GenBuffers, 1, &name);
  state.BindBuffer(GL_COPY_WRITE_BUFFER, name);
  VORN_GL(t, BufferData, GL_COPY_WRITE_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
  free.emplace(0, size);
}

GlArena::~GlArena() {
  for (const GlVertexArray& array : arrays) state.DeleteVertexArray(array.name);
  state.DeleteBuffer(name);
}

std::optional<UINT> GlArena::Take(UINT length, UINT align) {
  for (auto it = free.begin(); it != free.end(); ++it) {
    const auto [at, room] = *it;
    // Rounded up by division, as align may be a vertex stride and no power of two: at 100 with
    // align 24 the start is 120, and the 20 bytes before stay free.
    const UINT start = (at + align - 1) / align * align;
    if (start - at + length > room) continue;
    free.erase(it);
    if (start > at) free.emplace(at, start - at);
    if (start + length < at + room) free.emplace(start + length, at + room - start - length);
    return start;
  }
  return std::nullopt;
}

void GlArena::Give(UINT offset, UINT length) {
  if (length == 0) return;
  auto next = free.lower_bound(offset);
  if (next != free.end() && next->first == offset + length) {
    length += next->second;
    next = free.erase(next);
  }
  if (next != free.begin()) {
    auto before = std::prev(next);
    if (before->first + before->second == offset) {
      before->second += length;
      return;
    }
  }
  free.emplace(offset, length);
}

}  // namespace platform::d3d8
