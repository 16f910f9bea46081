// A save made in the middle of the chapter and loaded from the title of a
// game started afresh: the loaded town goes on with the story's flags, the
// items in the bag and in storage, the money, the accepted request and its
// board, the shops' shared level with stocks drawn for it, and the hired
// companion with what is left of his contract; and the loaded town's way on
// to the square leads the hero back into the story's streets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Event/TEventManager.h"
#include "EventCommand/TJoinAllyCommand.h"
#include "Field/TFieldManager.h"
#include "GameData/NewGameReset.h"
#include "GameData/SaveFile.h"
#include "Global/GameState.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Loop/TLoadingLoop.h"
#include "Screen/LoadingLoopMaker.h"
#include "Loop/TTownLoop.h"
#include "Screen/TTitleLoop.h"
#include "Quest/TQuestManager.h"
#include "Shop/TShopManager.h"
#include "Status/TAllyStatus.h"
#include "Status/TStatusManager.h"
#include "TMainClass.h"
#include "screen_steps.h"

namespace {

using vorn_test::HeadlessGame;
using vorn_tools::Bytes;

// What the chapter goes on with.
struct ChapterState {
  std::map<uint32_t, uint16_t> flags;
  std::multiset<uint32_t> bag, storage;
  uint32_t money = 0;
  uint32_t accepted = 0, pendingMoney = 0;
  std::set<uint32_t> board;
  uint16_t refreshCountdown = 0;
  uint32_t shopExperience = 0;
  uint8_t shopLevel = 0;
  struct Companion {
    uint32_t monster, level, endFlag;
    int32_t hp;
    uint16_t contract;
    bool operator==(const Companion&) const = default;
  };
  std::vector<Companion> companions;
  uint32_t day = 0;

