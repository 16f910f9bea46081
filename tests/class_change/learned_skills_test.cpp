// The learned skills and magic: the carousel between スキル and 魔法, each
// category's own scroll, the detail view, and the screen opened again.
#include "ClassChange/LearnedSkillsScreen.h"
#include "Event/TMessageWindow.h"
#include "service_fixture.h"

namespace barn_test {
namespace {

constexpr uint32_t Skill = 6101, Magic = 7001;

class LearnedSkillsTest : public ServiceTest {
 protected:
  // `count` more learned items of the id.
  static void Learn(uint32_t id, size_t count) {
    // Every pass creates a new item, so one id can fill several rows of the list.
    for (size_t i = 0; i < count; ++i) GetItemManager()->AddLearned(GetItemManager()->CreateItem(id));
  }
  // The three glyphs standing in the carousel's middle.
  std::string Current() const {
    std::string glyphs;
    // Picks glyphs by where they stand: the current category's name of three glyphs lies between x
    // 302 and 326, and its neighbours lie outside.
    for (const Row& line : Texts("select")) {
      if (line.x >= 302.0f && line.x <= 326.0f) glyphs += line.text;
    }
    return glyphs;
  }
  bool Serves(const TBarnMenu& menu, TBarnMenu::ServiceState state) const {
    return menu.GetState() == &TBarnMenu::RunService && menu.GetService() == state;
  }
};

TEST_F(LearnedSkillsTest, WithNoSkillDecideDoesNothingAndLeftTurnsToTheMagic) {
  TBarnMenu& menu = OpenService(SkillsOption);
  ASSERT_TRUE(Serves(menu, &BrowseSkills));
  EXPECT_EQ(Current(), "スキル");
  EXPECT_EQ(Texts("select").size(), 9u);
  EXPECT_TRUE(Windows("item").empty());
  TakeRequestedSe();
  Press(Decide);
  EXPECT_TRUE(TakeRequestedSe().empty());
  EXPECT_TRUE(Serves(menu, &BrowseSkills));
  Press(Left);
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{4});
  EXPECT_EQ(menu.cursor, 1);
  EXPECT_EQ(Current(), "魔　法");
  EXPECT_EQ(Texts("select").size(), 9u) << "the three turned beyond the edge are gone";
  const std::vector<Row> rows = Texts("item");
  ASSERT_EQ(rows.size(), 6u) << "a new game's six magic";
  EXPECT_EQ(rows[0].alpha, 0.5f);
  EXPECT_EQ(rows[5].y, 162.0f + 16.0f * 5.0f);
}

TEST_F(LearnedSkillsTest, EachCategoryKeepsItsScrollUntilTheScreenOpensAgainOnTheSkills) {
  Learn(Skill, 10);
  // With the six magic of a new game this makes ten, so that list can scroll by 10 - 8 = 2.
  Learn(Magic, 4);
  TBarnMenu& menu = OpenService(SkillsOption);
  EXPECT_EQ(MarkerAlpha(TInterfaceManager::DownArrow), 1.0f);
  // In the list Down moves the scroll itself, as the cursor here stands for the category: 0 for
  // the skills, 1 for the magic.
  Press(Down);
  EXPECT_EQ(menu.storageScroll[0], 1u);
  EXPECT_EQ(MarkerAlpha(TInterfaceManager::UpArrow), 1.0f);
  Press(Left);
  Press(Down);
  Press(Down);
  EXPECT_EQ(menu.storageScroll[1], 2u) << "ten magic: two rows below the eighth";
  // There are two categories, so a second Left comes round to the skills.
  Press(Left);
  EXPECT_EQ(Current(), "スキル");
  EXPECT_EQ(menu.storageScroll[0], 1u);
  EXPECT_EQ(menu.storageScroll[1], 2u);
  EXPECT_EQ(Texts("item").size(), 8u);

  // The detail view: the first row lit with its panel, the cursor moving.
  Press(Decide);
  ASSERT_TRUE(Serves(menu, &BrowseSkillDetail));
  EXPECT_EQ(Windows("item")[0].alpha, 1.0f);
  EXPECT_EQ(Windows("item")[1].alpha, 0.3f);
  EXPECT_FALSE(Texts("exp").empty());
  Press(Down);
  // In the detail view the cursor counts rows instead, and the selected serial follows the row it
  // is on.
  EXPECT_EQ(menu.cursor, 1);
  EXPECT_EQ(menu.selectedSerial, Ids("item")[1]);
  EXPECT_EQ(AllocationsOfAnIdleFrame(menu), 0) << "the detail view's idle frame";
  Press(Cancel);
  ASSERT_TRUE(Serves(menu, &BrowseSkills));
  EXPECT_EQ(Windows("item")[1].alpha, 0.5f);
  // The detail view left its cursor at row 1; carried over, that 1 would stand for the magic in
  // the list.
  EXPECT_EQ(menu.cursor, 0) << "back on the skills";
  EXPECT_EQ(AllocationsOfAnIdleFrame(menu), 0) << "the list's idle frame";

  Press(Cancel);
  EXPECT_EQ(menu.GetState(), &TBarnMenu::SelectTopMenu);
  EXPECT_EQ(menu.cursor, 1);
  EXPECT_TRUE(Texts("select").empty());
  Press(Decide);
  ASSERT_TRUE(Serves(menu, &BrowseSkills));
  EXPECT_EQ(Current(), "スキル");
  // The scrolls stood at 1 and 2 when the screen was left, so the zeros show that opening it
  // resets both.
  EXPECT_EQ(menu.storageScroll[0], 0u);
  EXPECT_EQ(menu.storageScroll[1], 0u);
  EXPECT_EQ(MarkerAlpha(TInterfaceManager::UpArrow), 0.0f);
}

}  // namespace
}  // namespace barn_test
