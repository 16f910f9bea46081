// Solid shapes as the sample's manifests write them: a list of solids
// separated by ';', each a kind and its options,
//
//   shapes="box size=1,0.5,1 at=0,0.25,0 colour=#a07030; cylinder radius=0.5 height=1 top=0.3;
//           sphere radius=0.3 (or radii=x,y,z); cone radius=0.4 height=1"
//
// with at=x,y,z (box and sphere: the centre; cylinder and cone: the middle
// of the base), turn=x,y,z (degrees), colour=#rrggbb, part=<name> (the part
// of a place it belongs to, place_forms.h; the mesh's own part= for those
// that name none), sides=3-32 and tile=
// (texture repeats per unit); a box's split=1-64 cuts each face into a grid;
// a cylinder's open=bottom, top or both leaves those ends without a cap.
// A door of a house, "door at=x,y,z facing=n|s|e|w [width=1.2] [height=2]
// [colour=#rrggbb] [frame=#rrggbb] [part=<name>]", stands on the wall's face at `at` (the
// middle of its foot) and opens toward `facing` (n: +z, s: -z, e: +x, w: -x):
// a leaf, its posts and lintel and a step before it, each a little proud of
// the wall so that none lies in the wall's plane (0.15 at most, inside a
// house's body form), and each reaching back into the wall.
#pragma once

#include <string>
#include <vector>

#include "sample_world/sample_manifest.h"
#include "sample_world/solid_shapes.h"

namespace vorn_tools {

struct ManifestDoor {
  Vec3 at{0, 0, 0};
  char facing = 'n';
  float width = 1.2f;
  float height = 2.0f;
  uint32_t colour = 0x6A4428;
  uint32_t frame = 0x4A3020;
  std::string part;  // the part of the place its pieces belong to
};

// The solids of the entry's option `key`, each door as its pieces; errors
// name the entry and the solid.
std::vector<Solid> ManifestSolids(const ManifestEntry& entry, const std::string& key);

// The doors among the solids of the entry's option `key` (none without it).
std::vector<ManifestDoor> ManifestDoors(const ManifestEntry& entry, const std::string& key);

// The pieces a door is drawn with.
std::vector<Solid> DoorSolids(const ManifestDoor& door);

// The solids as a shapes= list that reads back as them, float for float.
std::string SolidsText(const std::vector<Solid>& solids);

}  // namespace vorn_tools
