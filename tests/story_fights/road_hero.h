// The hero the road brings to the tower's fights: a new game's, his weapon
// and ring worn, who has fought through the old well's two floors once,
// felling every monster their pop points hold at once, each at the least
// level its point's rule makes (the fewest experience points a first walk
// through the well can give).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "support/game/headless_game.h"

namespace tower {

inline constexpr const char* WellFirstFloor = "dun01_01_00.bmap";
inline constexpr const char* WellSecondFloor = "dun01_02_00.bmap";

// A monster by its id and level.
using Defeat = std::pair<uint32_t, uint16_t>;

// The defeats of one walk through the well's two floors, in the order of
// their floors and pop points; read from the maps on a started new game,
// which is left on the second floor. Empty when a floor did not load.
std::vector<Defeat> WellDefeats(vorn_test::HeadlessGame& game);
// Those of the one floor, which is left loaded.
std::vector<Defeat> FloorDefeats(vorn_test::HeadlessGame& game, const char* floor);
// Each defeat's experience gained by the hero status as a field enemy's
// defeat gives it (his level rising on the way), then his hit points full
// and the level-up shown already.
void GainFrom(const std::vector<Defeat>& defeats);

}  // namespace tower
