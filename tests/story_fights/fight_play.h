// A scripted fight of the tower, or a dungeon floor's monsters, played out on its map by a plain player: he
// walks at the nearest enemy (or, taking on the band first, at the nearest
// but the leader while any other stands) and, once it is within his sword's
// reach and he faces it, swings at it, one swing at a time or tapping the
// button, never guarding, dodging or healing; the enemies act by their own AI
// and every blow is the game's own roll. The fight is won when its watch ends it (the after-fight scene
// freezes the field), lost when the hero has no hit points left.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "support/game/headless_game.h"

namespace tower {

enum class Aim { Nearest, LeaderLast };

// How often the player looks at the field: every frame (a perfect player), or
// every quarter second, as a person does, holding what he chose between.
inline constexpr int EveryFrame = 1, QuarterSecond = 10;

// How he plays: how often he looks; whether he swings only from in front of
// the enemy (waiting where he stands while it faces elsewhere, never stepping
// round it); whether he presses at every look while it is in reach, as a
// person taps the button (presses in a swing run on into the attack chain's
// next swings), or once at a time, when he stands again.
struct Style {
  int lookEvery = EveryFrame;
  bool fromInFront = false;
  bool tapping = false;
};

struct FightOutcome {
  bool won = false;
  uint32_t heroHp = 0;  // left at the end
  bool hurt = false;    // he lost hit points on the way (a level-up may have healed him since)
  int frames = 0;       // played until the end (or the cap)
  int swings = 0;       // the weapon swings the hero played
  int strikes = 0;      // of them, those that took hit points off an enemy
};

// The fight on the map, its enemies and blows drawn from the seed, at most
// `cap` frames (neither won nor lost then). Raises std::runtime_error when the
// fight did not start, or may not: after a lost fight the game is over.
FightOutcome FightOut(vorn_test::HeadlessGame& game, const std::string& map, uint32_t seed, int cap, Aim aim,
                      const Style& style);
inline FightOutcome FightOut(vorn_test::HeadlessGame& game, const std::string& map, uint32_t seed, int cap, Aim aim,
                             int lookEvery = EveryFrame) {
  return FightOut(game, map, seed, cap, aim, Style{lookEvery});
}

// The floor entered at its first entry, its pop points stilled, and one
// monster of the kind at the level standing in the box of the point that
// makes it, met by the same player: won when it dies, lost when the hero
// falls (a monster left standing at no hit points is not beaten). `watch`,
// when given, sees the field after every frame the player plays. Raises
// std::runtime_error when the floor did not load or no point of it makes the
// monster.
FightOutcome MeetOnFloor(vorn_test::HeadlessGame& game, const std::string& map, uint32_t monster, uint16_t level,
                         uint32_t seed, int cap, int lookEvery, const std::function<void()>& watch = {});

// The floor entered at its first entry and every monster its pop points hold
// at once (at their rules' least levels) felled by the same player, the blows
// drawn from the seed, or `cap` frames. His hit points are kept up: what the
// walk does to him is not what it is played for. Answers the frames played;
// raises std::runtime_error when the floor did not load.
int ClearFloor(vorn_test::HeadlessGame& game, const std::string& map, uint32_t seed, int cap);

}  // namespace tower
