// Selling and the alchemist in tk00 on the sample town, played with the pad:
// the sample save sells its dagger to the blacksmith's shop in the forge and
// buys it back, the worn sword is refused, a rebuilt weapon shop pays and keeps
// nothing; a new game's polishing stone raises the shop level at the
// alchemist's counter and brings his reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "Char/TCharacter.h"
#include "Event/FacilityMenuFactory.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "GameData/SaveFile.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "Loop/TTownLoop.h"
#include "Shop/TBuildUpMenu.h"
#include "Shop/TShopManager.h"
#include "Shop/TShopMenu.h"
#include "Status/TStatusManager.h"
#include "field_steps.h"
#include "sample_world/sample_game_writer.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;

constexpr uint32_t Down = 0x2, Confirm = 0x10, Cancel = 0x20, Check = 0x80;
constexpr uint32_t Dagger = 3000;

// The commands the counters' scripts made, kept for the checks.
TShopMenu* shopOpened = nullptr;
// Set by the hooks below. Each visit clears its pointer first, so a wait for non-null sees the
// command of this visit and not that of the one before.
TBuildUpMenu* alchemistOpened = nullptr;

// Replaces the factory's makers, so that a counter's script builds the real menu while the test
// keeps a plain pointer to it. Has to run before the hero speaks to a counter.
void WatchTheCounters() {
  FacilityMenuFactory.makeShopMenu = [](uint32_t id) -> TEventCommand* { return shopOpened = new TShopMenu(id); };
  FacilityMenuFactory.makeBuildUpMenu = [](uint32_t id) -> TEventCommand* { return alchemistOpened = new TBuildUpMenu(id); };
}

// Tests the condition before each step and once more after the last, so a condition that already
// holds costs no frame and the default allows 600 steps. The condition may act as well as test,
// which GreetedUntil uses.
bool StepUntil(HeadlessGame& game, const std::function<bool()>& holds, int frames = 600) {
  for (int frame = 0; frame < frames; ++frame) {
    if (holds()) return true;
    game.Step();
  }
  return holds();
}

// A press, then frames until the shop waits in the state with nothing
// moving and the message window idle.
bool PressTo(HeadlessGame& game, uint32_t word, TShopMenu::State state) {
  game.ScriptButtons({word, 0});
  // Plays the press and its release before the first test. Without these frames a press that stays
  // in the same state, such as Down within TopMenuInput, would pass at once on the old state.
  game.Step(2);
  return StepUntil(game, [state] {
    return shopOpened->GetState() == state && !shopOpened->SlidesRunning() && !GetMessageWindow()->HasCommands();
  });
}

// Frames until the condition holds, the keeper's greeting confirmed page by page.
bool GreetedUntil(HeadlessGame& game, const std::function<bool()>& holds) {
  return StepUntil(game, [&] {
    // Runs in every test of the condition, so each page that shows its mark gets a confirm of its
    // own, however many pages the greeting has.
    if (GetMessageWindow()->pageMarkShown) game.ScriptButtons({Confirm, 0});
    return holds();
  });
}

// The town loop of the map, entered at the entry's point.
bool Enter(HeadlessGame& game, const char* map, uint32_t entry) {
  field_steps::Request(game, SceneTown, map, entry);
  return StepUntil(game, [&] { return game.FrontLoop<TTownLoop>() != nullptr; });
}

// A step in front of the counter, whose clerk stands behind it; the check button.
void StandAt(HeadlessGame& game, uint32_t object) {
  // The check press is of use only once the event manager is idle; the wait is bounded at 200
  // frames.
  for (int frame = 0; frame < 200 && GetEventManager()->IsBusy(); ++frame) game.Step();
  ASSERT_TRUE(GetEventManager()->HasEventObject(object));
  const D3DXVECTOR3 at = GetEventManager()->GetEventObject(object)->GetFrame()->GetPosition();
  // One unit toward smaller z from the clerk. The two steps run with the hero in the new place,
  // and the check button is only scripted here: the caller's next steps play it.
  game.FrontLoop<TTownLoop>()->GetHeroCharacter()->SetPosition({at.x, at.y, at.z - 1.0f});
  game.Step(2);
  game.ScriptButtons({Check, 0});
}

