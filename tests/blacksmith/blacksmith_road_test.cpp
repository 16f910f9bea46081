// The blacksmith in tk00 in the sample town's forge, played with the pad: the
// keeper greets and opens the menu on the check button, on a new game and on the
// sample save.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include "BlackSmith/TBlackSmithMenu.h"
#include "Char/TCharacter.h"
#include "Common/vornString.h"
#include "Event/FacilityMenuFactory.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "GameData/SaveFile.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "Loop/TTownLoop.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "field_steps.h"
#include "sample_world/sample_game_writer.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;
using vornSDK::Common::MakeString;

// One bit for each button, with the directions and Confirm and Cancel on the same bits as in the
// fixture. Check is what speaks to the keeper.
constexpr uint32_t Up = 0x1, Down = 0x2, Right = 0x8, Confirm = 0x10, Cancel = 0x20, Check = 0x80;
// The forge, behind the first town's south-east door, and the blacksmith's
// counter in it.
constexpr const char* Forge = "hus00f_05_00.bmap";
constexpr uint32_t Counter = 110;

// The command the keeper's script made, kept for the checks.
TBlackSmithMenu* opened = nullptr;

void WatchTheMenu() {
  // Replaces the factory's maker, so it has to be installed before the keeper's script asks for a
  // menu. The pointer kept in opened does not hold the menu alive.
  FacilityMenuFactory.makeBlackSmithMenu = []() -> TEventCommand* { return opened = new TBlackSmithMenu; };
}

// Frames until the condition holds (at most `frames`); whether it did.
bool StepUntil(HeadlessGame& game, const std::function<bool()>& holds, int frames = 600) {
  // The condition is tested before each step, so one that already holds costs no frame, and once
  // more after the last step.
  for (int frame = 0; frame < frames; ++frame) {
    if (holds()) return true;
    game.Step();
  }
  return holds();
}

void Press(HeadlessGame& game, uint32_t word) {
  // The script holds the word for one frame and nothing for the next, and two steps play both, so
  // the same button can be pressed again right away.
  game.ScriptButtons({word, 0});
  game.Step(2);
}

// Answers the live list, not a copy: its contents follow the menu as the game steps.
const TTextList& Texts(const char* list) { return *GetInterfaceManager()->GetTextList(list); }

// Frames until the keeper's menu waits in the state with nothing moving.
bool Await(HeadlessGame& game, TBlackSmithMenu::State state) {
  // Reads opened without a null test, so it may be called only once the menu exists. Messages are
  // not waited for; Said does that.
  return StepUntil(game, [state] { return opened->GetState() == state && !opened->MovesPending(); });
}

// The line of the message window as it stood when everything queued was
// typed (before the blacksmith cleared it again).
std::string Said(HeadlessGame& game, int line = 0) {
  std::string said;
  // With an empty queue the answer is an empty string, so this has to be called while the message
  // is still waiting to be typed.
  for (int frame = 0; frame < 1500 && GetMessageWindow()->HasCommands(); ++frame) {
    game.Step();
    if (!GetMessageWindow()->lines[line].empty()) said = GetMessageWindow()->lines[line];
  }
  return said;
}

