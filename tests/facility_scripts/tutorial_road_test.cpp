// The loaded game's town in tk00: a tutorial signpost tells its pages in the
// window and leaves the hero in the same town.
#include <gtest/gtest.h>

#include "Loop/TTownLoop.h"
#include "facility_road.h"
#include "field_loops/field_steps.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;

constexpr uint32_t TransporterSignpost = 108;

TEST(FacilityTutorialRoad, TheTransporterSignpostOfTheLoadedTownTellsItsPagesAndHandsTheHeroBack) {
  HeadlessGame game;
  TTownLoop* town = field_steps::NewGameIn<TTownLoop>(game, SceneTown, "hus00f_07_00.bmap");
  ASSERT_NE(town, nullptr) << game.Log();
  const int pages = facility_road::UseAt(game, TransporterSignpost);
  EXPECT_GE(pages, 2) << "the greeting and the transporter's page";
  EXPECT_EQ(game.FrontLoop<TTownLoop>(), town) << "the same town goes on";
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