  static ChapterState Take() {
    ChapterState state;
    state.flags = GetEventManager()->GetGlobalFlags();
    for (const auto& [serial, item] : GetItemManager()->GetBag()) state.bag.insert(item->itemId);
    for (const auto& [serial, item] : GetItemManager()->GetStorage()) state.storage.insert(item->itemId);
    state.money = GetStatusManager()->GetHeroStatus()->GetMoney();
    const TQuestManager& quests = *GetQuestManager();
    state.accepted = quests.GetAcceptedQuest();
    state.pendingMoney = quests.pendingMoney;
    state.board = quests.board;
    state.refreshCountdown = quests.refreshCountdown;
    state.shopExperience = GetShopManager()->GetExperience();
    state.shopLevel = GetShopManager()->GetLevel();
    for (const auto& ally : *GetFieldManager()->GetCompanions()) {
      state.companions.push_back({ally->MonsterId, ally->Level, ally->EndFlag, ally->Hp, ally->ContractDays});
    }
    state.day = DayCounter;
    return state;
  }
};

// Flags the derived ones aside: a load works those out again.
std::map<uint32_t, uint16_t> Saved(std::map<uint32_t, uint16_t> flags) {
  for (uint32_t id : {993u, 10000u, 11998u, 12000u}) flags.erase(id);
  return flags;
}

// The middle of the chapter: the informant met and the scholar's request
// taken, the tower's first two fights won, the tavern's pass and a
// request taken, the veteran hired for his three rests, money spent and
// earned, the shops' shared level risen.
void PlayToTheMiddle() {
  TEventManager& events = *GetEventManager();
  for (const auto& [id, value] : std::map<uint32_t, uint16_t>{
           {1, 1}, {2, 1}, {3, 1}, {9302, 1}, {9001, 2}, {9002, 1}, {4001, 1}, {9004, 1}, {107, 0}}) {
    events.SetGlobalFlag(id, value);
  }
  TItemManager& items = *GetItemManager();
  items.GiveItem(items.CreateItem(9409), false, false);
  items.StoreOrDiscard(items.CreateItem(9412), false, false);
  GetStatusManager()->GetHeroStatus()->SetMoney(4321);
  TQuestManager& quests = *GetQuestManager();
  ASSERT_FALSE(quests.board.empty());
  quests.AcceptQuest(*quests.board.begin());
  GetShopManager()->SetLevel(3);
  GetShopManager()->SetExperience(250);
  GetShopManager()->RebuildAllStock();
  TJoinAllyCommand hire(10002, 5, 0, 0, 3, 0, 0, 4001, 0, 0, 0, 0, 0, 0, 0, 0);
  hire.Execute();
  DayCounter = 3;
}

constexpr uint32_t Down = 0x2;
constexpr const char* LoadedTown = "hus00f_07_00.bmap";
constexpr uint32_t WayInEntry = 5;  // in front of the town's way on to the square

bool InTheSquare(HeadlessGame& game) {
  return game.FrontLoop<TTownLoop>() != nullptr &&
         GetFieldManager()->GetCurrentField()->mapFile == "twn00f_00_00a.bmap";
}

Bytes ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(MidChapterSave, TheLoadFromTheTitleGoesOnWhereTheSaveWasMade) {
  Bytes save;
  ChapterState before;
  {
    HeadlessGame game;
    ASSERT_TRUE(game.Start());
    game.Step(1);
    ResetGameData();
    PlayToTheMiddle();
    SaveGame();
    before = ChapterState::Take();
    save = ReadBytes(game.GameFolder() / "save" / "save00.dat");
    ASSERT_FALSE(save.empty()) << game.Log();
    EXPECT_EQ(game.Close(), 0);
  }
  ASSERT_EQ(before.companions.size(), 1u);
  ASSERT_NE(before.accepted, 0u);

  HeadlessGame game(HeadlessGame::Options{
      [&](const std::filesystem::path& folder) { screen_steps::WriteFile(folder / "save" / "save00.dat", save); }});
  ASSERT_TRUE(game.Start());
  TTitleLoop* title = screen_steps::AtTheMenu(game);
  ASSERT_NE(title, nullptr);
  ASSERT_EQ(title->GetCursor(), 1) << "the title offers the load";
  game.ScriptButtons({0x10});
  game.Step(121);
  ASSERT_NE(game.FrontLoop<TLoadingLoop>(), nullptr) << game.Log();
  game.Step(2);
  ASSERT_NE(game.FrontLoop<TTownLoop>(), nullptr) << game.Log();
  EXPECT_EQ(GetFieldManager()->GetCurrentField()->mapFile, LoadedTown);

  const ChapterState after = ChapterState::Take();
  EXPECT_EQ(Saved(after.flags), Saved(before.flags));
  EXPECT_EQ(after.bag, before.bag);
  EXPECT_EQ(after.storage, before.storage);
  EXPECT_EQ(after.money, before.money);
  EXPECT_EQ(after.accepted, before.accepted);
  EXPECT_EQ(after.pendingMoney, before.pendingMoney);
  EXPECT_EQ(after.board, before.board);
  EXPECT_EQ(after.refreshCountdown, before.refreshCountdown);
  EXPECT_EQ(after.shopExperience, before.shopExperience);
  EXPECT_EQ(after.shopLevel, before.shopLevel);
  EXPECT_EQ(after.companions, before.companions);
  EXPECT_EQ(after.day, before.day);
  // The stocks are drawn again for the saved level: every shop offers something.
  for (const auto& [id, shop] : GetShopManager()->GetShops()) EXPECT_FALSE(shop.GetStock().empty()) << "shop " << id;

  // The loaded town's west road leads on to the square, where the chapter goes on.
  GetEventManager()->RequestScene({SceneTown, LoadedTown, WayInEntry});
  game.LoopStack().Clear();
  game.LoopStack().AddLoop(MakeLoadingLoop(&game.Game()));
  game.Step(4);
  ASSERT_NE(game.FrontLoop<TTownLoop>(), nullptr) << game.Log();
  game.HoldButtons(Down);
  for (int frame = 0; frame < 600 && !InTheSquare(game); ++frame) game.Step();
  game.HoldButtons(0);
  EXPECT_TRUE(InTheSquare(game)) << GetFieldManager()->GetCurrentField()->mapFile;
  EXPECT_EQ(GetStatusManager()->GetHeroStatus()->GetMoney(), before.money);
  EXPECT_EQ(GetFieldManager()->GetCompanions()->size(), 1u);
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
