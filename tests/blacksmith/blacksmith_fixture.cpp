/*
 * Drives the blacksmith menu inside a headless game, one frame at a time, for the tests built on
 * this fixture. SetUp starts the game and stages a hero, and Open builds a fresh menu, which has
 * to happen before a frame can run. Frame feeds a pad word through the input history, the tracker,
 * the message window and then the menu; Press and Settle repeat it until the menu waits again, and
 * the helpers that open a screen are chains of presses from the top screen. The item helpers
 * change the global item manager directly, and the reading helpers copy the shared interface lists
 * and message lines into plain values for comparison.
 */
#include "blacksmith_fixture.h"

#include "Char/CharacterCreation.h"
#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "support/d3dx_matrices.h"
#include "support/game/menu_stage.h"

namespace blacksmith_test {

using namespace vornSDK;

void BlackSmithTest::SetUp() {
  game = std::make_unique<vorn_test::HeadlessGame>();
  // A fatal failure here leaves SetUp at once, and the test body is then skipped.
  ASSERT_TRUE(game->Start()) << game->Log();
  vorn_test::SetUpMenuStage(scene, hero);
}

void BlackSmithTest::TearDown() {
  // Taken down against the order of SetUp: the menu first, then the stage, and last the game,
  // whose exit code has to be 0.
  menu.reset();
  GetMessageWindow()->ClearCommands();
  vorn_test::TearDownMenuStage(hero);
  if (game) {
    EXPECT_EQ(game->Close(), 0);
  }
}

TBlackSmithMenu& BlackSmithTest::Open() {
  // The phases of these two steps are kept outside the menu object, so building a new menu would
  // not put them back to their start.
  ResetFinishRefineForTesting();
  ResetTakeOutForTesting();
  GetMessageWindow()->ClearCommands();
  // What an earlier command of the test left on screen.
  menu.reset();
  // Cleared once the old menu is gone, because its pending moves point at windows inside these
  // lists.
  GetInterfaceManager()->ClearLists();
  menu = smart_ptr<TBlackSmithMenu>(new TBlackSmithMenu);
  return *menu;
}

bool BlackSmithTest::Frame(uint32_t word) {
  AppFrame::CInput& input = *SharedInput;
  // Entry 0 is this frame's word and entry 1 the one before. The shift comes first; otherwise both
  // would hold the new word and the previous frame's would be lost.
  input.buttonHistory[1] = input.buttonHistory[0];
  input.buttonHistory[0] = word;
  SharedButtonTracker->Update();
  // The messages run ahead of the menu, so Execute already sees what this frame has typed or
  // finished.
  GetMessageWindow()->RunCommands();
  return menu->Execute();
}

void BlackSmithTest::Frames(int count, uint32_t word) {
  for (int i = 0; i < count; ++i) Frame(word);
}

bool BlackSmithTest::IsWaiting() const {
  using M = TBlackSmithMenu;
  const M::State state = menu->GetState();
  // An ended command counts as waiting whatever else is pending; otherwise Settle would go on
  // stepping it.
  if (menu->GetDoneFlag()) return true;
  if (menu->MovesPending()) return false;
  // In these states the menu takes input as soon as its moves are done, even while help text is
  // still being typed.
  for (M::State loop : {&M::TopLoop, &M::RepairCategoryLoop, &M::RepairListLoop, &M::RepairItemLoop,
                        &M::RepairItemYes, &M::RepairItemNo, &M::BrowseRefineList, &M::ChooseRefineItem,
                        &M::ChooseRefineYes, &M::ChooseRefineNo, &M::ChooseCategory, &M::BrowseItemList,
                        &M::BrowseSocketView, &M::ChooseBreakParts, &M::ChooseBreakNo, &M::ChooseComposeSocket,
                        &M::ChooseMaterial, &M::BrowseComposePreview, &M::ChooseComposeNo}) {
    if (state == loop) return true;
  }
  if (state == &M::FinishRefine) return GetMessageWindow()->pageMarkShown;  // the by-product's words
  // These states sit behind a question, so they count as waiting only when the message queue has
  // run out.
  return (state == &M::RepairAllAnswer || state == &M::ChooseBreakYes || state == &M::ChooseTakeOut ||
          state == &M::ChooseComposeYes) &&
         !GetMessageWindow()->HasCommands();
}

void BlackSmithTest::Settle() {
  // The limit ends the loop for a menu that never settles. Nothing is reported here, so the
  // caller's next check has to show it.
  for (int i = 0; i < 2000 && !IsWaiting(); ++i) Frame();
}

void BlackSmithTest::Press(uint32_t word) {
  Frame(word);
  // The empty frame lets the button go, so that pressing the same word again counts as a new
  // press. A command that ended on the press is not run again.
  if (!menu->GetDoneFlag()) Frame();
  Settle();
}

void BlackSmithTest::OpenTop() {
  Open();
  Settle();
}

void BlackSmithTest::OpenService(uint16_t entry) {
  OpenTop();
  // Counts from the first entry, where a fresh menu starts: the refine entry, 3, takes three
  // presses of Down.
  for (uint16_t k = 0; k < entry; ++k) Press(Down);
  Press(Confirm);
}

void BlackSmithTest::OpenRepairList(uint32_t kind, bool storage) {
  OpenService(TBlackSmithMenu::ModeRepair);
  Press(Down);
  // The category screen lists repair all, weapons and rings in that order, so weapons take one
  // Down and rings two.
  if (kind == TItem::KindRing) Press(Down);
  Press(Confirm);
  if (storage) Press(Right);
}

void BlackSmithTest::OpenRepairChoice(uint32_t kind, bool storage) {
  OpenRepairList(kind, storage);
  Press(Confirm);
}

void BlackSmithTest::OpenRefineList(bool storage) {
  OpenService(TBlackSmithMenu::ModeRefine);
  if (storage) Press(Right);
}

void BlackSmithTest::OpenRefineChoice(bool storage) {
  OpenRefineList(storage);
  Press(Confirm);
}

void BlackSmithTest::OpenSmithList(uint16_t service, uint16_t category, bool storage) {
  OpenService(service);
  for (uint16_t k = 0; k < category; ++k) Press(Down);
  Press(Confirm);
  if (storage) Press(Right);
}

void BlackSmithTest::OpenSocketView(uint16_t service, uint16_t category, bool storage) {
  OpenSmithList(service, category, storage);
  Press(Confirm);
}

void BlackSmithTest::OpenBreakSelection(uint16_t category, bool storage) {
  OpenSocketView(TBlackSmithMenu::ModeBreak, category, storage);
  Press(Confirm);
}

PageSlides BlackSmithTest::TurnPage(uint32_t button) {
  // The turn files the old page, still in place and lit, then the new one,
  // unlit and off its place; both stand where they end once it has settled.
  Frame(button);
  const std::vector<Row> turning = Texts("exp");
  Settle();
  const std::vector<Row> settled = Texts("exp");
  // The lit rows come first, so their count is also the index of the new page's first row.
  size_t old = 0;
  while (old < turning.size() && turning[old].alpha > 0.0f) ++old;
  EXPECT_GT(old, 0u) << "the old page";
  EXPECT_LT(old, turning.size()) << "the new page";
  EXPECT_EQ(settled.size(), turning.size());
  // Without a row of both pages, or with rows lost on the way, the indexing below would leave the
  // lists.
  if (old == 0 || old >= turning.size() || settled.size() != turning.size()) return {0, 0};
  const auto side = [](float dx) { return dx < 0.0f ? 1 : dx > 0.0f ? 2 : 0; };
  // The old page is measured from its start to its end, the new one from its end back to its
  // start. An old row going from x 300 to 100 gives -200, left; a new row that starts at 500 and
  // ends at 300 gives +200, right.
  return {side(settled[0].x - turning[0].x), side(turning[old].x - settled[old].x)};
}

// Expects the row choice to be open, as OpenRefineChoice leaves it. A failed ASSERT returns from
// this helper alone, so the calling test goes on.
void BlackSmithTest::RefineLitRow() {
  Press(Confirm);
  ASSERT_EQ(menu->GetState(), &TBlackSmithMenu::ChooseRefineYes);
  Press(Confirm);
  ASSERT_EQ(menu->GetState(), &TBlackSmithMenu::FinishRefine);
  Press(Confirm);
}

void BlackSmithTest::NoItems() {
  TItemManager& items = *GetItemManager();
  items.UnequipAll();
  // The serials are gathered first, because deleting an item while walking the bag or storage
  // would change the container under the loop.
  std::vector<uint32_t> serials;
  for (const auto& entry : items.GetBag()) serials.push_back(entry.first);
  for (const auto& entry : items.GetStorage()) serials.push_back(entry.first);
  for (uint32_t serial : serials) items.DeleteItemBySerial(serial);
}

TItemManager::ItemPtr BlackSmithTest::InBag(uint32_t id) {
  const TItemManager::ItemPtr item = GetItemManager()->CreateItem(id);
  GetItemManager()->PutInBag(item);
  return item;
}

TItemManager::ItemPtr BlackSmithTest::InStorage(uint32_t id) {
  const TItemManager::ItemPtr item = GetItemManager()->CreateItem(id);
  GetItemManager()->AddToStorage(item);
  return item;
}

TItemManager::ItemPtr BlackSmithTest::WithMaterial(const TItemManager::ItemPtr& item, uint32_t material) {
  item->lowerSockets[0] = 1;
  // A socket refers to its part by serial, not by item id. The material is created for the socket
  // and is not filed in the bag or storage.
  item->lowerSocketSerials[0] = GetItemManager()->CreateItem(material)->serial;
  return item;
}

std::vector<uint32_t> BlackSmithTest::Fill(uint32_t id, int count, bool storage) {
  std::vector<uint32_t> serials;
  for (int k = 0; k < count; ++k) {
    serials.push_back((storage ? InStorage(id) : InBag(id))->serial);
  }
  return serials;
}

std::vector<uint32_t> BlackSmithTest::SetParts(const TItemManager::ItemPtr& item,
                                               std::initializer_list<uint32_t> parts) {
  for (int k = 0; k < TItem::SocketCount; ++k) {
    item->sockets[k] = item->lowerSockets[k] = 0;
    item->socketSerials[k] = item->lowerSocketSerials[k] = 0;
  }
  std::vector<uint32_t> serials;
  int k = 0;
  for (uint32_t id : parts) {
    item->lowerSockets[k] = 1;
    // emplace_back returns the new element, so one created part fills both the socket and the
    // answer. The list may hold at most TItem::SocketCount parts.
    item->lowerSocketSerials[k++] = serials.emplace_back(GetItemManager()->CreateItem(id)->serial);
  }
  return serials;
}

void BlackSmithTest::Wear(const TItemManager::ItemPtr& item, uint32_t now) { item->durability = now; }

void BlackSmithTest::SetMoney(uint32_t money) { GetStatusManager()->GetHeroStatus()->SetMoney(money); }

uint32_t BlackSmithTest::Money() const { return GetStatusManager()->GetHeroStatus()->GetMoney(); }

// The rows are copies, so they keep their values while later frames move the real texts; TurnPage
// compares two such copies.
std::vector<Row> BlackSmithTest::Texts(const std::string& list) const {
  std::vector<Row> rows;
  for (const TMenuText& text : *GetInterfaceManager()->GetTextList(list)) {
    rows.push_back({text.text, text.alpha, text.x, text.y, text.tag});
  }
  return rows;
}

std::vector<Row> BlackSmithTest::Windows(const std::string& list) const {
  std::vector<Row> rows;
  for (const TMenuWindow& w : *GetInterfaceManager()->GetWindowList(list)) rows.push_back({w.name, w.alpha, w.x, w.y, w.extra});
  return rows;
}

std::vector<std::string> BlackSmithTest::MessageLines() {
  TMessageWindow& window = *GetMessageWindow();
  // Runs the message window alone. The menu does not execute meanwhile, so its state stays where
  // the test left it.
  for (int i = 0; i < 2000 && window.HasCommands(); ++i) window.RunCommands();
  return {window.lines, window.lines + TMessageWindow::LineCount};
}

}  // namespace blacksmith_test

namespace blacksmith_test {

std::string BlackSmithTest::Said() {
  TMessageWindow& window = *GetMessageWindow();
  // Starting from the present line gives an answer even when the queue is already empty.
  std::string said = window.lines[0];
  for (int i = 0; i < 2000 && window.HasCommands(); ++i) {
    window.RunCommands();
    if (!window.lines[0].empty()) said = window.lines[0];
  }
  return said;
}

}  // namespace blacksmith_test
