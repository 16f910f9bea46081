// The scene-change scripts in tk00 on the sample game: the towns' stages and
// the sample's field rows choose the map and its music.
#include <gtest/gtest.h>

#include "Event/TEventManager.h"
#include "Event/TScriptManager.h"
#include "Global/GameState.h"
#include "Field/TFieldManager.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;

// Starts the script as an event and runs the queues as the loading loop
// does; the scene requests in the order they came.
std::vector<SceneRequest> RunChange(const std::string& script, const std::string& argument) {
  TEventManager& events = *GetEventManager();
  events.StartEvent(script, argument);
  std::vector<SceneRequest> requests;
  for (int frame = 0; frame < 100; ++frame) {
    const bool empty = events.RunQueues();
    const SceneRequest request = events.TakeSceneRequest();
    if (request.code != SceneNone) requests.push_back(request);
    if (empty && events.GetPendingCount() == 0) break;
  }
  return requests;
}

TEST(SampleScenes, TheTownsExitsLeadToTheTownOfTheStoryStage) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  std::vector<SceneRequest> requests = RunChange("TownChange", "hus00f_03_00.bmap:1");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].code, SceneLeaveField);
  EXPECT_EQ(requests[1].code, SceneTown);
  EXPECT_EQ(requests[1].mapName, "hus00f_03_00a.bmap");
  EXPECT_EQ(requests[1].entry, 1u);
  EXPECT_EQ(FieldStopFlag, 0);
  EXPECT_EQ(GetInterfaceManager()->fadeLevel, 0.0f);

  GetEventManager()->SetGlobalFlag(41, 1);
  requests = RunChange("DropDungeon", "twn00f_00_00.bmap:0");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].code, SceneTownFromDungeon);
  EXPECT_EQ(requests[1].mapName, "twn00f_00_00f.bmap");
  // Every map a change names has its row; none fell back to "null.bmap".
  EXPECT_EQ(game.Log().find("Field.tbl holds neither"), std::string::npos) << game.Log();
  EXPECT_EQ(game.Close(), 0);
}

TEST(SampleScenes, TheExtraDungeonRunsOnTheSampleMapsAndItems) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  TItemManager& items = *GetItemManager();
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  for (const uint32_t id : {4100u, 4103u}) {
    const auto worn = items.CreateItem(id);
    items.PutInBag(worn);
    items.SetEquipped(worn->kind, 0, worn);
  }
  std::vector<SceneRequest> requests = RunChange("ExtraDungeon", "");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].code, SceneTown);
  EXPECT_EQ(requests[1].mapName, "dun05_ext00.bmap");
  EXPECT_TRUE(hero.IsExtraClass());

  // The starting bag's plain items may not come along.
  TItemManager::ItemList plain;
  items.ListItems(plain, TItem::KindPlain, TItemManager::ListBag, 0, 0);
  ASSERT_FALSE(plain.empty()) << "the sample's starting bag holds plain items";
  EXPECT_TRUE(RunChange("ExtraBarnOut", "").empty());
  for (const auto& [key, item] : plain) items.DeleteItem(item);
  const auto ex = items.CreateItem(5);
  EXPECT_EQ(ex->itemId, 105u) << "the sample's twin of item 5";
  items.PutInBag(ex);
  requests = RunChange("ExtraBarnOut", "");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].code, SceneDungeon);
  EXPECT_EQ(requests[1].mapName.substr(0, 6), "dun05_");
  EXPECT_NE(requests[1].mapName, "dun05_49_00.bmap");
  EXPECT_EQ(*GetFieldManager()->GetFloor(), 1u);

  requests = RunChange("ExtraDropDungeon", "");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].code, SceneTownFromDungeon);
  EXPECT_EQ(requests[1].mapName, "hus00f_09_00.bmap");
  EXPECT_FALSE(hero.IsExtraClass());
  EXPECT_FALSE(items.GetItem(ex->serial)) << "the Ex item stays behind";
  EXPECT_EQ(FieldStopFlag, 0);
  EXPECT_EQ(GetInterfaceManager()->fadeLevel, 0.0f);
  EXPECT_EQ(game.Log().find("Field.tbl holds neither"), std::string::npos) << game.Log();
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
