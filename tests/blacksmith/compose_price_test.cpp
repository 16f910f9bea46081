// Composing, the preview and the fee: the fee question against the money,
// the question without a price for a fee of 0, the preview's pages with
// their arrows, and いいえ leading back to the material list.
#include "Common/vornString.h"
#include "Event/TMessageWindow.h"
#include "compose_fixture.h"

namespace blacksmith_test {
namespace {

using IM = TInterfaceManager;
using vornSDK::Common::MakeString;

// Both sides of the limit are tried, the exact fee and one less. The first case stops at the
// question and sets nothing, so the second can use the same sword and stone.
TEST_F(ComposeTest, TheFeeIsAskedWhenTheMoneyCoversItAndRefusedOtherwise) {
  const TItemManager::ItemPtr sword = AllOpen(InBag(Sword));
  const TItemManager::ItemPtr stone = InBag(PowerStone);
  const uint32_t fee = M::ComposeFee(*sword, *stone);
  // A fee of 0 would make fee - 1 wrap round to the largest unsigned value, and the case meant to
  // be refused would have plenty of money.
  ASSERT_GT(fee, 0u);
  const struct {
    const char* name;
    uint32_t money;
    bool asked;
  } cases[] = {{"the fee", fee, true}, {"one short", fee - 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetMoney(c.money);
    OpenMaterials(0, 5);
    OpenPreview();
    // Confirms directly instead of through AskPrice, which asserts the fee question and so would
    // fail in the refused case.
    Frame(Confirm);
    if (c.asked) {
      EXPECT_EQ(Menu().GetState(), &M::ChooseComposeYes);
      const std::vector<std::string> lines = MessageLines();
      EXPECT_EQ(lines[0],
                MakeString("%sを合成すると%dベルだけどいいかい？", stone->name.c_str(), static_cast<int>(fee)));
      EXPECT_EQ(lines[1], "    はい");
      EXPECT_EQ(lines[2], "    いいえ");
      continue;
    }
    EXPECT_EQ(Said(), "ベルが足りないようだねぇ。");
    Settle();
    EXPECT_EQ(Menu().GetState(), &M::BrowseComposePreview);
    EXPECT_FALSE(Texts("exp").empty()) << "the preview is back";
    EXPECT_EQ(Money(), c.money);
  }
}

// Follows a fee of 0 through list, question and payment with no money at all: the list row still
// prints a price of 0, while the question leaves the price out.
TEST_F(ComposeTest, AFeeOfNothingAsksWithoutAPriceAndTakesNothing) {
  const TItemManager::ItemPtr sword = AllOpen(InBag(Sword));
  const TItemManager::ItemPtr stone = InBag(PowerStone);
  // The cast stores 4294967226, which is -70 when read as signed. Next to the stone's 20 this
  // would give -50, and the assertion below pins the fee to 0 for the pair.
  sword->smithPrice = static_cast<uint32_t>(-70);
  stone->smithPrice = 20;
  ASSERT_EQ(M::ComposeFee(*sword, *stone), 0u);
  SetMoney(0);
  OpenMaterials(0, 5);
  EXPECT_EQ(Texts("refineskillselect")[0].text, MakeString("  %- 16s  %5dベル", stone->name.c_str(), 0));
  AskPrice();
  EXPECT_EQ(MessageLines()[0], MakeString("%sを合成するかい？", stone->name.c_str()));
  Press(Confirm);
  EXPECT_EQ(Menu().GetState(), &M::ChooseComposeSocket);
  // Socket 5 is column 0 of the lower row, hence index 0 here.
  EXPECT_EQ(sword->lowerSocketSerials[0], stone->serial);
  EXPECT_EQ(Money(), 0u);
}

// The texts of the sword's preview page with the stone set into the socket.
std::vector<std::string> PreviewPage(const TItem& sword, uint32_t stone, uint16_t socket, uint16_t page) {
  // Draws into a list of its own, so the menu's panel in "exp" stays untouched. The clear is
  // needed because the lines of an earlier call would otherwise be returned too.
  GetInterfaceManager()->GetTextList("preview")->clear();
  sword.DrawSynthesisView("preview", 80, 336, page, stone, socket);
  std::vector<std::string> lines;
  for (const TMenuText& line : *GetInterfaceManager()->GetTextList("preview")) lines.push_back(line.text);
  return lines;
}

// Compares the panel with the sword's own drawing of each page, then takes the fee question's no
// back to the list.
TEST_F(ComposeTest, ThePreviewsPagesShowTheirArrowsAndNoLeadsBackToTheList) {
  const TItemManager::ItemPtr sword = AllOpen(InBag(Sword));
  const uint32_t stone = InBag(PowerStone)->serial;
  OpenMaterials(0, 5);
  TakeRequestedSe();
  OpenPreview();
  EXPECT_EQ(TakeRequestedSe(), (Sounds{2, 9})) << "the decide, then the button's arrival";
  EXPECT_EQ(Windows("ok")[0].alpha, 1.0f);
  const struct {
    uint32_t word;
    uint16_t page;
    float left, right;
    size_t sounds;
  } steps[] = {
      {0, 0, 0.0f, 1.0f, 0},
      {PageOn, 1, 1.0f, 1.0f, 1},
      {PageOn, 2, 1.0f, 0.0f, 1},
      {PageOn, 2, 1.0f, 0.0f, 0},
      {PageBack, 1, 1.0f, 1.0f, 1},
      {PageBack, 0, 0.0f, 1.0f, 1},
      {PageBack | PageOn, 0, 0.0f, 1.0f, 0},
  };
  // The pages run from 0 to 2. Turning on from page 2, or pressing both ways at once on page 0,
  // changes nothing and makes no sound; word 0 checks the state on opening without a press.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.page);
    TakeRequestedSe();
    if (step.word != 0) Press(step.word);
    EXPECT_EQ(TakeRequestedSe().size(), step.sounds);
    EXPECT_EQ(Menu().expPage, step.page);
    EXPECT_EQ(ArrowAlpha(IM::LeftArrow), step.left);
    EXPECT_EQ(ArrowAlpha(IM::RightArrow), step.right);
    std::vector<std::string> shown;  // the page turned away stays, faded out
    for (const Row& line : Texts("exp")) {
      if (line.alpha > 0.0f) shown.push_back(line.text);
    }
    EXPECT_EQ(shown, PreviewPage(*sword, stone, 5, step.page));
    EXPECT_FALSE(shown.empty());
  }
  Press(Confirm);
  ASSERT_EQ(Menu().GetState(), &M::ChooseComposeYes);
  Press(Down);
  ASSERT_EQ(Menu().GetState(), &M::ChooseComposeNo);
  TakeRequestedSe();
  // One frame only, so that the closing state can be seen before Settle runs it through to the
  // list.
  Frame(Confirm);
  EXPECT_EQ(TakeRequestedSe(), Sounds{2});
  EXPECT_EQ(Menu().GetState(), &M::CloseComposePreview);
  Settle();
  EXPECT_EQ(Menu().GetState(), &M::ChooseMaterial);
  EXPECT_EQ(Windows("ok")[0].alpha, 0.5f);
  // On page 0 of the preview this arrow was dark; in the list it belongs to the switch between bag
  // and storage.
  EXPECT_EQ(ArrowAlpha(IM::LeftArrow), 1.0f) << "the place arrows are back";
  EXPECT_TRUE(MessageLines()[0].empty());
  EXPECT_EQ(Item(Windows("refineskillselect")[0].id).itemId, PowerStone) << "nothing was set";
}

}  // namespace
}  // namespace blacksmith_test
