// The book's list: categories with no, eight and nine monsters, the row
// texts, paging past either end, the held direction's repeat, the category
// wrap, the sounds, confirm and cancel, the slide-out and the field given
// back.
#include <gtest/gtest.h>

#include <algorithm>

#include "Common/vornString.h"
#include "EnemyBookManager/TEnemyBookManager.h"
#include "Event/TMessageWindow.h"
#include "Global/EnemyBookOpen.h"
#include "Global/EventServices.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Loop/TTownLoop.h"
#include "book_fixture.h"

namespace book_test {
namespace {

// Kinds 1..n with book numbers 1..n (category 0), each defeated once, and a
// kind in each of the two other categories.
std::vector<Kind> Normal(uint32_t count, uint16_t defeats = 1) {
  std::vector<Kind> kinds;
  for (uint32_t n = 1; n <= count; ++n) kinds.push_back({n, n, defeats});
  kinds.push_back({50, 120, 1});
  kinds.push_back({60, 300, 1});
  return kinds;
}

// The row of a defeated kind: its book number and its name "m<id>".
std::string Named(uint32_t bookNumber, uint32_t monsterId) {
  return vornSDK::Common::MakeString("%03u %-16s", static_cast<unsigned>(bookNumber),
                                     ("m" + std::to_string(monsterId)).c_str());
}
std::string Named(uint32_t number) { return Named(number, number); }

TEST_F(BookTest, AListShowsEightRowsAndTheDownArrowOnlyWithANinthEntry) {
  struct Case {
    uint32_t entries;
    size_t rows;
    float downArrow;
  };
  for (const Case& c : {Case{0, 0, 0.0f}, Case{8, 8, 0.0f}, Case{9, 8, 1.0f}}) {
    SCOPED_TRACE(c.entries);
    Kinds(Normal(c.entries));
    TEnemyBookLoop& book = OpenSettled();
    TakeRequestedSe();
    EXPECT_EQ(RowTexts().size(), c.rows);
    EXPECT_EQ(ArrowAlpha(TInterfaceManager::DownArrow), c.downArrow);
    EXPECT_EQ(ArrowAlpha(TInterfaceManager::UpArrow), 0.0f);
    EXPECT_EQ(ArrowAlpha(TInterfaceManager::LeftArrow), 1.0f);
    // An empty category selects nothing: no panel, no model.
    EXPECT_EQ(book.GetSelectedMonster(), c.entries == 0 ? 0u : 1u);
    EXPECT_EQ(Texts("exp").empty(), c.entries == 0);
    EXPECT_EQ(book.GetModel() == nullptr, c.entries == 0);
    Press(Down);
    EXPECT_EQ(book.GetCursorRow(), c.entries == 0 ? 0 : 1);
    EXPECT_EQ(TakeRequestedSe().size(), c.entries == 0 ? 0u : 1u);
    Press(Cancel);
    ASSERT_EQ(Book(), nullptr);
  }
}

TEST_F(BookTest, RowsNameTheDefeatedAndHideTheOthersBehindQuestionMarks) {
  Kinds({{1, 7, 1}, {2, 12, 0}, {3, 130, 2}});
  OpenSettled();
  const std::vector<Row> rows = Texts("bugitem");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].text, Named(7, 1));
  EXPECT_EQ(rows[1].text, "012 ？？？？？？？？");
  // The cursor's row is lit, the others dimmed, in place below each other.
  EXPECT_EQ(rows[0].alpha, 1.0f);
  EXPECT_FLOAT_EQ(rows[1].alpha, 0.3f);
  EXPECT_EQ(rows[0].x, 64.0f);
  EXPECT_EQ(rows[0].y, 162.0f);
  EXPECT_EQ(rows[1].y, 178.0f);
}

