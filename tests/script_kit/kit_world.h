// The world these tests share: the hero's start, people of the figure model
// at 50005 and 50016/50017 (the tavern's walkers), and event points 1 to 8.
#pragma once

#include <gtest/gtest.h>

#include "support/script/script_world.h"

namespace kit_test {

inline script_kit::ScriptWorld World() {
  script_kit::ScriptWorld world;
  world.figures = {script_kit::Figure(50005, {35, 0, -28}), script_kit::Figure(50016, {29, 0, -30}),
                   script_kit::Figure(50017, {28, 0, -34}), script_kit::Figure(7, {33, 0, -26})};
  for (uint32_t id = 1; id <= 8; ++id) {
    const float x = static_cast<float>(id % 4) * 2.0f + 29.0f;
    world.points.push_back({id, {x, 0, static_cast<float>(id) - 24.0f}, {0, 0, id % 2 == 0 ? 1.0f : -1.0f}});
  }
  return world;
}

// A game in that world for each test.
class KitWorldTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(script_kit::EnterWorld(game, World())) << game.Log(); }
  void TearDown() override { EXPECT_EQ(game.Close(), 0); }

  vorn_test::HeadlessGame game{World().GameOptions()};
};

}  // namespace kit_test
