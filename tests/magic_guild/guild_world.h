// The guild as its scripts expect it: Shesti (52001), Firin on her patrol's
// points 3000 to 3003 (52002), Aresta (52004), the two women (52005, 52006)
// and Lunardi (52008), all of the figure model; the hero in the middle.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Event/TEventManager.h"
#include "support/script/script_kit.h"

namespace guild_test {

inline script_kit::ScriptWorld World() {
  script_kit::ScriptWorld world;
  world.figures = {script_kit::Figure(52001, {32, 0, -26}),  script_kit::Figure(52002, {28, 0, -30}),
                   script_kit::Figure(52004, {36, 0, -28}),  script_kit::Figure(52005, {37, 0, -34}),
                   script_kit::Figure(52006, {38, 0, -33}), script_kit::Figure(52008, {27, 0, -36})};
  world.points = {{3000, {28, 0, -30}, {0, 0, 1}},
                  {3001, {28, 0, -30}, {1, 0, 0}},
                  {3002, {34, 0, -30}, {0, 0, -1}},
                  {3003, {34, 0, -30}, {-1, 0, 0}}};
  return world;
}

class GuildWorldTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(script_kit::EnterWorld(game, World())) << game.Log(); }
  void TearDown() override { EXPECT_EQ(game.Close(), 0); }

  static void SetFlag(uint32_t id, uint16_t value) { GetEventManager()->SetGlobalFlag(id, value); }
  static uint16_t Flag(uint32_t id) { return GetEventManager()->GetGlobalFlag(id); }

  vorn_test::HeadlessGame game{World().GameOptions()};
};

// The texts the game says exactly: the plates, the question and its labels.
inline const std::vector<std::string> ExactTexts = {
    "【七術】のシェスティ", "【精霊】のフィリン", "命知らずなアレスタ", "無愛想なルナルディ", "世間話好きのラッツィ",
    "世間話好きのリスティ", "ミルドーレ",         "お前はどっちが好みだい？", "金髪の方",     "ショートの方"};

}  // namespace guild_test