// Into the forge, and the check button in front of the blacksmith's counter;
// true when the top screen has slid in.
bool OpenAtTheKeeper(HeadlessGame& game) {
  field_steps::Request(game, SceneTown, Forge, 1);
  if (!StepUntil(game, [&] { return game.FrontLoop<TTownLoop>() != nullptr; })) return false;
  WatchTheMenu();
  // The check button is of use only when no event is running, so the ones that start with the map
  // get up to 200 frames to finish.
  for (int frame = 0; frame < 200 && GetEventManager()->IsBusy(); ++frame) game.Step();
  EXPECT_TRUE(GetEventManager()->HasEventObject(Counter));
  if (!GetEventManager()->HasEventObject(Counter)) return false;
  // A step in front of the counter, whose keeper stands behind it.
  const D3DXVECTOR3 at = GetEventManager()->GetEventObject(Counter)->GetFrame()->GetPosition();
  game.FrontLoop<TTownLoop>()->GetHeroCharacter()->SetPosition({at.x, at.y, at.z - 1.0f});
  game.Step(2);
  // Forgets the menu of an earlier visit, so the wait below cannot be satisfied by an old pointer.
  opened = nullptr;
  game.ScriptButtons({Check, 0});
  // The keeper's greeting first, each page confirmed.
  return StepUntil(game, [&game] {
           // The condition also acts: whenever a page of the greeting waits at its mark it scripts
           // a Confirm, without which the keeper would not come to open the menu. It becomes true
           // once the menu has been made and stands on the top screen, so the Await after it finds
           // opened set.
           if (GetMessageWindow()->pageMarkShown) game.ScriptButtons({Confirm, 0});
           return opened != nullptr && opened->GetState() == &TBlackSmithMenu::TopLoop;
         }) &&
         Await(game, &TBlackSmithMenu::TopLoop);
}

// From the top screen's repair entry into 全修理 and its answer.
std::string RepairAllAnswer(HeadlessGame& game) {
  Press(game, Confirm);
  EXPECT_TRUE(Await(game, &TBlackSmithMenu::RepairCategoryLoop));
  // Repair all is the first category, so Confirm takes it without moving the cursor. The menu is
  // left at whatever the answer leads to.
  Press(game, Confirm);
  return Said(game);
}

// The shops' fixed dagger (a skill above, a stone below), in the bag as if bought.
constexpr uint32_t Dagger = 3000, SoldiersSword = 3250, PolishingStone = 5003;
void GiveADagger() {
  TItemManager& items = *GetItemManager();
  // ASSERT_TRUE returns without a value, so the helper has to be void; a failure is recorded but
  // does not stop the calling test.
  ASSERT_TRUE(items.AddToBag(items.CreateItem(Dagger)));
}

// A game whose save folder holds the sample save.
HeadlessGame::Options SampleSaveGame() {
  const std::filesystem::path save =
      vorn_tools::SampleSaveCopy(std::filesystem::path(VORN_SAMPLE_GAME_DIR) / "main" / "save" / "save00.dat");
  // The options are handed back before the game uses them, so the lambda holds the path by value.
  return HeadlessGame::Options{[save](const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "save");
    std::filesystem::copy_file(save, folder / "save" / "save00.dat");
  }};
}

// Started, the sample save loaded and the town entered.
bool IntoTheTownFromTheSampleSave(HeadlessGame& game) {
  if (!game.Start()) return false;
  game.Step(1);
  // The save is loaded before the town is asked for, so the town is entered with the loaded hero
  // and items.
  if (!LoadGame()) return false;
  field_steps::Request(game, SceneTown, field_steps::TownMap);
  return StepUntil(game, [&] { return game.FrontLoop<TTownLoop>() != nullptr; });
}

TEST(BlackSmithRoad, ANewGamesKeeperOpensTheBlacksmithWithNothingToRepairAndADaggerTooDearToRefine) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  ASSERT_NE(field_steps::IntoTheTownFromTheTitle(game), nullptr) << game.Log();
  // The dagger has to be in the bag before the refine list is opened, because it is the single row
  // the test expects there.
  GiveADagger();
  ASSERT_TRUE(OpenAtTheKeeper(game)) << game.Log();
  EXPECT_EQ(Texts("loot").back().text, "所持金    200ベル");
  EXPECT_EQ(Texts("loot").front().text, "修　理");
  EXPECT_EQ(RepairAllAnswer(game), "修理する必要はないようだな。");
  // With nothing to repair there is no question to answer, and the menu goes back to its
  // categories by itself.
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::RepairCategoryLoop));
  Press(game, Cancel);
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::TopLoop));
  // Refine is the fourth entry, and coming back from repair leaves the cursor on the first, so
  // three presses reach it.
  for (int k = 0; k < 3; ++k) Press(game, Down);
  Press(game, Confirm);
  // The help fills several lines, and its third is enough to tell it from the repair help.
  EXPECT_EQ(Said(game, 2), "ります。") << "the refine help";
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::BrowseRefineList)) << "the bag's refinable items";
  const TItemRecord* dagger = GetItemManager()->GetItemRecord(Dagger);
  ASSERT_NE(dagger, nullptr);
  ASSERT_EQ(Texts("createselect").size(), 1u);
  EXPECT_EQ(Texts("createselect").front().text, MakeString("  %- 16s    500ベル", dagger->name.c_str()));
  Press(game, Confirm);
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::ChooseRefineItem));
  // The first Confirm went from the list to its row choice; this one asks for the dagger. The
  // price of 500 against 200 in hand brings the refusal instead of a yes or no, and the money
  // stays as it was.
  Press(game, Confirm);
  EXPECT_EQ(Said(game), "ベルが足りないようだねぇ。") << game.Log();
  EXPECT_EQ(GetStatusManager()->GetHeroStatus()->GetMoney(), 200u);
  // The keeper's greeting leaves global flag 991 set.
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(991), 1) << "greeted once";
  EXPECT_EQ(game.Close(), 0);
}

