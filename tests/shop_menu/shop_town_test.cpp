// The shop counters of the new game's town and its forge in tk00: the check
// button in front of each counter opens its shop over the field after the
// clerk's greeting, the weapon shop sells the new game's money a dagger, the
// item shop a bread into the bag, and cancel hands the pad back; a rest or a
// load draws the stocks anew.
#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "GameData/SaveFile.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "Loop/TTownLoop.h"
#include "NightRest.h"
#include "Shop/TShopManager.h"
#include "Status/TStatusManager.h"
#include "field_steps.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;

constexpr uint32_t Confirm = 0x10, Cancel = 0x20, Down = 0x02, Check = 0x80;

// A press, then frames for the screens' slides and the clerk's typing.
void Press(HeadlessGame& game, uint32_t word, int frames = 60) {
  game.ScriptButtons({word, 0});
  game.Step(frames);
}

std::vector<std::string> TextsOf(const char* list) {
  std::vector<std::string> texts;
  for (const TMenuText& text : *GetInterfaceManager()->GetTextList(list)) texts.push_back(text.text);
  return texts;
}

// The hero a step in front of the counter (the clerk stands behind it), the
// check button, the clerk's greeting, frames until the shop stands.
void OpenCounter(HeadlessGame& game, uint32_t object) {
  for (int frame = 0; frame < 200 && GetEventManager()->IsBusy(); ++frame) game.Step();
  ASSERT_TRUE(GetEventManager()->HasEventObject(object));
  const D3DXVECTOR3 at = GetEventManager()->GetEventObject(object)->GetFrame()->GetPosition();
  game.FrontLoop<TTownLoop>()->GetHeroCharacter()->SetPosition({at.x, at.y, at.z - 1.0f});
  game.Step(2);
  Press(game, Check, 2);
  ASSERT_TRUE(GetEventManager()->IsEventRunning());
  // The clerk's greeting, page by page, until the shop's top list stands.
  for (int frame = 0; frame < 600 && GetInterfaceManager()->GetTextListCount() == 0; ++frame) {
    if (GetMessageWindow()->pageMarkShown) game.ScriptButtons({Confirm, 0});
    game.Step();
  }
  game.Step(60);
  EXPECT_EQ(FieldControlFlag, 0);
}

// Cancel until the shop has gone and the event ended.
void Leave(HeadlessGame& game) {
  for (int k = 0; k < 5 && GetEventManager()->IsEventRunning(); ++k) Press(game, Cancel);
  EXPECT_FALSE(GetEventManager()->IsEventRunning());
  EXPECT_EQ(FieldControlFlag, 1);
  EXPECT_EQ(GetInterfaceManager()->GetTextListCount(), 0u);
}

TEST(ShopCounters, TheCountersOpenTheirShopsAndANewGameBuysADaggerAndABread) {
  HeadlessGame game;
  ASSERT_NE(field_steps::NewGameIn<TTownLoop>(game, SceneTown, field_steps::TownMap), nullptr) << game.Log();
  GetShopManager()->RebuildAllStock();  // as the title's new game does
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  ASSERT_EQ(hero.GetMoney(), 200u);

  OpenCounter(game, 110);
  EXPECT_EQ(TextsOf("loot"), (std::vector<std::string>{"武器屋", "所持金    200ベル", "買う", "売る"}));
  Press(game, Confirm);
  Press(game, Confirm);  // 武器: the dagger, the cheapest, first
  EXPECT_EQ(TextsOf("item").size(), 8u) << "ten weapons, eight on the page";
  Press(game, Confirm);
  EXPECT_EQ(GetMessageWindow()->lines[0], "ダガーは120ベルですがよろしいですか？");
  Press(game, Confirm);  // はい
  EXPECT_EQ(hero.GetMoney(), 80u);
  EXPECT_TRUE(GetItemManager()->HasItemInBag(3000)) << "ダガー in the bag";
  Leave(game);

  OpenCounter(game, 111);
  EXPECT_EQ(TextsOf("loot")[0], "道具屋");
  Press(game, Confirm);
  Press(game, Confirm);  // アイテム: the bread first
  Press(game, Confirm);
  Press(game, Confirm);  // はい
  EXPECT_EQ(hero.GetMoney(), 70u);
  EXPECT_TRUE(GetItemManager()->HasItemInBag(1)) << "パン in the bag";
  EXPECT_EQ(TextsOf("loot")[1], "所持金     70ベル");
  Leave(game);

  // The blacksmith's shop stands in the forge.
  field_steps::Request(game, SceneTown, "hus00f_05_00.bmap", 1);
  for (int frame = 0; frame < 60 && game.FrontLoop<TTownLoop>() == nullptr; ++frame) game.Step();
  OpenCounter(game, 112);
  EXPECT_EQ(TextsOf("loot")[0], "鍛冶屋の店");
  Leave(game);
  EXPECT_EQ(game.Close(), 0);
}

TEST(ShopCounters, ARestAndALoadDrawTheStocksAnew) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  TShopManager& shops = *GetShopManager();
  const auto serialsOf = [&] {
    std::vector<uint32_t> serials;
    for (const auto& [serial, item] : shops.GetShop(1)->GetStock()) serials.push_back(serial);
    return serials;
  };
  const std::vector<uint32_t> first = serialsOf();
  ASSERT_EQ(first.size(), 30u) << "ten weapons, rings and armour";
  shops.SetLevel(2);
  shops.SetExperience(150);
  SaveGame();
  shops.Reset();
  RestOvernight();
  const std::vector<uint32_t> rested = serialsOf();
  EXPECT_EQ(rested.size(), 30u);
  EXPECT_NE(rested, first);
  ASSERT_TRUE(LoadGame()) << game.Log();
  EXPECT_EQ(shops.GetLevel(), 2) << "the saved shop block";
  EXPECT_EQ(shops.GetExperience(), 150u);
  EXPECT_NE(serialsOf(), rested);
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
