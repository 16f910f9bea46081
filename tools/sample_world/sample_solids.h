// Solid shapes as the sample's manifests write them: a list of solids
// separated by ';', each a kind and its options,
//
//   shapes="box size=1,0.5,1 at=0,0.25,0 colour=#a07030; cylinder radius=0.5 height=1 top=0.3;
//           sphere radius=0.3 (or radii=x,y,z); cone radius=0.4 height=1"
//
// with at=x,y,z (box and sphere: the centre; cylinder and cone: the middle
// of the base), turn=x,y,z (degrees), colour=#rrggbb, sides=3-32 and tile=
// (texture repeats per unit); a box's split=1-64 cuts each face into a grid;
// a cylinder's open=bottom, top or both leaves those ends without a cap.
#pragma once

#include <string>
#include <vector>

#include "sample_world/sample_manifest.h"
#include "sample_world/solid_shapes.h"

namespace vorn_tools {

// The solids of the entry's option `key`; errors name the entry and the solid.
std::vector<Solid> ManifestSolids(const ManifestEntry& entry, const std::string& key);

}  // namespace vorn_tools