TEST(BlackSmithRoad, TheSampleSavesWornRingIsRepairedBesideItsRepairedSwordAndRefinedToSilver) {
  HeadlessGame game(SampleSaveGame());
  ASSERT_TRUE(IntoTheTownFromTheSampleSave(game)) << game.Log();
  TItemManager& items = *GetItemManager();
  // Both pointers are taken before the menu opens and stay valid through the test, also when the
  // ring has left the item manager.
  const TItemManager::ItemPtr copper = items.GetEquipped(TItem::KindRing, 0);
  const TItemManager::ItemPtr sword = items.GetEquipped(TItem::KindWeapon, 0);
  ASSERT_TRUE(copper);
  ASSERT_TRUE(sword);
  ASSERT_TRUE(OpenAtTheKeeper(game)) << game.Log();
  EXPECT_EQ(Texts("loot").back().text, "所持金  12345ベル");

  // 全修理 names its price, the ring's alone: the sword comes repaired; no.
  EXPECT_EQ(sword->GetDurability(), sword->GetMaxDurability());
  EXPECT_EQ(RepairAllAnswer(game), "全修理すると4ベルだけどいいかい？");
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::RepairAllAnswer));
  // The question starts on yes, so one Down and Confirm declines it and returns to the categories
  // with nothing repaired.
  Press(game, Down);
  Press(game, Confirm);
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::RepairCategoryLoop));
  // 武　器: nothing of the bag's to repair.
  Press(game, Down);
  Press(game, Confirm);
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::RepairListLoop));
  // The bag tab is empty although the worn sword counts as a weapon, because it stands at full
  // durability and such items get no row.
  EXPECT_TRUE(Texts("fixselect").empty());
  Press(game, Cancel);
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::RepairCategoryLoop));
  // 指　輪: the worn ring at 4.
  Press(game, Down);
  Press(game, Confirm);
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::RepairListLoop));
  ASSERT_EQ(Texts("fixselect").size(), 1u);
  EXPECT_EQ(Texts("fixselect").front().text, MakeString("  %- 16s      4ベル", copper->name.c_str()));
  // The row's tag is the serial, which proves that it is the worn ring itself and not another of
  // the same name.
  EXPECT_EQ(Texts("fixselect").front().tag, copper->serial);
  Press(game, Cancel);
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::RepairCategoryLoop));
  Press(game, Cancel);
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::TopLoop));

  // 精　錬: the copper ring to silver, unequipped, in the bag, and the first by-product.
  for (int k = 0; k < 3; ++k) Press(game, Down);
  Press(game, Confirm);
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::BrowseRefineList));
  ASSERT_EQ(Texts("createselect").size(), 1u);
  EXPECT_EQ(Texts("createselect").front().text, MakeString("  %- 16s    300ベル", copper->name.c_str()));
  Press(game, Confirm);
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::ChooseRefineItem));
  Press(game, Confirm);
  EXPECT_EQ(Said(game, 0), MakeString("%sから銀の指輪を精錬すると", copper->name.c_str()));
  // Said has emptied the queue but the question is still on screen, so its second line can be read
  // directly.
  EXPECT_EQ(GetMessageWindow()->lines[1], "300ベルだけどいいかい？");
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::ChooseRefineYes));
  Press(game, Confirm);
  // The by-product's words stop at a page mark and wait for a button. The refining is done by
  // then, and the Confirm after it leads back to the list.
  ASSERT_TRUE(StepUntil(game, [] { return GetMessageWindow()->pageMarkShown; }));
  EXPECT_EQ(GetMessageWindow()->lines[0], "これは精錬の時に出来た副産物だ。");
  Press(game, Confirm);
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::BrowseRefineList)) << "no refinable item left";
  EXPECT_EQ(GetStatusManager()->GetHeroStatus()->GetMoney(), 12345u - 300u);
  // The serial is read from the test's own pointer; the item manager no longer knows the copper
  // ring, and the ring slot is empty.
  EXPECT_FALSE(items.GetItem(copper->serial));
  EXPECT_FALSE(items.GetEquipped(TItem::KindRing, 0));
  // The refined ring is not put on the hero, so it is looked for in the bag. One silver ring was
  // there before, so a count of 1 would mean that nothing was added.
  size_t silver = 0, byProduct = 0;
  for (const auto& [serial, item] : items.GetBag()) {
    silver += item->itemId == 4104 ? 1 : 0;
    byProduct += item->itemId == 8001 ? 1 : 0;
  }
  EXPECT_EQ(silver, 2u) << "the bag's own silver ring and the refined one";
  EXPECT_EQ(byProduct, 1u);
  // Global flag 9008 stands at 1 once the first by-product has been handed over.
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(9008), 1);
  EXPECT_EQ(game.Close(), 0);
}

