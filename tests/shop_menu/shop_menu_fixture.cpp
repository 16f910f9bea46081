/*
 * Drives a shop or research menu frame by frame on a running headless game and reads back what it
 * shows. Frame carries the pad word to the menu; Press, Settle and the openers are built on it,
 * and IsWaiting decides when they may stop. Open or OpenBuildUp has to come before the first
 * frame, because Screen dereferences the menu it finds, and the research menu wins if both exist.
 * The item helpers hand out serials, by which a test recognises the same item later in a list, the
 * bag or a stock.
 */
#include "shop_menu_fixture.h"

#include "Event/TMessageWindow.h"
#include "Global/SharedServices.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Status/TStatusManager.h"

namespace shop_menu_test {

using namespace vornSDK;

void ShopMenuTest::SetUp() {
  game = std::make_unique<vorn_test::HeadlessGame>();
  ASSERT_TRUE(game->Start()) << game->Log();
  GetStatusManager()->GetHeroStatus()->ChangeClass(0x1);
  // Drains the sounds requested during the start, so that a test's first take holds only those
  // after SetUp.
  TakeRequestedSe();
}

void ShopMenuTest::TearDown() {
  // The menus are released while the game still runs. This also runs when the start failed in
  // SetUp, with both pointers still null.
  menu.reset();
  buildUp.reset();
  if (game) {
    EXPECT_EQ(game->Close(), 0);
  }
}

TShopMenu& ShopMenuTest::Open(uint32_t shopId) {
  menu = smart_ptr<TShopMenu>(new TShopMenu(shopId));
  return *menu;
}

TBuildUpMenu& ShopMenuTest::OpenBuildUp() {
  buildUp = smart_ptr<TBuildUpMenu>(new TBuildUpMenu(1));
  return *buildUp;
}

bool ShopMenuTest::Frame(uint32_t word) {
  AppFrame::CInput& input = *SharedInput;
  // The old word moves to slot 1 before the new one overwrites slot 0, and the tracker updates
  // before the menu executes, so the menu acts on this frame's keys. The message window comes last
  // and can start on text queued in the same frame.
  input.buttonHistory[1] = input.buttonHistory[0];
  input.buttonHistory[0] = word;
  SharedButtonTracker->Update();
  const bool ended = Screen().Execute();
  GetMessageWindow()->RunCommands();
  return ended;
}

bool ShopMenuTest::IsWaiting() const {
  bool input = false;
  if (buildUp) {
    using B = TBuildUpMenu;
    const B::State state = buildUp->GetState();
    for (B::State s : {&B::ItemListInput, &B::ItemPickInput, &B::HandOverYesInput, &B::HandOverNoInput}) input |= state == s;
  } else {
    using M = TShopMenu;
    const M::State state = menu->GetState();
    for (M::State s : {&M::TopMenuInput, &M::BuyMenuInput, &M::StockListInput, &M::SocketViewInput, &M::BuyYesInput,
                       &M::BuyNoInput, &M::SellMenuInput, &M::SellListInput, &M::SellStorageListInput,
                       &M::SellItemInput, &M::SellSocketViewInput, &M::SellYesInput, &M::SellNoInput}) {
      input |= state == s;
    }
  }
  const TShopScreen& screen = Screen();
  // An ended menu counts as waiting, or Settle would go on executing it. An input state alone is
  // not enough: keys can still be ignored there while text is being typed.
  return screen.GetDoneFlag() || (input && !screen.SlidesRunning() && !GetMessageWindow()->HasCommands());
}

void ShopMenuTest::Settle() {
  // Runs no frame if the menu already waits, and gives up silently after 200, so callers check the
  // state they expect.
  for (int i = 0; i < 200 && !IsWaiting(); ++i) Frame();
}

void ShopMenuTest::Press(uint32_t word) {
  Frame(word);
  if (!Screen().GetDoneFlag()) Frame();
  Settle();
  // The list's highlight follows a scroll in the first input frame after it.
  if (!Screen().GetDoneFlag()) Frame();
  Settle();
}

void ShopMenuTest::Refused() {
  Frame(Confirm);
  for (int frame = 0; frame < 18 && menu->GetState() == &TShopMenu::BuyConfirm; ++frame) Frame();
}

void ShopMenuTest::OpenCategory(uint32_t shopId, uint32_t kindMask) {
  Open(shopId);
  Frame();
  Settle();
  Press(Confirm);
  const TWindowList& rows = *GetInterfaceManager()->GetWindowList("buy");
  for (const TMenuWindow& row : rows) {
    // The row's extra value is its kind mask. The list is walked while Press runs frames, so it
    // must not be rebuilt as the cursor moves.
    if (row.extra == kindMask) break;
    Press(Down);
  }
  Press(Confirm);
}

void ShopMenuTest::OpenSellSource(uint32_t shopId, uint16_t row) {
  Open(shopId);
  Frame();
  Settle();
  Press(Down);
  Press(Confirm);
  for (uint16_t k = 0; k < row; ++k) Press(Down);
  Press(Confirm);
}

std::vector<uint32_t> ShopMenuTest::ToBag(uint32_t id, size_t count) {
  TItemManager& items = *GetItemManager();
  std::vector<uint32_t> serials;
  for (size_t k = 0; k < count; ++k) {
    const TItemManager::ItemPtr item = items.CreateItem(id);
    items.PutInBag(item);
    serials.push_back(item->serial);
  }
  return serials;
}

std::vector<uint32_t> ShopMenuTest::ToStorage(uint32_t id, size_t count) {
  TItemManager& items = *GetItemManager();
  std::vector<uint32_t> serials;
  for (size_t k = 0; k < count; ++k) {
    const TItemManager::ItemPtr item = items.CreateItem(id);
    items.AddToStorage(item);
    serials.push_back(item->serial);
  }
  return serials;
}

void ShopMenuTest::EmptyStorage() {
  TItemManager& items = *GetItemManager();
  std::vector<uint32_t> old;
  // The serials are collected first because deleting changes the container this loop walks.
  for (const auto& entry : items.GetStorage()) old.push_back(entry.first);
  for (uint32_t serial : old) items.DeleteItemBySerial(serial);
}

std::vector<uint32_t> ShopMenuTest::Stock(uint32_t shopId, std::initializer_list<uint32_t> ids) {
  TShopRecord& shop = *GetShopManager()->GetShop(shopId);
  shop.ClearStock();
  std::vector<uint32_t> serials;
  for (uint32_t id : ids) {
    const TItemManager::ItemPtr item = GetItemManager()->CreateItem(id);
    shop.PutInStock(item);
    serials.push_back(item->serial);
  }
  return serials;
}

std::vector<uint32_t> ShopMenuTest::Stock(uint32_t shopId, uint32_t id, size_t count) {
  TShopRecord& shop = *GetShopManager()->GetShop(shopId);
  shop.ClearStock();
  std::vector<uint32_t> serials;
  for (size_t k = 0; k < count; ++k) {
    const TItemManager::ItemPtr item = GetItemManager()->CreateItem(id);
    shop.PutInStock(item);
    serials.push_back(item->serial);
  }
  return serials;
}

void ShopMenuTest::EmptyBag() {
  TItemManager& items = *GetItemManager();
  std::vector<uint32_t> old;
  for (const auto& entry : items.GetBag()) old.push_back(entry.first);
  for (uint32_t serial : old) items.DeleteItemBySerial(serial);
}

void ShopMenuTest::Money(uint32_t amount) { GetStatusManager()->GetHeroStatus()->SetMoney(amount); }

std::vector<Row> ShopMenuTest::Texts(const std::string& list) const {
  std::vector<Row> rows;
  // Rows are copies, so a test can compare them after later frames have changed the list.
  for (const TMenuText& text : *GetInterfaceManager()->GetTextList(list)) rows.push_back({text.text, text.alpha, text.x, text.y});
  return rows;
}

std::vector<Row> ShopMenuTest::Windows(const std::string& list) const {
  std::vector<Row> rows;
  for (const TMenuWindow& w : *GetInterfaceManager()->GetWindowList(list)) rows.push_back({w.name, w.alpha, w.x, w.y});
  return rows;
}

std::string ShopMenuTest::MessageLine(int line) const { return GetMessageWindow()->lines[line]; }

}  // namespace shop_menu_test