TEST_F(BookTest, TheCursorScrollsOneEntryPastEitherEndOfThePage) {
  Kinds(Normal(9));
  TEnemyBookLoop& book = OpenSettled();
  for (int k = 0; k < 7; ++k) Press(Down);
  EXPECT_EQ(book.GetCursorRow(), 7);
  EXPECT_EQ(book.GetSelectedMonster(), 8u);
  TakeRequestedSe();

  Press(Down);
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{4});
  EXPECT_EQ(book.GetPageOffset(0), 1u);
  EXPECT_EQ(book.GetCursorRow(), 7);
  EXPECT_EQ(book.GetSelectedMonster(), 9u);
  std::vector<std::string> expected;
  for (uint32_t n = 2; n <= 9; ++n) expected.push_back(Named(n));
  EXPECT_EQ(RowTexts(), expected);
  EXPECT_EQ(ArrowAlpha(TInterfaceManager::UpArrow), 1.0f);
  EXPECT_EQ(ArrowAlpha(TInterfaceManager::DownArrow), 0.0f);
  EXPECT_EQ(Texts("bugitem")[7].alpha, 1.0f);
  EXPECT_EQ(Texts("bugitem")[0].y, 162.0f);

  // Nothing lies below the last entry.
  Press(Down);
  EXPECT_EQ(book.GetPageOffset(0), 1u);
  EXPECT_TRUE(TakeRequestedSe().empty());

  for (int k = 0; k < 7; ++k) Press(Up);
  Press(Up);
  EXPECT_EQ(book.GetPageOffset(0), 0u);
  EXPECT_EQ(book.GetCursorRow(), 0);
  EXPECT_EQ(book.GetSelectedMonster(), 1u);
  EXPECT_EQ(RowTexts().front(), Named(1));
  EXPECT_EQ(RowTexts().size(), 8u);
  EXPECT_EQ(ArrowAlpha(TInterfaceManager::UpArrow), 0.0f);
  EXPECT_EQ(ArrowAlpha(TInterfaceManager::DownArrow), 1.0f);
  // Up at the first entry does nothing.
  TakeRequestedSe();
  Press(Up);
  EXPECT_EQ(book.GetPageOffset(0), 0u);
  EXPECT_TRUE(TakeRequestedSe().empty());
}

TEST_F(BookTest, AHeldDirectionRepeatsEverySecondFrameFromTheTenth) {
  Kinds(Normal(8));
  struct Case {
    int frames;
    uint16_t row;
  };
  // The press moves at once; the repeat waits for ten frames of the same
  // direction after it, then moves on every second frame.
  for (const Case& c : {Case{1, 1}, Case{10, 1}, Case{11, 2}, Case{12, 2}, Case{13, 3}, Case{15, 4}}) {
    SCOPED_TRACE(c.frames);
    TEnemyBookLoop& book = OpenSettled();
    Hold(Down, c.frames);
    EXPECT_EQ(book.GetCursorRow(), c.row);
    Press(Cancel);
    ASSERT_EQ(Book(), nullptr);
  }
}

TEST_F(BookTest, LeftAndRightWrapAroundTheThreeCategories) {
  Kinds({{1, 1, 1}, {2, 2, 1}, {3, 100, 1}, {4, 205, 0}, {5, 206, 1}});
  TEnemyBookLoop& book = OpenSettled();
  Press(Down);
  struct Case {
    uint32_t press;
    uint8_t category;
    const char* label;
    std::vector<std::string> rows;
    uint32_t selected;
  };
  const Case cases[] = {
      {Left, 2, "その他", {Named(206, 5)}, 5},
      {Right, 0, "ノーマル", {Named(1), Named(2)}, 1},
      {Right, 1, "ハイクラス", {Named(100, 3), "205 ？？？？？？？？"}, 3},
      {Right, 2, "その他", {Named(206, 5)}, 5},
      {Right, 0, "ノーマル", {Named(1), Named(2)}, 1},
  };
  TakeRequestedSe();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Press(c.press);
    EXPECT_EQ(book.GetCategory(), c.category);
    EXPECT_EQ(book.GetCursorRow(), 0);
    EXPECT_EQ(RowTexts(), c.rows);
    EXPECT_EQ(book.GetSelectedMonster(), c.selected);
    // The old label has faded out and gone; the new one stands in place.
    const std::vector<Row> labels = Texts("bugselect");
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, c.label);
    EXPECT_EQ(labels[0].x, 160.0f);
    EXPECT_EQ(labels[0].alpha, 1.0f);
  }
  EXPECT_TRUE(TakeRequestedSe().empty());
}

TEST_F(BookTest, ConfirmDoesNothingAndCancelWithConfirmDoesNotClose) {
  Kinds(Normal(3));
  TEnemyBookLoop& book = OpenSettled();
  TakeRequestedSe();
  for (uint32_t word : {Confirm, Confirm | Cancel, Confirm | Down}) {
    Press(word);
    EXPECT_EQ(Book(), &book);
    EXPECT_EQ(book.GetState(), &TEnemyBookLoop::UpdateList);
    EXPECT_EQ(book.GetCursorRow(), 0);
  }
  EXPECT_TRUE(TakeRequestedSe().empty());
}