// At the counter, 売る, 武　器: the weapons of the bag listed.
void SellWeapons(HeadlessGame& game, uint32_t counter) {
  // A failed assert in StandAt leaves only StandAt, but shopOpened then stays null and the wait
  // below fails too. Callers wrap this function in ASSERT_NO_FATAL_FAILURE for the same reason.
  shopOpened = nullptr;
  StandAt(game, counter);
  ASSERT_TRUE(GreetedUntil(game, [] { return shopOpened != nullptr && shopOpened->GetState() == &TShopMenu::TopMenuInput; }));
  // The wait above looks at the state alone; these frames give slides and text time to finish
  // before the first key.
  game.Step(20);
  ASSERT_TRUE(PressTo(game, Down, &TShopMenu::TopMenuInput));
  ASSERT_TRUE(PressTo(game, Confirm, &TShopMenu::SellMenuInput));
  ASSERT_TRUE(PressTo(game, Confirm, &TShopMenu::SellListInput));
}

void Leave(HeadlessGame& game) {
  // Each cancel closes one level at most, so up to eight are sent, 40 frames apart, until the
  // event ends. From the item view the way out runs over the list, the source menu and the top
  // menu.
  for (int k = 0; k < 8 && GetEventManager()->IsEventRunning(); ++k) {
    game.ScriptButtons({Cancel, 0});
    game.Step(40);
  }
  ASSERT_FALSE(GetEventManager()->IsEventRunning());
  EXPECT_EQ(FieldControlFlag, 1);
}

std::vector<std::string> Lines(const char* list) {
  std::vector<std::string> lines;
  for (const TMenuText& text : *GetInterfaceManager()->GetTextList(list)) lines.push_back(text.text);
  return lines;
}

