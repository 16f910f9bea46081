// The room kit: one plan of a place (its floor, the walls round it with the
// doors it is entered by, its furniture and torches) made into the solids of
// its picture, so that every interior, cellar or hall of the sample is laid
// out from a few lines rather than mesh by mesh.
//
// The walls stand outside the floor's rectangle, their inner faces on its
// edges, taller than the field camera's eye climbs; a door is a closed leaf
// in a frame a little in front of its wall (the wall behind it stays whole,
// so neither the body nor the camera leaves the room through it). Every
// solid belongs to a part (Solid::part), so that the place's collision forms
// are made from the picture by the kit's one rule for every place
// (place_forms.h): "floor", "wall" (the walls), "trim" (the skirting and the
// beam), "door" (every door's leaf, frame and handle), each piece of furniture
// a part of its own named by its kind and its number in the plan
// ("counter1", "torch3"), and the plan's extra solids the parts they name. No
// two drawn faces share a plane: a rug or a hatch lies a little above the
// floor, a leaf a little before its wall.
//
//   RoomPlan plan;
//   plan.x0 = 22; plan.z0 = -42; plan.x1 = 42; plan.z1 = -22;
//   plan.doors.push_back({'s', 32});
//   plan.pieces.push_back({"counter", 31, -24, {4, 1, 0.7f}});
//   std::vector<Solid> picture = RoomSolids(plan);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sample_world/solid_shapes.h"

namespace vorn_tools {

// A door in a wall: the wall's side (n: z1, s: z0, w: x0, e: x1) and where
// along it the door's middle stands (x on n and s, z on w and e).
struct RoomDoor {
  char side = 's';
  float along = 0;
  float width = 1.6f;
  float height = 2.4f;
  uint32_t colour = 0x6A4428;
};

// One piece of furniture: its kind, the middle of its foot on the floor, its
// width, height and depth (0: the kind's own), a turn about the upright and
// its colour (0: the kind's own).
struct RoomPiece {
  std::string kind;
  float x = 0, z = 0;
  Vec3 size{0, 0, 0};
  float turn = 0;
  uint32_t colour = 0;
};

struct RoomPlan {
  float x0 = 0, z0 = -8, x1 = 8, z1 = 0;  // the floor: x0 < x1, z0 < z1
  float wallHeight = 3.8f;
  float wallThickness = 0.3f;
  uint32_t floorColour = 0xC8A878, wallColour = 0xD8C8A8, trimColour = 0x6A4A30;
  float tile = 0.5f;  // texture repeats per unit over the floor and the walls
  // The floor's and the walls' faces are cut in squares about this long, for
  // the fog worked out at their corners (0: the kit's own, two units or so);
  // a long street takes longer ones, to keep its mesh within its vertices.
  float splitLength = 0;
  std::vector<RoomDoor> doors;
  std::vector<RoomPiece> pieces;
  std::vector<Solid> extra;  // solids drawn as they are, each of the part it names
};

// The kinds of furniture the kit knows, for messages.
const std::vector<std::string>& RoomPieceKinds();

// The solids of the plan's picture, each of its part. A piece of an unknown
// kind, a door off its wall or an empty floor throw std::invalid_argument
// naming it.
std::vector<Solid> RoomSolids(const RoomPlan& plan);

// Whether an upright figure of `radius` standing on the floor at (x, z)
// reaches into `solid`, a solid of the kit's collision forms (a box turned
// about the upright only, or an upright round solid): its foot widened by the
// radius on every side. What lies at or below the floor (the floor itself)
// is stood on, never reached into.
bool ReachesInto(const Solid& solid, float x, float z, float radius);

}  // namespace vorn_tools
