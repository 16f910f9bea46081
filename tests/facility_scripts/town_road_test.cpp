// The first town's facilities in tk00: the blacksmith's barrel in the forge
// hands out the first piece of spare gear the hero lacks, and リオバ's
// counter in the town introduces him.
#include <gtest/gtest.h>

#include "Event/TEventManager.h"
#include "Item/TItemManager.h"
#include "Loop/TTownLoop.h"
#include "facility_road.h"
#include "field_loops/field_steps.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;

constexpr uint32_t Barrel = 115, CoinCounter = 116;

TEST(FacilityTownRoad, TheForgesBarrelHandsOutSpareGear) {
  HeadlessGame game;
  ASSERT_NE(field_steps::NewGameIn<TTownLoop>(game, SceneTown, "hus00f_05_00.bmap"), nullptr) << game.Log();
  TItemManager& items = *GetItemManager();
  const size_t held = items.GetAllItems().size();
  facility_road::UseAt(game, Barrel);
  EXPECT_EQ(items.GetAllItems().size(), held + 1) << game.Log();
  EXPECT_TRUE(items.HasItem(15050)) << "the first piece of the list";
  EXPECT_EQ(game.Close(), 0);
}

TEST(FacilityTownRoad, TheAlchemistIntroducesHimselfAtTheCoinCounter) {
  HeadlessGame game;
  ASSERT_NE(field_steps::NewGameIn<TTownLoop>(game, SceneTown, field_steps::TownMap), nullptr) << game.Log();
  facility_road::UseAt(game, CoinCounter);
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(9000), 1);
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