// The names of the socket pictures of the panel (after its twelve fixed
// windows).
std::vector<std::string> SocketPictures() {
  std::vector<std::string> names;
  size_t k = 0;
  for (const TMenuWindow& window : *GetInterfaceManager()->GetWindowList("hole")) {
    // The count goes up for every window, so the first twelve are passed over and names start with
    // the thirteenth. A panel without sockets gives an empty list.
    if (k++ >= 12) names.push_back(window.name);
  }
  return names;
}

// From the top screen into the weapons of the service, then its socket view
// on the item of the serial.
bool IntoTheWeaponsView(HeadlessGame& game, uint16_t service, uint32_t serial) {
  // The presses are counted from the first entry, so the top screen's cursor must be at 0 when
  // this is called.
  for (uint16_t k = 0; k < service; ++k) Press(game, Down);
  Press(game, Confirm);
  if (!Await(game, &TBlackSmithMenu::ChooseCategory)) return false;
  // Weapons are the first category, so Confirm alone chooses them.
  Press(game, Confirm);
  if (!Await(game, &TBlackSmithMenu::BrowseItemList)) return false;
  Press(game, Confirm);
  if (!Await(game, &TBlackSmithMenu::BrowseSocketView)) return false;
  // Down inside the socket view changes the item shown, so the loop walks the list until the
  // wanted serial comes up. After eight moves it gives up, and the result is false if the item was
  // not among them.
  for (int k = 0; k < 8 && opened->itemSerial != serial; ++k) {
    Press(game, Down);
    Await(game, &TBlackSmithMenu::BrowseSocketView);
  }
  return opened->itemSerial == serial;
}

