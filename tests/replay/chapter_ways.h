// The ways the chapter's route walks more than once.
#pragma once

#include <string>

#include "support/replay/route.h"

// The way out of a room on the town's mesh (a way's event object) stands
// behind the town's well, which is solid there too: round its west side to it.
inline void OutRoundTheWell(vorn_test::Route& route, uint32_t way, const std::string& map) {
  route.WalkThrough({{30.3f, -36.5f}, {30.3f, -39.3f}}, 0.4f);
  route.TakeTheWay(way, map);
}

// The square's way in at the tavern's door.
constexpr uint32_t SquareTavernDoor = 4;

// From the first town's cross road west on to the town square, and through
// the square's west door into the tavern.
inline void WestRoadIntoTheTavern(vorn_test::Route& route) {
  route.WalkTo(16, -30, 0.3f);
  route.Until("the town square", [] { return vorn_test::Route::MapNow().rfind("twn00f_00_00", 0) == 0; }, 1000);
  route.UntilFieldSettled();
  // The tavern's door on the west house's south face, off the west road.
  route.WalkThrough({{19, -29}}, 0.4f);
  route.TakeTheWay(SquareTavernDoor, "hus00f_01_00.bmap");
}
