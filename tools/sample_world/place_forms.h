// The collision forms of a place made from its picture by one rule, so that
// a wall moved in the picture moves in the forms with it: the towns, the
// well, the tower, the rooms and the labyrinth floors alike.
//
// Every solid of a picture belongs to a part (Solid::part; empty: a part of
// its own). The part's kind is its name without the number after it
// ("tree3" is a tree) and says how the forms hold it:
//
//   as drawn    floors, walls, blocks (no part name, "wall", "floor", "block"):
//               each solid as it is drawn, in every form;
//   drawn only  torches, kerbs, trims along a wall, doors on a wall's face,
//               ladders, rugs, hatches, marks on the ground, roads and
//               paving, wares on a counter: in no form;
//   box         houses with their doors, counters, stands, sheds, crates,
//               boards, stones and the room kit's furniture (tables, desks,
//               benches, stools, beds, bunks, shelves, chests, hearths,
//               anvils, pillars, plants, lamps): one box round what is drawn
//               of the part;
//   round       trees to their crowns' reach, wells, pedestals, barrels: one
//               upright cylinder round it, about its first round solid;
//   camera box  awnings: the camera form's box round them, no body;
//   camera as drawn  arches walked through and posts: each solid as drawn
//               in the camera form, no body, so that the eye never stands
//               behind a pillar or a lintel while the hero walks through.
//
// The body and hit forms hold the parts plain (white, untiled, uncut); the
// camera form holds each a clearance wider (CameraClearance on every side,
// twice that above; a solid lying on the ground only about it), so that the
// eye, which keeps its own radius from the camera form, never stands in what
// is drawn. A form may leave parts out by name and add solids of its own
// where it must differ from the picture:
//
//   FormChanges changes;
//   changes.without = {"rim"};
//   changes.added = {Solid::Box({64, 12, 0.8f}, {32, 6, -0.4f}, 0xFFFFFF)};
//   std::vector<Solid> camera = PlaceFormSolids(picture, PlaceForm::Camera, changes);
#pragma once

#include <string>
#include <vector>

#include "sample_world/solid_shapes.h"

namespace vorn_tools {

enum class PlaceForm { Body, Camera, Hit };

// How far the camera form stands past each piece it holds: well below the
// hero's body radius (0.5), so that the point the camera looks at, which
// stands at the hero, never starts inside the camera form, and across a
// well's way six wide the eye keeps back from a hero at the far wall.
inline constexpr float CameraClearance = 0.2f;

enum class PartHold { AsDrawn, None, Box, Round, CameraBox, CameraAsDrawn };

// The hold of a part by its name; a kind the kit does not know throws
// std::invalid_argument naming the kinds it knows.
PartHold HoldOf(const std::string& part);

// Where a form differs from its picture: the parts it leaves out (by their
// names, or by a kind for all parts of it) and solids it holds beyond them,
// taken as they are.
struct FormChanges {
  std::vector<std::string> without;
  std::vector<Solid> added;
};

// The solids of the form, in the order of the parts' first solids, then the
// added ones. A name in `without` that no part has throws std::invalid_argument.
std::vector<Solid> PlaceFormSolids(const std::vector<Solid>& picture, PlaceForm form, const FormChanges& changes = {});

// The solid as the camera form holds it: the clearance wider on every side
// and twice that higher, so that a counter's form rises well past the point
// the camera looks at (1.2 above the hero's feet) rather than ending by it;
// a solid lying on the ground (its top at 0 or below) only widens about it.
Solid CameraWidened(Solid solid);

}  // namespace vorn_tools
