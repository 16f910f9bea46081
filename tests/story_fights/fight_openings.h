// The tower's four story scenes that close with the picture shattering into
// their fight, played from a new game on the scene's own map up to the frame
// in which the fight map's dungeon loop has been built and not yet run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "support/game/headless_game.h"

namespace tower {

struct FightOpening {
  const char* script;
  const char* sceneMap;
  uint32_t entry;
  // The event object whose record starts the scene when the hero reaches it.
  uint32_t record;
  const char* fightMap;
};

inline constexpr FightOpening FightOpenings[] = {
    {"Event_02", "dun03_00_01.bmap", 0, 60, "id_02_01.bmap"},
    {"Event_03", "dun03_00_02.bmap", 1000, 60, "id_03_01.bmap"},
    {"Event_05", "dun03_03_00.bmap", 1000, 60, "id_05_01.bmap"},
    {"Event_06", "dun03_04_00.bmap", 1000, 63, "id_06_01.bmap"},
};

// A new game (weapon and ring worn, no story flag set), the scene's map
// entered, the hero set on the scene's record and the scene played, pages
// confirmed, until the fight map's dungeon loop stands in front, built and
// not yet run: the picture in the back buffer is still the scene's last one.
// `each` sees every frame of the scene after it ran. False, and why, when
// the fight's loop was not reached.
bool PlayIntoTheFight(vorn_test::HeadlessGame& game, const FightOpening& opening, std::string& why,
                      const std::function<void()>& each = {});

}  // namespace tower
