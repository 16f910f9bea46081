// Cuts a plain mesh's faces along upright planes x = c and z = c, so that no
// face crosses one. A face crossing planes becomes the convex pieces between
// them, each laid as a fan of faces wound as the face was; a corner made on a
// cut edge takes its position, texture coordinates and colour interpolated
// along that edge, so the pieces look as the face did. Every face's first
// corner is kept clear of the planes (the corners turned, or a fan round the
// piece's middle), so that the side of a plane a face's first corner lies on
// is the side the whole face lies on, whatever the rounding of a reader.
//
//   CutPlanes planes;
//   planes.x = {14.8f};
//   MshMesh cut = CutAlongPlanes(mesh, planes);
#pragma once

#include <set>

#include "formats/msh_writer.h"

namespace vorn_tools {

struct CutPlanes {
  std::set<float> x, z;
  bool Empty() const { return x.empty() && z.empty(); }
};

// A corner this close to a plane counts as on it: it is not cut off, and it
// does not start a face.
inline constexpr float PlaneClearance = 0.001f;

// Faces no plane crosses and whose first corner is clear stay as they were,
// in place; the pieces of the others take their face's place and subset.
// An animated mesh, or one whose pieces need more vertices than 16-bit
// indices reach, throws std::invalid_argument naming the mesh.
MshMesh CutAlongPlanes(const MshMesh& mesh, const CutPlanes& planes);

}  // namespace vorn_tools
