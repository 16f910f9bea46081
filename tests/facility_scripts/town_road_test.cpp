// The new game's town in tk00: the blacksmith's barrel hands out the first
// piece of spare gear the hero lacks, and リオバ's counter introduces him.
#include <gtest/gtest.h>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Item/TItemManager.h"
#include "Loop/TTownLoop.h"
#include "field_loops/field_steps.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;

constexpr uint32_t Confirm = 0x10, Check = 0x80;
constexpr uint32_t Barrel = 115, CoinCounter = 116;

// Beside the object, the check button, every page confirmed until the event ends.
void TalkAt(HeadlessGame& game, uint32_t object) {
  for (int frame = 0; frame < 200 && GetEventManager()->IsBusy(); ++frame) game.Step();
  ASSERT_TRUE(GetEventManager()->HasEventObject(object));
  const D3DXVECTOR3 at = GetEventManager()->GetEventObject(object)->GetFrame()->GetPosition();
  game.FrontLoop<TTownLoop>()->GetHeroCharacter()->SetPosition({at.x, at.y, at.z - 1.0f});
  game.Step(2);
  game.ScriptButtons({Check, 0});
  game.Step(2);
  ASSERT_TRUE(GetEventManager()->IsEventRunning());
  for (int frame = 0; frame < 1500 && GetEventManager()->IsEventRunning(); ++frame) {
    if (GetMessageWindow()->pageMarkShown) game.ScriptButtons({Confirm, 0});
    game.Step();
  }
  EXPECT_FALSE(GetEventManager()->IsEventRunning());
}

TEST(FacilityTownRoad, TheBarrelHandsOutSpareGearAndTheAlchemistIntroducesHimself) {
  HeadlessGame game;
  ASSERT_NE(field_steps::NewGameIn<TTownLoop>(game, SceneTown, field_steps::TownMap), nullptr) << game.Log();
  TItemManager& items = *GetItemManager();
  const size_t held = items.GetAllItems().size();
  ASSERT_NO_FATAL_FAILURE(TalkAt(game, Barrel));
  EXPECT_EQ(items.GetAllItems().size(), held + 1) << game.Log();
  EXPECT_TRUE(items.HasItem(15050)) << "the first piece of the list";
  ASSERT_NO_FATAL_FAILURE(TalkAt(game, CoinCounter));
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(9000), 1);
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
