// The alchemist's research: the material list with its two sources, the
// pick, the question, the reactions by the material's worth, the reward of a
// level rise, the stocks drawn anew and the page closing behind a handed
// material.
#include "Event/TMessageWindow.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "shop_menu_fixture.h"

namespace shop_menu_test {
namespace {

// The item id the tests hand to ToBag for an ordinary material.
constexpr uint32_t Stone = 5001;

// Joins the window's lines with a bar after each, so that a search can look through them all at
// once without a match running from the end of one line into the next.
std::string AllLines() {
  std::string all;
  for (const std::string& line : GetMessageWindow()->lines) all += line + "|";
  return all;
}

// Opens the research page on a bag and a storage that hold just what the test puts there, and
// drives it in the order a player would: OpenList, a Confirm that picks a material,
// HandOverAndRead, then Read. Between the last two the reaction is still on screen, which is when
// its text can be checked.
class BuildUpTest : public ShopMenuTest {
 protected:
  // The base class sets up first; both stores are emptied after it, so the rows and their order
  // come from the test's own items.
  void SetUp() override {
    ShopMenuTest::SetUp();
    EmptyBag();
    EmptyStorage();
  }
  void OpenList() {
    OpenBuildUp();
    Frame();
    Settle();
    ASSERT_EQ(BuildUp().GetState(), &TBuildUpMenu::ItemListInput);
  }
  // Confirm, はい, then frames while the reaction is typed and waits for
  // the button.
  void HandOverAndRead() {
    Press(Confirm);
    ASSERT_EQ(BuildUp().GetState(), &TBuildUpMenu::HandOverYesInput);
    Frame(Confirm);
    // No button is given during these frames, so the reaction is typed out and stays there for the
    // caller to check.
    for (int k = 0; k < 200; ++k) Frame();
  }
  // The reaction read: the button, then frames until the list waits.
  void Read() {
    // Confirm is given on even frames and released on odd ones, so each counts as a new press and
    // not as a held button. The limit of 400 ends the loop if the window never runs out of
    // commands.
    for (int k = 0; k < 400 && GetMessageWindow()->HasCommands(); ++k) Frame(k % 2 == 0 ? Confirm : 0);
    Settle();
  }
};

// A shop level, the level the material requires, and a part of the line the alchemist must answer
// with.
struct ReactionCase {
  uint8_t shopLevel;
  uint32_t requiredLevel;
  const char* heard;
};

// Each case runs the whole way from a fresh page to closing it, so that nothing but the two levels
// differs between them.
TEST_F(BuildUpTest, TheReactionFollowsTheMaterialsWorth) {
  // The material's level counts against the shop's: 6 at shop level 3 is a great help, 0 at level
  // 3 still serves, and 1 at level 10 is of no use.
  const ReactionCase cases[] = {{3, 6, "研究が大幅に進むよ"}, {3, 0, "これでもなんとかなるか"}, {10, 1, "特に必要ないな"}};
  for (const ReactionCase& c : cases) {
    SCOPED_TRACE(c.heard);
    GetShopManager()->SetLevel(c.shopLevel);
    // An earlier case may have left experience behind. Starting from 0 keeps a hand-over from
    // raising the level, which is checked below.
    GetShopManager()->SetExperience(0);
    const uint32_t stone = ToBag(Stone, 1)[0];
    Item(stone).requiredLevel = c.requiredLevel;
    GetShopManager()->RebuildAllStock();
    // Remembers the serial of one stock entry. If the stock is drawn anew after the hand-over,
    // this serial is no longer in it.
    const uint32_t stocked = GetShopManager()->GetShop(1)->GetStock().begin()->first;
    OpenList();
    // Only the case with level 6 checks the padded number; the others just need some level on the
    // row.
    EXPECT_NE(Texts("item")[0].text.find(c.requiredLevel == 6 ? "    6Lv" : "Lv"), std::string::npos);
    Press(Confirm);
    ASSERT_EQ(BuildUp().GetState(), &TBuildUpMenu::ItemPickInput);
    EXPECT_EQ(MessageLine(0), "");
    HandOverAndRead();
    EXPECT_NE(AllLines().find(c.heard), std::string::npos) << AllLines();
    Read();
    EXPECT_FALSE(GetItemManager()->GetItem(stone)) << "the material is gone";
    EXPECT_EQ(GetShopManager()->GetShop(1)->GetStock().count(stocked), 0u) << "every stock drawn anew";
    EXPECT_EQ(GetShopManager()->GetLevel(), c.shopLevel);
    Press(Cancel);
    EXPECT_TRUE(BuildUp().GetDoneFlag());
    // Drops the closed page so that the next case opens a new one.
    buildUp.reset();
  }
}

// The hand-over lifts the shop to level 2. The reward and the notice must come after the button,
// not while the four lines are typed, so the test looks before and after Read.
TEST_F(BuildUpTest, ALevelRiseSpeaksFourLinesWaitsForTheButtonAndGivesTheReward) {
  GetShopManager()->Reset();
  const uint32_t stone = ToBag(5003, 1)[0];
  // Serials and not item ids are compared, since a new draw could bring the same kinds of item
  // again.
  const std::vector<uint32_t> stockBefore = [] {
    std::vector<uint32_t> serials;
    for (const auto& entry : GetShopManager()->GetShop(2)->GetStock()) serials.push_back(entry.first);
    return serials;
  }();
  OpenList();
  Press(Confirm);
  Press(Confirm);
  EXPECT_EQ(MessageLine(0), "磨きの石を渡してよろしいですか？");
  Frame(Confirm);
  for (int k = 0; k < 300; ++k) Frame();
  EXPECT_NE(MessageLine(0).find("なるほどな"), std::string::npos);
  EXPECT_NE(MessageLine(2).find("錬金術師の魂"), std::string::npos);
  EXPECT_EQ(MessageLine(3), "またよろしく頼む。");
  // A second wait without input: the last line must still stand, so time alone doesn't close the
  // message.
  for (int k = 0; k < 60; ++k) Frame();
  EXPECT_EQ(MessageLine(3), "またよろしく頼む。") << "waits for the button";
  EXPECT_FALSE(GetItemManager()->HasItem(TBuildUpMenu::RewardItemId));
  Read();
  EXPECT_EQ(GetShopManager()->GetLevel(), 2);
  EXPECT_TRUE(GetItemManager()->HasItem(TBuildUpMenu::RewardItemId));
  const TNoticeBanner& banner = GetInterfaceManager()->GetNoticeBanner();
  // The notice may be on show already or still be first in the queue, depending on what the banner
  // was doing; either counts.
  const bool shown = banner.GetCurrentText() == "錬金術師の魂を手に入れた" ||
                     (!banner.GetWaiting().empty() && banner.GetWaiting().front() == "錬金術師の魂を手に入れた");
  EXPECT_TRUE(shown);
  EXPECT_FALSE(GetItemManager()->GetItem(stone));
  std::vector<uint32_t> stockAfter;
  for (const auto& entry : GetShopManager()->GetShop(2)->GetStock()) stockAfter.push_back(entry.first);
  EXPECT_NE(stockAfter, stockBefore) << "every stock drawn anew";
  EXPECT_EQ(BuildUp().GetState(), &TBuildUpMenu::ItemListInput) << "the only material: back to browsing";
  // Gives the cursor time to reach the list before its place is compared.
  for (int k = 0; k < 30; ++k) Frame();
  EXPECT_FLOAT_EQ(GetInterfaceManager()->menuCursor.GetX(), 302.0f);
}

// Ten materials on a page of eight rows. Handing over from the middle pulls the later ones up
// under the cursor; handing over the last one on a scrolled page moves the page back instead, so
// that it stays full.
TEST_F(BuildUpTest, TheGapClosesOnAFullPageAndTheLastPageScrollsBack) {
  GetShopManager()->SetLevel(10);  // every hand-over worth 0
  const std::vector<uint32_t> stones = ToBag(Stone, 10);
  OpenList();
  EXPECT_EQ(GetInterfaceManager()->arrowMarkers[TInterfaceManager::DownArrow].opacity, 1.0f);
  Press(Confirm);
  for (int k = 0; k < 3; ++k) Press(Down);
  HandOverAndRead();
  Read();
  ASSERT_EQ(BuildUp().GetState(), &TBuildUpMenu::ItemPickInput);
  EXPECT_EQ(BuildUp().pickRow, 3);
  // stones[3] was handed over from row 3, so the rest is 0, 1, 2, 4 and on, and row 3 now shows
  // stones[4].
  EXPECT_EQ(BuildUp().selectedSerial, stones[4]) << "the material that was below";
  for (int k = 0; k < 4; ++k) Press(Down);
  // Four presses took the cursor from row 3 to row 7, the last; this fifth one scrolls the page by
  // one instead.
  Press(Down);
  ASSERT_EQ(BuildUp().bagFirstIndex, 1u);
  ASSERT_EQ(BuildUp().pickRow, 7);
  HandOverAndRead();
  Read();
  EXPECT_EQ(BuildUp().bagFirstIndex, 0u) << "index - 1";
  EXPECT_EQ(BuildUp().pickRow, 7);
  // With the first index at 1, row 7 was the ninth and last, stones[9]. Eight are left, they fill
  // the page from index 0, and row 7 is stones[8].
  EXPECT_EQ(BuildUp().selectedSerial, stones[8]) << "the one that was above";
}

}  // namespace
}  // namespace shop_menu_test
