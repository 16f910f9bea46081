/*
 * Drives a headless game through the storage keeper's menu for the tests, one scripted pad frame
 * at a time. The item helpers fill the bag and storage through the item manager and answer
 * serials, which the tests later match against the rows shown. Opening a menu records the serial
 * of its queued command, and every later lookup goes through that serial, so a menu that has ended
 * reads as null instead of leaving a stale pointer. The steps build on each other: a press runs
 * frames until the menu waits again, and the deeper openers are chains of presses from the top
 * menu. Items must be in place before a list is opened if its first rows are to show them.
 */
#include "barn_fixture.h"

#include <filesystem>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "GameData/SaveFile.h"
#include "Event/TMessageWindow.h"
#include "Interface/TInterfaceManager.h"
#include "Loop/TTownLoop.h"
#include "field_steps.h"
#include "sample_world/sample_game_writer.h"

namespace barn_test {

namespace {

// Copies the keys out first, because the callers delete items while going through them, and
// erasing from the map being iterated would invalidate the loop's iterator.
std::vector<uint32_t> Serials(const TItemManager::ItemMap& held) {
  std::vector<uint32_t> serials;
  for (const auto& entry : held) serials.push_back(entry.first);
  return serials;
}

}  // namespace

void BarnTest::SetUp() {
  game = std::make_unique<vorn_test::HeadlessGame>();
  ASSERT_NE(field_steps::NewGameIn<TTownLoop>(*game, 1, field_steps::TownMap), nullptr) << game->Log();
  // Drops the sounds requested while the game started, so a test's first reading holds only its
  // own.
  TakeRequestedSe();
}

void BarnTest::TearDown() {
  // The game can be null or already stopped here, for instance when a derived fixture starts it
  // itself and fails early. Only a running game is closed and its exit code checked.
  if (game && game->IsRunning()) {
    EXPECT_EQ(game->Close(), 0);
  }
  game.reset();
}

std::vector<uint32_t> BarnTest::Bag(std::initializer_list<uint32_t> ids) {
  TItemManager& items = *GetItemManager();
  // Equipment comes off before the bag is emptied, so no equipment slot still refers to an item
  // that is about to be deleted.
  items.UnequipAll();
  for (uint32_t serial : Serials(items.GetBag())) items.DeleteItemBySerial(serial);
  std::vector<uint32_t> serials;
  for (uint32_t id : ids) serials.push_back(AddToBag(id, 1).front());
  return serials;
}

std::vector<uint32_t> BarnTest::Store(std::initializer_list<uint32_t> ids) {
  TItemManager& items = *GetItemManager();
  for (uint32_t serial : Serials(items.GetStorage())) items.DeleteItemBySerial(serial);
  std::vector<uint32_t> serials;
  for (uint32_t id : ids) serials.push_back(AddToStorage(id, 1).front());
  return serials;
}

std::vector<uint32_t> BarnTest::AddToBag(uint32_t id, size_t count) {
  std::vector<uint32_t> serials;
  for (size_t i = 0; i < count; ++i) {
    const TItemManager::ItemPtr item = GetItemManager()->CreateItem(id);
    GetItemManager()->PutInBag(item);
    serials.push_back(item->serial);
  }
  return serials;
}

std::vector<uint32_t> BarnTest::AddToStorage(uint32_t id, size_t count) {
  std::vector<uint32_t> serials;
  for (size_t i = 0; i < count; ++i) {
    const TItemManager::ItemPtr item = GetItemManager()->CreateItem(id);
    GetItemManager()->AddToStorage(item);
    serials.push_back(item->serial);
  }
  return serials;
}

void BarnTest::StartInTheSampleSave() {
  const std::filesystem::path save =
      vorn_tools::SampleSaveCopy(std::filesystem::path(VORN_SAMPLE_GAME_DIR) / "main" / "save" / "save00.dat");
  // Replaces the game made by SetUp. The preparation callback holds its own copy of the path and
  // puts the save into the new game's folder before LoadGame needs it.
  game = std::make_unique<vorn_test::HeadlessGame>(vorn_test::HeadlessGame::Options{
      [save](const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder / "save");
        std::filesystem::copy_file(save, folder / "save" / "save00.dat");
      }});
  ASSERT_TRUE(game->Start());
  game->Step(1);
  ASSERT_TRUE(LoadGame()) << game->Log();
  field_steps::Request(*game, 1, "hus00f_07_00.bmap");
  game->Step(2);
  ASSERT_NE(game->FrontLoop<TTownLoop>(), nullptr) << game->Log();
}

TBarnMenu& BarnTest::OpenAtTheCounter() {
  const D3DXVECTOR3 at = GetEventManager()->GetEventObject(CounterObject)->GetFrame()->GetPosition();
  game->FrontLoop<TTownLoop>()->GetHeroCharacter()->SetPosition({at.x + 1.0f, at.y, at.z});
  game->Step(2);
  // Taken before the button is pressed, so that the search covers the commands the counter's
  // script creates and no earlier ones.
  const uint32_t first = TEventCommand::PeekNextSerial();
  Frame(Check);
  Frame();
  FindMenu(first);
  Settle();
  return *Menu();
}