TEST(SellingRoad, TheSampleSaveSellsItsDaggerToTheBlacksmithsShopAndBuysItBack) {
  const std::filesystem::path save =
      vorn_tools::SampleSaveCopy(std::filesystem::path(VORN_SAMPLE_GAME_DIR) / "main" / "save" / "save00.dat");
  // The save is copied into the game's own folder by the options callback, so it is in place for
  // LoadGame and the sample copy is not played on.
  HeadlessGame game(HeadlessGame::Options{[save](const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "save");
    std::filesystem::copy_file(save, folder / "save" / "save00.dat");
  }});
  ASSERT_TRUE(game.Start()) << game.Log();
  game.Step(1);
  ASSERT_TRUE(LoadGame()) << game.Log();
  ASSERT_TRUE(Enter(game, "hus00f_05_00.bmap", 1)) << "the forge";
  WatchTheCounters();
  TItemManager& items = *GetItemManager();
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  const TItemManager::ItemPtr sword = items.GetEquipped(TItem::KindWeapon, 0);
  ASSERT_TRUE(sword);
  // Held as a pointer for the whole test, so its serial and name can still be read after the last
  // sale has removed the item from the manager.
  TItemManager::ItemPtr dagger;
  for (const auto& [serial, item] : items.GetBag()) {
    if (item->itemId == Dagger) dagger = item;
  }
  ASSERT_TRUE(dagger);
  const uint32_t money = hero.GetMoney();

  ASSERT_NO_FATAL_FAILURE(SellWeapons(game, 112));
  const std::vector<std::string> listed = Lines("item");
  ASSERT_GE(listed.size(), 2u);
  EXPECT_EQ(GetInterfaceManager()->GetWindowList("item")->front().extra, sword->serial) << "the worn sword first";
  const auto daggerLine = std::find_if(listed.begin(), listed.end(), [&](const std::string& line) { return line.find(dagger->name) != std::string::npos; });
  ASSERT_NE(daggerLine, listed.end());
  // The leading spaces are part of the match: a price of 160 would contain "60ベル" but not three
  // spaces before it.
  EXPECT_NE(daggerLine->find("   60ベル"), std::string::npos);
  ASSERT_TRUE(PressTo(game, Confirm, &TShopMenu::SellItemInput));
  // Scripted directly instead of through PressTo, because the refusal returns to the same
  // SellItemInput state and its text has to be caught while it stands.
  game.ScriptButtons({Confirm, 0});
  ASSERT_TRUE(StepUntil(game, [] { return GetMessageWindow()->lines[0] == "装備中のアイテムは売れません。"; }));
  ASSERT_TRUE(StepUntil(game, [] { return shopOpened->GetState() == &TShopMenu::SellItemInput && !shopOpened->SlidesRunning(); }));
  while (shopOpened->selectedSerial != dagger->serial && shopOpened->cursorRow < 7) ASSERT_TRUE(PressTo(game, Down, &TShopMenu::SellItemInput));
  // The loop above stops at row 7, the last of the eight visible rows, so a dagger that is not
  // listed fails here instead of looping on.
  ASSERT_EQ(shopOpened->selectedSerial, dagger->serial);
  ASSERT_TRUE(PressTo(game, Confirm, &TShopMenu::SellYesInput));
  game.ScriptButtons({Confirm, 0});
  // A fixed number of frames, since the state after a sale depends on whether items are left to
  // show.
  game.Step(40);
  EXPECT_EQ(hero.GetMoney(), money + 60);
  EXPECT_FALSE(items.IsInBag(dagger->serial));
  // Found under its old serial: the item itself moved to the stock, which is what lets the test
  // buy the same dagger back.
  EXPECT_EQ(GetShopManager()->GetShop(3)->GetStock().count(dagger->serial), 1u);
  Leave(game);

  // Bought back under 武　器 at 120.
  shopOpened = nullptr;
  StandAt(game, 112);
  ASSERT_TRUE(GreetedUntil(game, [] { return shopOpened != nullptr && shopOpened->GetState() == &TShopMenu::TopMenuInput; }));
  game.Step(20);
  ASSERT_TRUE(PressTo(game, Confirm, &TShopMenu::BuyMenuInput));
  ASSERT_TRUE(PressTo(game, Confirm, &TShopMenu::StockListInput));
  while (shopOpened->selectedSerial != dagger->serial && shopOpened->cursorRow < 7) ASSERT_TRUE(PressTo(game, Down, &TShopMenu::StockListInput));
  ASSERT_EQ(shopOpened->selectedSerial, dagger->serial);
  ASSERT_TRUE(PressTo(game, Confirm, &TShopMenu::BuyYesInput));
  EXPECT_EQ(GetMessageWindow()->lines[0], dagger->name + "は120ベルですがよろしいですか？");
  game.ScriptButtons({Confirm, 0});
  game.Step(40);
  EXPECT_TRUE(items.IsInBag(dagger->serial));
  // Sold at 60 and bought at 120, the dagger costs 60 in all, so the save must hold at least that
  // much for the purchase to succeed.
  EXPECT_EQ(hero.GetMoney(), money + 60 - 120);
  Leave(game);

  // The weapon shop after a rebuild holds 30 entries: paid, and gone.
  ASSERT_TRUE(Enter(game, field_steps::TownMap, 6)) << "out of the forge";
  GetShopManager()->RebuildAllStock();
  // The last part rests on a full stock, so the 30 entries are checked before the sale.
  ASSERT_EQ(GetShopManager()->GetShop(1)->GetStock().size(), 30u);
  ASSERT_NO_FATAL_FAILURE(SellWeapons(game, 110));
  ASSERT_TRUE(PressTo(game, Confirm, &TShopMenu::SellItemInput));
  while (shopOpened->selectedSerial != dagger->serial && shopOpened->cursorRow < 7) ASSERT_TRUE(PressTo(game, Down, &TShopMenu::SellItemInput));
  ASSERT_TRUE(PressTo(game, Confirm, &TShopMenu::SellYesInput));
  game.ScriptButtons({Confirm, 0});
  game.Step(40);
  EXPECT_EQ(hero.GetMoney(), money + 150 - 300 + 150);
  // The manager no longer finds the serial, although the test's own pointer still keeps the object
  // alive.
  EXPECT_FALSE(items.GetItem(dagger->serial)) << "not in the stock, not filed";
  Leave(game);
  EXPECT_EQ(game.Close(), 0);
}

