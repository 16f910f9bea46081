// The loaded game's town in tk00: a tutorial signpost tells its pages in the
// window and leaves the hero in the same town; the save tutorial's, whose
// tour of the lodging ends by entering the town anew, leaves him beside the
// post he read.
#include <gtest/gtest.h>

#include <cmath>

#include "Field/TFieldManager.h"
#include "Loop/TTownLoop.h"
#include "facility_road.h"
#include "field_loops/field_steps.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;

constexpr uint32_t SaveSignpost = 107, TransporterSignpost = 108;

TEST(FacilityTutorialRoad, TheTransporterSignpostOfTheLoadedTownTellsItsPagesAndHandsTheHeroBack) {
  HeadlessGame game;
  TTownLoop* town = field_steps::NewGameIn<TTownLoop>(game, SceneTown, "hus00f_07_00.bmap");
  ASSERT_NE(town, nullptr) << game.Log();
  const int pages = facility_road::UseAt(game, TransporterSignpost);
  EXPECT_GE(pages, 2) << "the greeting and the transporter's page";
  EXPECT_EQ(game.FrontLoop<TTownLoop>(), town) << "the same town goes on";
  EXPECT_EQ(game.Close(), 0);
}

TEST(FacilityTutorialRoad, TheSaveTourEndsWithTheHeroBesideTheSignpostHeRead) {
  HeadlessGame game;
  ASSERT_NE(field_steps::NewGameIn<TTownLoop>(game, SceneTown, "hus00f_07_00.bmap"), nullptr) << game.Log();
  ASSERT_TRUE(GetEventManager()->HasEventObject(SaveSignpost));
  const D3DXVECTOR3 post = GetEventManager()->GetEventObject(SaveSignpost)->GetFrame()->GetPosition();
  EXPECT_GE(facility_road::UseAt(game, SaveSignpost), 5) << "the greeting and the tour's stops";
  facility_road::Play(game, 300, [&] { return game.FrontLoop<TTownLoop>() == nullptr || GetEventManager()->IsBusy(); });
  ASSERT_NE(game.FrontLoop<TTownLoop>(), nullptr) << game.Log();
  EXPECT_EQ(GetFieldManager()->GetCurrentField()->mapFile, "hus00f_07_00.bmap");
  const D3DXVECTOR3 at = GetEventManager()->GetHero()->GetPosition();
  EXPECT_LT(std::hypot(at.x - post.x, at.z - post.z), 2.5f)
      << "the hero at (" << at.x << ", " << at.z << "), the post at (" << post.x << ", " << post.z << ")";
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