TEST(BlackSmithRoad, ADaggersStoneIsBrokenOutAndComposeOpensTheSameView) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  ASSERT_NE(field_steps::IntoTheTownFromTheTitle(game), nullptr) << game.Log();
  GiveADagger();
  ASSERT_TRUE(OpenAtTheKeeper(game)) << game.Log();
  TItemManager& items = *GetItemManager();
  TItemManager::ItemPtr dagger;
  for (const auto& [serial, item] : items.GetBag()) {
    if (item->itemId == Dagger) dagger = item;
  }
  ASSERT_TRUE(dagger);
  // Noted before the break, since the dagger is gone afterwards and its sockets can no longer be
  // asked through the item manager.
  const uint32_t skill = dagger->socketSerials[0], stone = dagger->lowerSocketSerials[0];
  ASSERT_NE(skill, 0u);
  ASSERT_NE(stone, 0u);

  ASSERT_TRUE(IntoTheWeaponsView(game, TBlackSmithMenu::ModeBreak, dagger->serial)) << game.Log();
  std::vector<std::string> names;
  for (const TMenuText& row : Texts("refineselect")) names.push_back(row.text);
  // The list shows one row for each weapon, so the five rows are the added dagger and the four the
  // hero starts with.
  ASSERT_EQ(names.size(), 5u) << "the dagger and the new game's four weapons";
  EXPECT_EQ(names[0], MakeString("  %- 16s", dagger->name.c_str()));
  EXPECT_EQ(names[2], MakeString("  %- 16s", items.GetItemRecord(SoldiersSword)->name.c_str()));
  const std::vector<std::string> pictures = SocketPictures();
  const auto shows = [&pictures](const std::string& name) {
    return std::find(pictures.begin(), pictures.end(), name) != pictures.end();
  };
  // A picture is named by the part's icon and the socket number, where the upper sockets count
  // from 0 and the lower ones from 5. The skill in the first upper socket therefore ends in 0 and
  // the stone in the first lower one in 5.
  EXPECT_TRUE(shows(items.GetItem(skill)->iconName + "0"));
  EXPECT_TRUE(shows(items.GetItem(stone)->iconName + "5"));
  EXPECT_TRUE(shows("null9")) << "a closed socket";

  Press(game, Confirm);
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::ChooseBreakParts));
  // Confirm inside the selection keeps the menu in the same state. It is the Down after it that
  // brings up the fee question.
  Press(game, Confirm);
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::ChooseBreakParts));
  Press(game, Down);
  EXPECT_EQ(Said(game), "ダガーを分解すると60ベルだけどいいかい？");
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::ChooseBreakYes));
  Press(game, Confirm);
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::BrowseSocketView)) << "the four weapons are left";
  // The fee of 60 is taken from the new game's 200, which leaves 140.
  EXPECT_EQ(GetStatusManager()->GetHeroStatus()->GetMoney(), 140u);
  EXPECT_EQ(Texts("loot").back().text, "所持金    140ベル");
  EXPECT_FALSE(items.GetItem(dagger->serial));
  // The stone survives the break and goes to storage, not to the bag, while the skill is destroyed
  // together with the dagger.
  EXPECT_TRUE(items.IsInStorage(stone));
  EXPECT_FALSE(items.GetItem(skill));

  Press(game, Cancel);
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::BrowseItemList));
  Press(game, Cancel);
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::ChooseCategory));
  Press(game, Cancel);
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::TopLoop));
  EXPECT_EQ(opened->cursor, TBlackSmithMenu::ModeBreak);
  // The cursor came back to break, entry 2, and IntoTheWeaponsView counts from 0, so two presses
  // of Up are needed first.
  Press(game, Up);
  Press(game, Up);
  ASSERT_EQ(opened->cursor, 0);
  uint32_t sword = 0;
  // Keeps the serial of a matching sword and leaves the former value on other items; it would stay
  // 0 without a match.
  for (const auto& [serial, item] : items.GetBag()) sword = item->itemId == SoldiersSword ? serial : sword;
  ASSERT_TRUE(IntoTheWeaponsView(game, TBlackSmithMenu::ModeCompose, sword)) << "compose opens the same view";
  EXPECT_EQ(Texts("refineselect").size(), 4u);
  // The second text of the list is the compose entry, which now stands at y 32 as the heading of
  // the service.
  const TMenuText& title = *std::next(Texts("loot").begin());
  EXPECT_EQ(title.text, "合　成");
  EXPECT_EQ(title.y, 32.0f);
  EXPECT_EQ(game.Close(), 0);
}

