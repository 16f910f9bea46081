// The room kit (sample_world/room_kit.h) as the manifests write it: one mesh
// line gives a place's picture, and the build adds its body, camera and hit
// forms ("0_", "1_" and "2_" before its name) made from that picture by the
// kit's one rule for every place (place_form_entries.h).
//
//   mesh tavern.msh shape=place texture=room.ptx/planks area=22,-42,42,-22
//       [height=3.8] [thickness=0.3] [floor=#rrggbb] [wall=#rrggbb] [trim=#rrggbb] [tile=0.5]
//       [doors="s 32 [width=1.6] [height=2.4] [colour=#rrggbb]; w -30; ..."]
//       [pieces="counter 31,-24 [size=4,1,0.7] [turn=0] [colour=#rrggbb]; torch 22.1,-28; ..."]
//       [shapes="<solids as shape=solid takes them>"]
//       [ways="<row>/<row>/..."]  a labyrinth's cells over the area, '#' rock
//       and '.' way, the north row first (sample_world/labyrinth_rock.h)
//
// area= is the floor's x0,z0,x1,z1; a door's side is n (z1), s (z0), w (x0)
// or e (x1), followed by where along that wall its middle stands; a piece is
// a kind of the kit and the middle of its foot. [forms=] [body=] [camera=]
// [hit=] as for a solid mesh: the forms made (all three when not given) and
// where one must differ from the picture.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "sample_world/room_kit.h"
#include "sample_world/sample_manifest.h"

namespace vorn_tools {

// The plan of a shape=place mesh entry; errors name the entry and the item.
RoomPlan ManifestRoomPlan(const ManifestEntry& entry);

// The solids of the entry's picture, each of its part.
std::vector<Solid> ManifestRoomSolids(const ManifestEntry& entry);

// A place of the kit as the manifest holds it once its forms are added: its
// picture line (its plan) and its body form's line, what a figure in the
// room stands on and keeps clear of.
struct RoomPlace {
  const ManifestEntry* picture = nullptr;
  const ManifestEntry* body = nullptr;
};

// The places by the mesh name a map entry draws them with (mesh=guild.msh);
// those without a body form (the manifest before its forms were added) are
// left out.
std::map<std::string, RoomPlace> RoomPlaces(const Manifest& manifest);

}  // namespace vorn_tools
