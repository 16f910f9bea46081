// The ways the chapter's route walks more than once.
#pragma once

#include "support/replay/route.h"

// From the first town's cross road west on to the town square, and through
// the square's west door into the tavern.
inline void WestRoadIntoTheTavern(vorn_test::Route& route) {
  route.WalkTo(16, -30, 0.3f);
  route.Until("the town square", [] { return vorn_test::Route::MapNow().rfind("twn00f_00_00", 0) == 0; }, 1000);
  route.UntilFieldSettled();
  route.WalkTo(24, -32, 0.3f);
  route.UntilMap("hus00f_01_00.bmap", 1000);
  route.UntilFieldSettled();
}