TEST(BlackSmithRoad, TheSampleSavesEquippedSwordIsNotBroken) {
  HeadlessGame game(SampleSaveGame());
  ASSERT_TRUE(IntoTheTownFromTheSampleSave(game)) << game.Log();
  const TItemManager::ItemPtr sword = GetItemManager()->GetEquipped(TItem::KindWeapon, 0);
  ASSERT_TRUE(sword);
  ASSERT_TRUE(OpenAtTheKeeper(game)) << game.Log();
  ASSERT_TRUE(IntoTheWeaponsView(game, TBlackSmithMenu::ModeBreak, sword->serial)) << game.Log();
  // The refusal comes on the first Confirm, before any part can be chosen. The menu stays in the
  // socket view, so no Await is needed, and the sword still exists.
  Press(game, Confirm);
  EXPECT_EQ(Said(game), "装備品は分解できないよ。");
  EXPECT_EQ(opened->GetState(), &TBlackSmithMenu::BrowseSocketView);
  EXPECT_TRUE(GetItemManager()->GetItem(sword->serial));
  EXPECT_EQ(game.Close(), 0);
}

// From the socket choice on socket 0 to the socket: its material list, the lit material
// into the preview, and its fee question; the question's words.
std::string AskToCompose(HeadlessGame& game, uint16_t socket) {
  // Rows are crossed with Down first and columns with Right after. With five sockets to a row,
  // socket 7 takes 7 / 5 = 1 Down and 7 % 5 = 2 Rights, three presses in all; socket 0 takes none.
  for (uint16_t k = 0; k < socket % TItem::SocketCount + socket / TItem::SocketCount; ++k) {
    Press(game, k < socket / TItem::SocketCount ? Down : Right);
    Await(game, &TBlackSmithMenu::ChooseComposeSocket);
  }
  EXPECT_EQ(opened->socketCursor, socket);
  Press(game, Confirm);
  // If a screen is not reached the answer is an empty string, which then fails the caller's
  // comparison with the question.
  if (!Await(game, &TBlackSmithMenu::ChooseMaterial)) return "";
  Press(game, Confirm);
  if (!Await(game, &TBlackSmithMenu::BrowseComposePreview)) return "";
  Press(game, Confirm);
  return Said(game);
}

TEST(BlackSmithRoad, ANewGamesSwordTakesThePolishingStoneIntoItsOpenLowerSocket) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  ASSERT_NE(field_steps::IntoTheTownFromTheTitle(game), nullptr) << game.Log();
  TItemManager& items = *GetItemManager();
  TItemManager::ItemPtr sword, stone = items.CreateItem(PolishingStone);
  ASSERT_TRUE(items.AddToBag(stone));
  for (const auto& [serial, item] : items.GetBag()) {
    if (item->itemId == SoldiersSword) sword = item;
  }
  ASSERT_TRUE(sword);
  ASSERT_TRUE(stone);
  // Starts at the first lower socket and stops at the first open one. With none open it ends at
  // twice SocketCount, which the assertion after the loop turns down.
  uint16_t socket = TItem::SocketCount;
  while (socket < 2 * TItem::SocketCount && sword->lowerSockets[socket - TItem::SocketCount] == 0) ++socket;
  ASSERT_LT(socket, 2 * TItem::SocketCount) << "an open lower socket";
  ASSERT_TRUE(OpenAtTheKeeper(game)) << game.Log();
  ASSERT_TRUE(IntoTheWeaponsView(game, TBlackSmithMenu::ModeCompose, sword->serial)) << game.Log();
  Press(game, Confirm);
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::ChooseComposeSocket));
  // The question is taken first and compared later, because the material list it passes through is
  // checked in between while the question is still pending.
  const std::string question = AskToCompose(game, socket);
  ASSERT_EQ(Texts("refineskillselect").size(), 1u);
  EXPECT_EQ(Texts("refineskillselect").front().text, MakeString("  %- 16s     90ベル", stone->name.c_str()));
  EXPECT_EQ(question, "磨きの石を合成すると90ベルだけどいいかい？");
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::ChooseComposeYes));
  Press(game, Confirm);
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::ChooseComposeSocket)) << game.Log();
  // 200 less the fee of 90 leaves 110, and the money line on screen has to follow.
  EXPECT_EQ(GetStatusManager()->GetHeroStatus()->GetMoney(), 110u);
  EXPECT_EQ(Texts("loot").back().text, "所持金    110ベル");
  // The stone itself moves into the socket: it keeps its serial and leaves the bag.
  EXPECT_EQ(sword->lowerSocketSerials[socket - TItem::SocketCount], stone->serial);
  EXPECT_FALSE(items.IsInBag(stone->serial));
  const std::vector<std::string> pictures = SocketPictures();
  // The picture carries the combined socket number, so a lower socket is looked up as counted from
  // SocketCount, not from 0.
  EXPECT_NE(std::find(pictures.begin(), pictures.end(), stone->iconName + std::to_string(socket)), pictures.end());
  EXPECT_TRUE(Texts("refineskillselect").empty()) << "no stone left in the bag";
  EXPECT_EQ(game.Close(), 0);
}