TEST_F(BookTest, OpeningHoldsTheFieldAndCancelSlidesOutAndGivesItBack) {
  Kinds(Normal(3));
  TEnemyBookLoop& book = Open();
  EXPECT_TRUE(IsEnemyBookOpen());
  EXPECT_EQ(FieldControlFlag, 0);
  EXPECT_EQ(GetInterfaceManager()->fadeLevel, 0.0f);
  Settle();
  // Each framed window sounds once as it slides in.
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>(4, 9));
  const std::vector<Row> windows = [&] {
    std::vector<Row> out;
    for (const TMenuWindow& w : *GetInterfaceManager()->GetWindowList("bug")) out.push_back({w.name, w.alpha, w.x, w.y});
    return out;
  }();
  ASSERT_EQ(windows.size(), 4u);
  EXPECT_EQ(windows[0].x, 0.0f);
  EXPECT_EQ(windows[3].x, 32.0f);
  EXPECT_EQ(windows[3].y, 128.0f);
  EXPECT_EQ(windows[3].alpha, 1.0f);
  EXPECT_EQ(Texts("bug")[0].text, "モンスター図鑑");

  game->ScriptButtons({Cancel});
  game->Step(1);
  EXPECT_EQ(book.GetState(), &TEnemyBookLoop::UpdateClose);
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{3});
  int frames = 0;
  while (Book() != nullptr && frames < 100) {
    game->Step(1);
    ++frames;
  }
  // The slide-out takes its ten frames after the longest delay, and the
  // loop goes on the frame it ends.
  EXPECT_EQ(frames, 21);
  EXPECT_NE(game->FrontLoop<TTownLoop>(), nullptr);
  EXPECT_FALSE(IsEnemyBookOpen());
  EXPECT_EQ(FieldControlFlag, 1);
  EXPECT_EQ(GetInterfaceManager()->fadeLevel, 1.0f);
  EXPECT_FALSE(GetInterfaceManager()->menuActive);
  EXPECT_EQ(GetInterfaceManager()->GetTextListCount(), 0u);
}

}  // namespace
}  // namespace book_test

namespace book_test {
namespace {

TEST_F(BookTest, TheEventOpensTheBookOverTheTownAndTheFieldFadesBackIn) {
  Kinds(Normal(2));
  StartGameEvent("EnemyBook", "");
  for (int i = 0; i < 200 && Book() == nullptr; ++i) game->Step(1);
  ASSERT_NE(Book(), nullptr) << game->Log();
  Settle();
  EXPECT_EQ(RowTexts().size(), 2u);
  Press(Cancel);
  for (int i = 0; i < 100 && Book() != nullptr; ++i) game->Step(1);
  ASSERT_EQ(Book(), nullptr);
  for (int i = 0; i < 200 && IsEventBusy(); ++i) game->Step(1);
  EXPECT_FALSE(IsEventBusy());
  EXPECT_NE(game->FrontLoop<TTownLoop>(), nullptr);
  EXPECT_EQ(GetInterfaceManager()->fadeLevel, 0.0f);
  EXPECT_EQ(FieldControlFlag, 1);
  EXPECT_TRUE(GetMessageWindow()->drawOrderFlag) << "the window beneath the town's interface again";
}

}  // namespace
}  // namespace book_test

namespace book_test {
namespace {

TEST_F(BookTest, TheSampleHoldsAMonsterInEachCategory) {
  struct Case {
    uint32_t bookNumber;
    // Padded to 16 bytes of Shift_JIS; the tower's band, its Guardian and the
    // demon, never defeated, are listed unnamed.
    std::vector<std::string> rows;
    std::vector<uint32_t> aura;
  };
  const std::string unseen = "？？？？？？？？";
  const Case cases[] = {{1, {"001 スライム" + std::string(8, ' '), "002 " + unseen, "003 " + unseen}, {}},
                        {120, {"120 ゴーレム" + std::string(8, ' '), "121 " + unseen, "122 " + unseen}, {490, 513, 514, 515, 516}},
                        {206, {"206 ワイバーン" + std::string(6, ' ')}, {470, 493, 494, 495, 496}}};
  for (const Case& c : cases) GetEnemyBookManager()->GetEntry(c.bookNumber)->SetDefeatCount(1);
  TEnemyBookLoop& book = OpenSettled();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bookNumber);
    EXPECT_EQ(RowTexts(), c.rows);
    ASSERT_NE(book.GetModel(), nullptr);
    std::vector<uint32_t> running;
    for (const auto& effect : book.GetEffectManager().GetRunningEffects()) running.push_back(effect->GetDefinitionId());
    std::sort(running.begin(), running.end());
    EXPECT_EQ(running, c.aura);
    Press(Right);
  }
}

}  // namespace
}  // namespace book_test
