// The keepers as the facilities' scripts expect them: the blacksmith (and
// the guide, and the worker at the barrel) 50001, the alchemists 50002 and
// the traders 50003, all of the figure model, round the hero in the middle.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Event/TEventManager.h"
#include "support/script/script_kit.h"

namespace facility_test {

inline script_kit::ScriptWorld KeeperWorld() {
  script_kit::ScriptWorld world;
  world.figures = {script_kit::Figure(50001, {32, 0, -28}), script_kit::Figure(50002, {36, 0, -30}),
                   script_kit::Figure(50003, {28, 0, -30})};
  world.points = {{1, {32, 0, -30}, {0, 0, -1}}, {101, {34, 0, -26}, {0, 0, -1}}};
  return world;
}

class FacilityWorldTest : public testing::Test {
 protected:
  explicit FacilityWorldTest(const script_kit::ScriptWorld& world = KeeperWorld()) : world(world), game(world.GameOptions()) {}
  void SetUp() override { ASSERT_TRUE(script_kit::EnterWorld(game, world)) << game.Log(); }
  void TearDown() override { EXPECT_EQ(game.Close(), 0); }

  static void SetFlag(uint32_t id, uint16_t value) { GetEventManager()->SetGlobalFlag(id, value); }
  static uint16_t Flag(uint32_t id) { return GetEventManager()->GetGlobalFlag(id); }
  // The event filed so far dropped unplayed (its idle commands stay until
  // the next script replaces them).
  static void Forget() { TEventManager::HeldEvent dropped = GetEventManager()->HoldEvent(); }
  // Everything filed so far played out with nobody at the pad.
  void Drain(int frames = 600) {
    for (int frame = 0; frame < frames && GetEventManager()->IsEventRunning(); ++frame) game.Step();
  }

  script_kit::ScriptWorld world;
  vorn_test::HeadlessGame game;
};

}  // namespace facility_test