TEST(BlackSmithRoad, TheSampleSavesEquippedSwordTakesTwoCutsIntoItsFirstSocketAndGivesUpItsSecond) {
  HeadlessGame game(SampleSaveGame());
  ASSERT_TRUE(IntoTheTownFromTheSampleSave(game)) << game.Log();
  TItemManager& items = *GetItemManager();
  const TItemManager::ItemPtr sword = items.GetEquipped(TItem::KindWeapon, 0);
  ASSERT_TRUE(sword);
  // The sword starts with its first upper socket empty and a skill in the second. The test fills
  // the one and empties the other, so both have to be so at the start.
  const uint32_t skill = sword->socketSerials[1];
  ASSERT_NE(skill, 0u);
  ASSERT_EQ(sword->socketSerials[0], 0u);
  ASSERT_TRUE(OpenAtTheKeeper(game)) << game.Log();
  ASSERT_TRUE(IntoTheWeaponsView(game, TBlackSmithMenu::ModeCompose, sword->serial)) << game.Log();
  Press(game, Confirm);
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::ChooseComposeSocket));
  EXPECT_EQ(Texts("skillselect").size(), 9u);

  // Socket 0: the learned 二段斬り for 80, as a new item.
  EXPECT_EQ(AskToCompose(game, 0), "二段斬りを合成すると80ベルだけどいいかい？");
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::ChooseComposeYes));
  Press(game, Confirm);
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::ChooseComposeSocket)) << game.Log();
  EXPECT_EQ(GetStatusManager()->GetHeroStatus()->GetMoney(), 12345u - 80u);
  const uint32_t set = sword->socketSerials[0];
  ASSERT_NE(set, 0u);
  // The new part is the same kind of skill as the one in socket 1. A learned skill is not used up
  // as a stone is: an item is made for the socket.
  EXPECT_EQ(items.GetItem(set)->itemId, items.GetItem(skill)->itemId);
  EXPECT_TRUE(items.IsEquipped(*sword)) << "the sword is still worn";

  // Socket 1's is taken out.
  Press(game, Right);
  ASSERT_EQ(opened->socketCursor, 1);
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::ChooseComposeSocket));
  // Confirm on a filled socket offers to take the part out instead of opening the material list.
  Press(game, Confirm);
  EXPECT_EQ(Said(game), "スキルを外すかい？");
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::ChooseTakeOut));
  Press(game, Confirm);
  ASSERT_TRUE(Await(game, &TBlackSmithMenu::ChooseComposeSocket));
  EXPECT_EQ(sword->socketSerials[1], 0u);
  // A skill taken out is deleted, not returned to the bag, and the one just set in socket 0 is
  // left alone.
  EXPECT_FALSE(items.GetItem(skill));
  EXPECT_EQ(sword->socketSerials[0], set);
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
