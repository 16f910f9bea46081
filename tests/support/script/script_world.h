// The world fixture: a town map of the test's own, written with the map and
// event-record writers into a patch archive of the headless game's copy of
// the sample game, entered as a new game. Its people are figures of the
// sample's model npc01 (motions 0 to 40; 1 to 4 step forward, 3 and 4 the
// walk's start and loop); its event points are the map's placements.
//
//   script_kit::ScriptWorld world;
//   world.figures = {script_kit::Figure(50005, {34, 0, -29}), script_kit::Figure(50016, {30, 0, -31})};
//   world.points = {{1, {32, 0, -28}, {0, 0, 1}}};
//   vorn_test::HeadlessGame game(world.GameOptions());
//   ASSERT_TRUE(script_kit::EnterWorld(game, world)) << game.Log();
//   // event object 0 (the hero), 50005 and 50016 stand on the map now
//
// The map takes the name of a sample map (its field row, music and fog) and
// replaces it in that game only. Its ground is the sample town's, 64 units
// square over x 0 to 64 and z -64 to 0; the hero starts in its middle.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/game/headless_game.h"

namespace script_kit {

inline constexpr const char* FigureModel = "npc01.tob";
inline constexpr const char* FigureMotions = "npc01.ani";
inline constexpr uint32_t FigureMotionCount = 41;
// The patch archive of main/cr whose files stand in for the sample's own.
inline constexpr const char* PatchArchive = "ext50.cr";

struct WorldFigure {
  uint32_t number = 0;           // the event object's number (the map entry's value)
  D3DXVECTOR3 position{0, 0, 0};
  float turn = 0;                // rotation about y, as the map entry stores it
  std::string eventText;         // the statements its trigger runs ("Bar")
  uint32_t triggerKind = 0;      // 0 none; 7 the check button, as the sample's villager
  std::string settings;          // record settings lines ("SetExt:cloth01.exm" is always first)
};

// A figure standing at the position, without trigger or statements.
inline WorldFigure Figure(uint32_t number, const D3DXVECTOR3& position) {
  WorldFigure figure;
  figure.number = number;
  figure.position = position;
  return figure;
}

struct WorldPoint {
  uint32_t id = 0;
  D3DXVECTOR3 position{0, 0, 0};
  D3DXVECTOR3 facing{0, 0, 1};
};

struct ScriptWorld {
  std::string map = "hus00f_07_00.bmap";  // a town map of the sample with its field row
  std::vector<WorldFigure> figures;
  std::vector<WorldPoint> points;  // id 0 is the hero's start (entry 0)
  WorldPoint start{0, {32, 0, -32}, {0, 0, 1}};  // the middle of the town's ground

  // The game's options that write the map and its records ("<map>.pev")
  // into main/cr/ext50.cr before the start.
  vorn_test::HeadlessGame::Options GameOptions() const;
};

// Starts the game, makes a new game with weapon and ring worn and enters the
// world's map through the loading loop; true once the town loop runs it.
bool EnterWorld(vorn_test::HeadlessGame& game, const ScriptWorld& world);

}  // namespace script_kit
