// The requests through the save file: a new game's board is kept by a save,
// and the sample save brings back its accepted request with the reward fixed
// for it, which the tavern's hand-over then pays.
#include <set>

#include "GameData/SaveFile.h"
#include "Quest/TQuestManager.h"
#include "Status/TStatusManager.h"
#include "barn_fixture.h"

namespace barn_test {
namespace {

class RequestSaveTest : public BarnTest {};

TEST_F(RequestSaveTest, ANewGamesBoardIsKeptByASave) {
  const std::set<uint32_t> drawn = GetQuestManager()->board;
  ASSERT_FALSE(drawn.empty());
  EXPECT_LE(drawn.size(), TQuestManager::BoardLimit);
  for (uint32_t id : drawn) EXPECT_LE(GetQuestManager()->GetQuestRecord(id)->level, 1u + 5u);
  SaveGame();
  GetQuestManager()->board = {10};
  ASSERT_TRUE(LoadGame()) << game->Log();
  EXPECT_EQ(GetQuestManager()->board, drawn);
}

TEST_F(RequestSaveTest, TheSampleSaveBringsBackItsClearedRequestWhoseRewardIsPaid) {
  game.reset();
  StartInTheSampleSave();
  TQuestManager& quests = *GetQuestManager();
  EXPECT_EQ(quests.GetAcceptedQuest(), 2u);
  EXPECT_EQ(quests.board, (std::set<uint32_t>{1, 2, 4}));
  EXPECT_EQ(quests.refreshCountdown, 1);
  EXPECT_EQ(quests.pendingMoney, 500u);
  ASSERT_EQ(quests.pendingItems.size(), 1u);
  EXPECT_EQ(quests.pendingItems.front()->itemId, 999u);
  ASSERT_TRUE(quests.IsCleared());
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  const uint32_t money = hero.GetMoney();
  const size_t feathers = GetItemManager()->HasItemInBag(999) ? 1 : 0;
  // The board's redraw after the payment is put off one time, so the board
  // shows the paid request gone rather than what a redraw happens to draw.
  quests.refreshCountdown = 2;
  quests.GiveReward();
  EXPECT_EQ(hero.GetMoney(), money + 500);
  EXPECT_EQ(GetQuestManager()->GetAcceptedQuest(), 0u);
  size_t bagFeathers = 0;
  for (const auto& [serial, item] : GetItemManager()->GetBag()) bagFeathers += item->itemId == 999 ? 1 : 0;
  EXPECT_EQ(bagFeathers, feathers + 1);
  EXPECT_EQ(GetQuestManager()->board.count(2), 0u);
  Frames(60);
  EXPECT_NE(game->Log().find("TQuestManager"), 0u);
}

}  // namespace
}  // namespace barn_test