TEST(SellingRoad, APolishingStoneRaisesANewGamesShopLevelAtTheAlchemistsCounter) {
  HeadlessGame game;
  ASSERT_NE(field_steps::NewGameIn<TTownLoop>(game, SceneTown, field_steps::TownMap), nullptr) << game.Log();
  GetShopManager()->RebuildAllStock();
  WatchTheCounters();
  // A stone of the item shop's, in the bag as if bought.
  ASSERT_TRUE(GetItemManager()->AddToBag(GetItemManager()->CreateItem(5003)));
  // The starting level is pinned so that the 2 expected later proves a rise.
  ASSERT_EQ(GetShopManager()->GetLevel(), 1);
  alchemistOpened = nullptr;
  StandAt(game, 113);
  ASSERT_TRUE(GreetedUntil(game, [] {
    return alchemistOpened != nullptr && alchemistOpened->GetState() == &TBuildUpMenu::ItemListInput && !alchemistOpened->SlidesRunning();
  })) << game.Log();
  // The flag is 0 while the counter's event runs and 1 again after it, as the end of the test
  // checks.
  EXPECT_EQ(FieldControlFlag, 0);
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(995), 1) << "the alchemist introduced himself";
  const std::vector<std::string> listed = Lines("item");
  ASSERT_FALSE(listed.empty());
  // Each pass sends one confirm and waits for rest: the first goes from the list to the pick
  // state, a later one from there to the question. In between, Down moves off an item that is not
  // the stone, so the next confirm falls on the neighbour.
  while (alchemistOpened->GetState() != &TBuildUpMenu::HandOverYesInput) {
    game.ScriptButtons({Confirm, 0});
    game.Step(30);
    ASSERT_TRUE(StepUntil(game, [] { return !alchemistOpened->SlidesRunning() && !GetMessageWindow()->HasCommands(); }));
    if (alchemistOpened->GetState() == &TBuildUpMenu::ItemPickInput &&
        GetItemManager()->GetItem(alchemistOpened->selectedSerial)->itemId != 5003) {
      game.ScriptButtons({Down, 0});
      game.Step(4);
    }
  }
  EXPECT_EQ(GetMessageWindow()->lines[0], "磨きの石を渡してよろしいですか？");
  game.ScriptButtons({Confirm, 0});
  // Waits for the fourth line of the closing page, with 900 frames instead of 600 because the
  // whole speech is typed before it.
  ASSERT_TRUE(StepUntil(game, [] { return GetMessageWindow()->lines[3] == "またよろしく頼む。"; }, 900));
  EXPECT_EQ(GetShopManager()->GetLevel(), 2);
  // The reward comes only after this page is confirmed, so the item is waited for and not tested
  // at once.
  game.ScriptButtons({Confirm, 0});
  ASSERT_TRUE(StepUntil(game, [] { return GetItemManager()->HasItem(TBuildUpMenu::RewardItemId); }));
  const TNoticeBanner& banner = GetInterfaceManager()->GetNoticeBanner();
  // The notice may be on show already or be first in the queue behind another one; either is
  // accepted.
  EXPECT_TRUE(banner.GetCurrentText() == "錬金術師の魂を手に入れた" ||
              (!banner.GetWaiting().empty() && banner.GetWaiting().front() == "錬金術師の魂を手に入れた"));
  game.Step(60);
  // Whatever the event still shows is cancelled, at most six times, before the field must have
  // control again.
  for (int k = 0; k < 6 && GetEventManager()->IsEventRunning(); ++k) {
    game.ScriptButtons({Cancel, 0});
    game.Step(40);
  }
  EXPECT_FALSE(GetEventManager()->IsEventRunning());
  EXPECT_EQ(FieldControlFlag, 1);
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
