/*
 * Drives the item menu frame by frame without a window and reads back what it put on the screen.
 * Frame is the single step the rest is built on: Settle repeats it until the menu waits, Press
 * adds a key and its release, and OpenCategory and OpenActions chain presses to reach a given row.
 * The bag and the field have to be set up before the menu is opened, because its lists are filled
 * from them on the way. The reading methods return copies, so rows taken earlier can be compared
 * after the menu has moved on.
 */
#include "item_menu_fixture.h"

#include <algorithm>

#include "Char/CharacterCreation.h"
#include "Char/composite/TButtonEvent.h"
#include "Event/TEventManager.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "support/d3dx_matrices.h"
#include "support/game/menu_stage.h"

namespace menu_test {

using namespace vornSDK;

void ItemMenuTest::SetUp() {
  game = std::make_unique<vorn_test::HeadlessGame>();
  ASSERT_TRUE(game->Start()) << game->Log();
  vorn_test::SetUpMenuStage(scene, hero);
  ReturnItemFlag = 1;
  GameOverFlag = 0;
}

// The menu is let go first, while the hero, the scene and the managers it works with are still
// there.
void ItemMenuTest::TearDown() {
  menu.reset();
  vorn_test::TearDownMenuStage(hero);
  if (game) {
    EXPECT_EQ(game->Close(), 0);
  }
}

void ItemMenuTest::InDungeon() {
  // The event manager keeps its own hold on the hero, so the new one must be handed over as well
  // or it would go on with the town hero.
  hero = CreateHero(true, {0, 0, 0}, {0, 0, 1}, scene);
  GetEventManager()->SetHero(hero);
  FieldKind = DungeonFieldKind;
}

TMainMenu& ItemMenuTest::Open() {
  MenuRequestFlag = 1;
  menu = smart_ptr<TMainMenu>(new TMainMenu);
  return *menu;
}

// The order matters: the old word moves to slot 1 before the new one is written, the tracker then
// compares them, and the menu runs last so that it sees this frame's keys.
bool ItemMenuTest::Frame(uint32_t word) {
  AppFrame::CInput& input = *SharedInput;
  input.buttonHistory[1] = input.buttonHistory[0];
  input.buttonHistory[0] = word;
  SharedButtonTracker->Update();
  return menu->Execute();
}

// A loop state alone is not enough, as slides may still be running in it.
bool ItemMenuTest::IsWaiting() const {
  const TMainMenu::State state = menu->GetState();
  const bool loop = state == &TMainMenu::TopLoop || state == &TMainMenu::ItemListLoop ||
                    state == &TMainMenu::ItemActionLoop || state == &TMainMenu::HoleLoop;
  return menu->GetDoneFlag() || (loop && !menu->MovesRunning());
}

// The limit keeps a menu that hangs from hanging the test; reaching it reports nothing here, so
// the caller's next check has to fail.
void ItemMenuTest::Settle() {
  for (int i = 0; i < 200 && !IsWaiting(); ++i) Frame();
}

// The empty frame lets two equal presses in a row count as two instead of one held key.
void ItemMenuTest::Press(uint32_t word) {
  Frame(word);
  if (!menu->GetDoneFlag()) Frame();
  Settle();
}

void ItemMenuTest::OpenCategory(size_t category) {
  Open();
  Frame();
  Settle();
  for (size_t k = 0; k < category; ++k) Press(Down);
  Press(Confirm);
}

void ItemMenuTest::OpenActions(size_t category, size_t row) {
  OpenCategory(category);
  for (size_t r = 0; r < row; ++r) Press(Down);
  Press(Confirm);
}

std::vector<uint32_t> ItemMenuTest::Bag(std::initializer_list<uint32_t> ids) {
  TItemManager& items = *GetItemManager();
  std::vector<uint32_t> old;
  // The serials are gathered first, because deleting from the bag while walking it would pull the
  // entry from under the loop.
  for (const auto& entry : items.GetBag()) old.push_back(entry.first);
  for (uint32_t serial : old) items.DeleteItemBySerial(serial);
  std::vector<uint32_t> serials;
  for (uint32_t id : ids) {
    const TItemManager::ItemPtr item = items.CreateItem(id);
    items.PutInBag(item);
    serials.push_back(item->serial);
  }
  return serials;
}

std::vector<Row> ItemMenuTest::Texts(const std::string& list) const {
  std::vector<Row> rows;
  for (const TMenuText& text : *GetInterfaceManager()->GetTextList(list)) rows.push_back({text.text, text.alpha, text.x, text.y});
  return rows;
}

std::vector<Row> ItemMenuTest::Windows(const std::string& list) const {
  std::vector<Row> rows;
  for (const TMenuWindow& w : *GetInterfaceManager()->GetWindowList(list)) rows.push_back({w.name, w.alpha, w.x, w.y});
  return rows;
}

// Comparing pointers works because the manager returns the same sprite for the same name.
bool ItemMenuTest::Shows(const TMenuWindow& window, const std::string& sprite) {
  return window.frame == GetInterfaceManager()->GetSprite(sprite);
}

}  // namespace menu_test
