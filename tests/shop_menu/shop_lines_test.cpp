// What the list screens show of an item: the row's icon and priced line, the
// detail panel, and the socket panel with its updates.
#include <algorithm>

#include "Interface/TInterfaceManager.h"
#include "shop_menu_fixture.h"

namespace shop_menu_test {
namespace {

// Compares the frame the window draws with the sprite of that name, so it doesn't rely on what the
// window itself is called.
bool Shows(const TMenuWindow& window, const std::string& sprite) {
  return window.frame == GetInterfaceManager()->GetSprite(sprite);
}

// Builds one line for each case into a list of its own and checks the text, the icon and the
// serial that ties both to the item.
TEST_F(ShopMenuTest, AnItemLineShowsItsKindsIconAndItsPriceAfterTheName) {
  Open(1);
  TItemManager& items = *GetItemManager();
  // The fields to put on the item, which of its two prices to show, and the icon and text expected
  // from them.
  struct Case {
    uint32_t kind;
    uint16_t type;
    bool worn;
    const char* name;
    uint8_t priceMode;
    const char* icon;  // "" no icon window
    const char* line;
  };
  // A worn weapon shows the equipment mark in place of its weapon icon. After two leading spaces
  // the name and the gap fill 20 columns up to the three-digit price; 剣 takes two of them, so 18
  // spaces follow it, against 19 after x.
  const Case cases[] = {
      {TItem::KindWeapon, 1, true, "剣", TShopMenu::BuyPrice, "equ", "  剣                  300ベル"},
      {TItem::KindWeapon, 16, false, "", TShopMenu::BuyPrice, "wepon16", "                      300ベル"},
      {TItem::KindArmour, 3, false, "abcdefghijklmnop", TShopMenu::SellPrice, "guard3", "  abcdefghijklmnop    123ベル"},
      {0x200, 0, false, "x", TShopMenu::BuyPrice, "", "  x                   300ベル"},
      {TItem::KindBuildup, 0, false, "石", TShopMenu::SellPrice, "buildup", "  石                  123ベル"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    // Each case starts from the same sword and overwrites what the line reads, so no item of each
    // kind is needed. The two prices differ to show which one was used.
    const TItemManager::ItemPtr item = items.CreateItem(3200);
    item->kind = c.kind;
    item->weaponKind = c.type;
    item->name = c.name;
    item->price = 300;
    item->sellPrice = 123;
    if (c.worn) items.SetEquipped(TItem::KindWeapon, 0, item);
    TWindowList& windows = *GetInterfaceManager()->GetWindowList("probe");
    TTextList& texts = *GetInterfaceManager()->GetTextList("probe");
    windows.clear();
    texts.clear();
    Menu().AddItemLine("probe", "probe", *item, c.priceMode);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts.back().text, c.line);
    // The line and its icon both carry the item's serial, so they can be found again by item. The
    // line starts invisible.
    EXPECT_EQ(texts.back().tag, item->serial);
    EXPECT_EQ(texts.back().alpha, 0.0f);
    if (*c.icon == '\0') {
      EXPECT_TRUE(windows.empty());
    } else {
      ASSERT_EQ(windows.size(), 1u);
      EXPECT_TRUE(Shows(windows.back(), c.icon));
      EXPECT_EQ(windows.back().extra, item->serial);
    }
    // Takes the sword off again, so that the next case starts with nothing of this one worn.
    if (c.worn) items.SetEquipped(TItem::KindWeapon, 0, TItemManager::ItemPtr());
  }
}

// Shows the same item's detail twice: at once, where each line must be fully lit when the call
// returns, and animated, where the lines start unseen and to the side.
TEST_F(ShopMenuTest, ADetailPanelShownAtOnceLightsEveryLineAndAnAnimatedOneArrivesFromItsSide) {
  Open(1);
  const uint32_t serial = GetItemManager()->CreateItem(3200)->serial;
  TTextList& texts = *GetInterfaceManager()->GetTextList("exp");
  // A line that is in the list beforehand; if it is still there after the call, it must be lit as
  // well.
  texts.emplace_back("old", 1.0f, 1.0f, 1.0f, 0.0f, 0, 0, 0);
  Menu().ShowItemDetail("exp", serial, 0, 0, true, 0, false);
  ASSERT_GT(texts.size(), 1u);
  for (const TMenuText& line : texts) EXPECT_EQ(line.alpha, 1.0f) << line.text;
  texts.clear();
  Menu().ShowItemDetail("exp", serial, 0, 1, true, 2, true);
  std::vector<float> restX;
  for (TMenuText& line : texts) {
    EXPECT_EQ(line.alpha, 0.0f);
    // An animated line starts 6 to the left of its place, so its resting x is known before it
    // moves.
    restX.push_back(line.x + 6.0f);
  }
  // One call is one frame. The delay of 2 and the slide of 3 make 5, so the first four calls
  // report that it is still running.
  for (int frame = 0; frame < 4; ++frame) EXPECT_FALSE(Menu().StepSlides()) << frame;
  EXPECT_TRUE(Menu().StepSlides()) << "landed after the delay of 2 and 3 frames";
  size_t k = 0;
  for (const TMenuText& line : texts) {
    EXPECT_EQ(line.alpha, 1.0f);
    EXPECT_EQ(line.x, restX[k++]);
  }
}

// Shows an item, the same item again, and then one with a single socket changed. Nothing may move
// for the first two; the third must touch just the changed socket.
TEST_F(ShopMenuTest, TheSocketPanelShowsClosedSocketsAndAnUpdateFadesOnlyTheSocketsThatDiffer) {
  Open(1);
  TItemManager& items = *GetItemManager();
  const TItemManager::ItemPtr shown = items.CreateItem(3200);
  // The first two upper sockets are open, the other upper ones and the whole lower row closed, and
  // none holds a stone.
  for (int k = 0; k < TItem::SocketCount; ++k) {
    shown->sockets[k] = k < 2 ? 1 : 0;
    shown->socketSerials[k] = 0;
    shown->lowerSockets[k] = 0;
    shown->lowerSocketSerials[k] = 0;
  }
  Menu().ShowSocketPanel(shown->serial, 0);
  std::vector<std::string> names;
  for (const Row& w : Windows("hole")) names.push_back(w.text);
  ASSERT_EQ(names.size(), 20u);
  EXPECT_EQ(std::count(names.begin(), names.begin() + 12, "hole"), 12);
  // The panel is built column by column, the upper cell before the lower, and lower cells are
  // numbered from 5. The first two columns give only null5 and null6 because their upper sockets
  // are open; from the third on, both cells appear.
  EXPECT_EQ(std::vector<std::string>(names.begin() + 12, names.end()),
            (std::vector<std::string>{"null5", "null6", "null2", "null7", "null3", "null8", "null4", "null9"}));
  EXPECT_EQ(Windows("hole")[2].x, 427.0f) << "built 32 pixels right of its place";
  EXPECT_FALSE(Menu().SlidesRunning());

  Menu().ShowSocketPanel(shown->serial, 0);
  EXPECT_FALSE(Menu().SlidesRunning()) << "the same item: nothing fades";

  const TItemManager::ItemPtr other = items.CreateItem(3200);
  // Copies the first item's sockets, so that the two lines after the loop make the one difference.
  for (int k = 0; k < TItem::SocketCount; ++k) {
    other->sockets[k] = shown->sockets[k];
    other->socketSerials[k] = 0;
    other->lowerSockets[k] = 0;
    other->lowerSocketSerials[k] = 0;
  }
  other->lowerSockets[2] = 1;
  other->lowerSocketSerials[2] = items.CreateItem(5001)->serial;
  Menu().ShowSocketPanel(other->serial, 0);
  // Two moves for one socket: the stone's icon fades in while the closed mark null7, lower socket
  // 2 counted from 5, fades out.
  ASSERT_EQ(Menu().slides.windowMoves.size(), 2u);
  EXPECT_EQ(Menu().slides.windowMoves.front().element->name, "hole_icon00_by7");
  EXPECT_EQ(Menu().slides.windowMoves.front().endAlpha, 1.0f);
  EXPECT_EQ(Menu().slides.windowMoves.back().element->name, "null7");
  EXPECT_EQ(Menu().slides.windowMoves.back().endAlpha, 0.0f);
  // Two columns of 32 right of 395 is 459. The icon fades in where it belongs and doesn't slide
  // there.
  EXPECT_EQ(Menu().slides.windowMoves.front().element->x, 459.0f) << "at its resting place";
}

}  // namespace
}  // namespace shop_menu_test
