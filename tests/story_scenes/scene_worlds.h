// The maps the story scenes expect, as the tests build them in the world
// fixture (the sample's map of that name replaced in that game only), and
// what the tests read of a scene while it plays.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <d3dx8.h>

#include "support/script/script_kit.h"

namespace story_test {

script_kit::ScriptWorld FirstDreamWorld();
script_kit::ScriptWorld SecondDreamWorld();
script_kit::ScriptWorld InformantWorld();
script_kit::ScriptWorld ScholarWorld();
script_kit::ScriptWorld TavernWorld();

// The direct writes and the flags a scene leaves, its money, bag and party
// as one text, for a before-and-after comparison.
std::string PartyAndPurse();

// Every class the scene filed, counted, one "Class n" line each by name.
std::string Tally(const script_kit::FilingLog& log);
// What an event left behind dropped, so the next call starts clean.
void DropEvent();
// The transcript with the actor gestures between barriers written short:
// "pose X m" (barrier, the motion once, barrier) and "unpose X m" (barrier,
// the motion once, back to motion 0, barrier).
std::string WithPoses(const std::string& transcript);
// The same script called for objects 0 and `other` with arguments "" and
// "x": "" when every call filed what the first did, else the first that
// differs.
std::string SameForAnyCaller(const std::string& script, const std::function<void()>& between, uint32_t other = 7);

// What the screen showed frame by frame: the fade, the panel, the window's
// draw order, the map, whether the dream's picture lay over it, the hero.
struct Frames {
  std::vector<float> fade, panel;
  std::vector<int> drawOrder;
  std::vector<std::string> map;
  std::vector<bool> dreamAt;
  std::vector<D3DXVECTOR3> hero;
  void Take();
  // Runs the frames more (nothing pressed), taking each.
  void Follow(vorn_test::HeadlessGame& game, int count);
  // The first frame for which it holds, -1 when none.
  int First(const std::function<bool(size_t)>& holds) const;
  // From the frame on, how the covered screen cleared and the panel came
  // back: "fade N, then panel M" (the frames each took), or "panel while
  // fading" when the panel moved before the fade was done.
  std::string Clearing(int from) const;
};

using script_kit::PlayWatching;

}  // namespace story_test