TBarnMenu& BarnTest::Open() {
  const uint32_t first = TEventCommand::PeekNextSerial();
  // No frame is stepped here: the menu command must already exist when StartEvent returns. OpenTop
  // steps the first frame and settles, so callers of Open alone get a menu that has not run yet.
  GetEventManager()->StartEvent("Barn", "");
  FindMenu(first);
  return *Menu();
}

void BarnTest::FindMenu(uint32_t firstSerial) {
  menuOpened = false;
  // Looks at each serial from the first up to the next unused one and stops at the first menu.
  // With a first serial of 40, a next of 43 and the menu at 41, it checks 40 and 41 and keeps 41.
  // The cast gives null for other commands, and for a serial the manager answers with null.
  for (uint32_t serial = firstSerial; serial < TEventCommand::PeekNextSerial() && !menuOpened; ++serial) {
    menuOpened = dynamic_cast<TBarnMenu*>(GetEventManager()->GetCommand(serial)) != nullptr;
    menuSerial = serial;
  }
  if (!menuOpened) throw std::runtime_error("no storage menu was queued");
}

TBarnMenu* BarnTest::Menu() const {
  // The manager keeps a command's serial after its queue dropped it.
  auto* menu = menuOpened ? dynamic_cast<TBarnMenu*>(GetEventManager()->GetCommand(menuSerial)) : nullptr;
  return menu != nullptr && !menu->GetDoneFlag() ? menu : nullptr;
}

void BarnTest::Frame(uint32_t word) {
  game->ScriptButtons({word});
  game->Step(1);
}

bool BarnTest::IsWaiting() const {
  const TBarnMenu* menu = Menu();
  // A menu that has ended counts as waiting, otherwise Settle would run through all its frames
  // after the last cancel.
  if (menu == nullptr || menu->GetDoneFlag()) return true;
  const TBarnMenu::State state = menu->GetState();
  // In the top menu only slides delay input. Pending message commands are not considered, unlike
  // in the states below.
  if (state == &TBarnMenu::SelectTopMenu) return !menu->SlidesRunning();
  // The services wait for input on every idle frame.
  if (state == &TBarnMenu::RunService) return !menu->SlidesRunning() && !GetMessageWindow()->HasCommands();
  const bool waits = state == &TBarnMenu::SelectCategory || state == &TBarnMenu::SelectSide ||
                     state == &TBarnMenu::BagList || state == &TBarnMenu::StorageList ||
                     state == &TBarnMenu::SocketView;
  return waits && !menu->SlidesRunning() && !GetMessageWindow()->HasCommands();
}

void BarnTest::Settle() {
  // Reaching the limit is not reported as a failure. The test notices it through its next
  // expectation on the menu.
  for (int i = 0; i < 300 && !IsWaiting(); ++i) Frame();
}

void BarnTest::Press(uint32_t word) {
  Frame(word);
  // The released frame separates two presses of the same button, so that the second one is not
  // read as the first still held.
  Frame();
  Settle();
  // The first idle frame after the slides takes the cursor's row.
  if (Menu() != nullptr) Frame();
}

TBarnMenu& BarnTest::OpenTop() {
  TBarnMenu& menu = Open();
  Frame();
  Settle();
  return menu;
}

TBarnMenu& BarnTest::OpenSides(size_t category) {
  TBarnMenu& menu = OpenTop();
  Press(Decide);
  // The category is reached by counting steps from the first row: Armour is 2, so Down is pressed
  // twice. This relies on the cursor starting at row 0.
  for (size_t i = 0; i < category; ++i) Press(Down);
  Press(Decide);
  return menu;
}

TBarnMenu& BarnTest::OpenBagList(size_t category) {
  TBarnMenu& menu = OpenSides(category);
  Press(Decide);
  return menu;
}

TBarnMenu& BarnTest::OpenStorageList(size_t category) {
  TBarnMenu& menu = OpenSides(category);
  Press(Right);
  Press(Decide);
  return menu;
}

std::vector<Row> BarnTest::Texts(const std::string& list) const {
  std::vector<Row> rows;
  for (const TMenuText& text : *GetInterfaceManager()->GetTextList(list)) {
    rows.push_back({text.text, text.alpha, text.x, text.y});
  }
  return rows;
}

std::vector<Row> BarnTest::Windows(const std::string& list) const {
  std::vector<Row> rows;
  for (const TMenuWindow& w : *GetInterfaceManager()->GetWindowList(list)) rows.push_back({w.name, w.alpha, w.x, w.y});
  return rows;
}

std::vector<uint32_t> BarnTest::Ids(const std::string& list) const {
  std::vector<uint32_t> ids;
  for (const TMenuWindow& w : *GetInterfaceManager()->GetWindowList(list)) ids.push_back(w.extra);
  return ids;
}

std::pair<float, float> BarnTest::CursorTarget() {
  // Reads the end of the glide and not the current position, so the result is already right while
  // the cursor is still moving.
  const TMenuCursor& cursor = GetInterfaceManager()->menuCursor;
  return {cursor.GetXMove().end, cursor.GetYMove().end};
}

float BarnTest::MarkerAlpha(size_t marker) { return GetInterfaceManager()->arrowMarkers[marker].opacity; }

bool BarnTest::Shows(const TMenuWindow& window, const std::string& sprite) {
  // Compares sprite pointers, so a window matches only if it uses the very frame the interface
  // manager holds under that name.
  return window.frame == GetInterfaceManager()->GetSprite(sprite);
}

}  // namespace barn_test
