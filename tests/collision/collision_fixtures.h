// Small hand-made collision meshes shared by the collision tests.
#pragma once

#include <d3dx8.h>

#include <cfloat>
#include <cstdint>
#include <vector>

#include "dx/dx8_3d/vornCollisionMesh.h"
#include "dx/dx8_3d/vornCollisionQuery.h"
#include "dx/dx8_3d/vornGeometryTolerance.h"

namespace collision_test {

using vornSDK::DX8::CCollisionMesh;

struct Triangle {
  D3DXVECTOR3 p0, p1, p2;
};

inline D3DMATERIAL8 Material(float r = 0, float g = 0, float b = 0, float a = 0) {
  D3DMATERIAL8 m{};
  m.Emissive = {r, g, b, a};
  return m;
}

// Floor square [x0, x1] x [z0, z1] at height y, normal up, diagonal from
// (x0, z1) to (x1, z0).
inline std::vector<Triangle> FloorQuad(float x0, float z0, float x1, float z1, float y = 0.0f) {
  return {{{x0, y, z0}, {x0, y, z1}, {x1, y, z0}}, {{x1, y, z0}, {x0, y, z1}, {x1, y, z1}}};
}

// Wall in the plane x = x, facing -x, over [z0, z1] x [y0, y1].
inline std::vector<Triangle> WallFacingMinusX(float x, float z0, float z1, float y0, float y1) {
  return {{{x, y0, z0}, {x, y0, z1}, {x, y1, z0}}, {{x, y1, z0}, {x, y0, z1}, {x, y1, z1}}};
}

// Wall in the plane z = z, facing -z, over [x0, x1] x [y0, y1].
inline std::vector<Triangle> WallFacingMinusZ(float z, float x0, float x1, float y0, float y1) {
  return {{{x0, y0, z}, {x0, y1, z}, {x1, y0, z}}, {{x1, y0, z}, {x0, y1, z}, {x1, y1, z}}};
}

inline void Append(std::vector<Triangle>& to, const std::vector<Triangle>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

inline void Collect(CCollisionMesh& mesh, const std::vector<Triangle>& triangles,
                    const D3DMATERIAL8& material = Material()) {
  for (const Triangle& t : triangles) mesh.AddTriangle(t.p0, t.p1, t.p2, material);
}

// A cleared query of a sphere (or segment) at `position` moving by `move`.
inline vornSDK::DX8::TCollisionQuery Query(const D3DXVECTOR3& position, const D3DXVECTOR3& move, float radius = 0.5f,
                                           std::uint32_t flags = 0) {
  vornSDK::DX8::TCollisionQuery q{};
  q.position = position;
  q.move = move;
  q.radius = radius;
  q.flags = flags;
  q.Clear();
  return q;
}

// Sets the geometry tolerance for one test and restores it afterwards.
class ToleranceScope {
 public:
  explicit ToleranceScope(float tolerance) : saved_(vornSDK::DX8::GeometryTolerance) {
    vornSDK::DX8::GeometryTolerance = tolerance;
  }
  ~ToleranceScope() { vornSDK::DX8::GeometryTolerance = saved_; }
  ToleranceScope(const ToleranceScope&) = delete;
  ToleranceScope& operator=(const ToleranceScope&) = delete;

 private:
  float saved_;
};

}  // namespace collision_test
