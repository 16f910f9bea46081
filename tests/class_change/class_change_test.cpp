// The class change: the list of open classes with its rows, arrows and
// scroll, the detail lines, and the rules of a change.
#include <map>
#include <string>

#include "ClassChange/ClassChangeScreen.h"
#include "Event/TMessageWindow.h"
#include "Field/TFieldManager.h"
#include "Quest/TQuestManager.h"
#include "Status/HeroStatusTables.h"
#include "Status/TStatusManager.h"
#include "service_fixture.h"

namespace barn_test {
namespace {

// A request of the sample whose clear condition is a bread (2) in the bag.
constexpr uint32_t BreadRequest = 7;
constexpr uint32_t Bread = 2;

class ClassChangeTest : public ServiceTest {
 protected:
  THeroStatus& Hero() const { return *GetStatusManager()->GetHeroStatus(); }
  // RunService is the state the keeper's services have in common, so the service pointer is
  // compared as well to know which one runs.
  bool Serves(const TBarnMenu& menu, TBarnMenu::ServiceState state) const {
    return menu.GetState() == &TBarnMenu::RunService && menu.GetService() == state;
  }
  void Leave() {
    // Cancel steps back one screen at a time; the bound of three ends the loop even if the menu
    // stays open.
    for (int i = 0; i < 3 && Menu() != nullptr; ++i) Press(Cancel);
  }
};

TEST_F(ClassChangeTest, EightOpenClassesFitTheListAndANinthLightsTheArrowForOneScroll) {
  GetClassTable().begin()->second.level = 3;
  // The list holds eight rows: with eight classes open nothing lies below it, with nine one row
  // does, which lights the arrow and allows one step of scroll.
  const struct {
    size_t open;
    float downArrow;
    uint32_t scroll;
  } cases[] = {{8, 0.0f, 0}, {9, 1.0f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.open);
    OpenClasses(c.open);
    TBarnMenu& menu = OpenService(ClassChangeOption);
    ASSERT_TRUE(Serves(menu, &SelectClass));
    const std::vector<Row> rows = Texts("classname");
    ASSERT_EQ(rows.size(), 8u);
    // In Shift_JIS the wide space and the two kanji take two bytes each, so the row is 6 + 18 + 3
    // = 27 bytes long.
    EXPECT_EQ(rows[0].text, "　兵士" + std::string(18, ' ') + "3Lv");
    EXPECT_EQ(rows[0].alpha, 1.0f);
    EXPECT_EQ(rows[1].alpha, 0.3f);
    EXPECT_EQ(rows[7].y, 162.0f + 16.0f * 7.0f);
    EXPECT_EQ(MarkerAlpha(TInterfaceManager::DownArrow), c.downArrow);
    const std::vector<Row> detail = Texts("exp");
    ASSERT_EQ(detail.size(), 5u);
    EXPECT_EQ(detail[0].text, "兵士");
    EXPECT_EQ(detail[0].x, 112.0f);
    EXPECT_EQ(detail[4].y, 427.0f);
    EXPECT_EQ(detail[1].text, "魔法Lv2 短Lv1 細Lv1 剣Lv2 曲Lv1 刀Lv1 斧Lv1 槌Lv1 杖Lv1 棍Lv1");
    // Seven presses bring the cursor from row 0 to row 7; the eighth scrolls by one if a ninth
    // class is open and otherwise changes nothing.
    for (int i = 0; i < 8; ++i) Press(Down);
    EXPECT_EQ(menu.cursor, 7);
    EXPECT_EQ(menu.classScroll, c.scroll);
    EXPECT_EQ(Texts("classname").size(), 8u) << "the row scrolled out is gone";
    if (c.scroll == 1) {
      EXPECT_EQ(MarkerAlpha(TInterfaceManager::DownArrow), 0.0f);
      EXPECT_EQ(MarkerAlpha(TInterfaceManager::UpArrow), 1.0f);
      EXPECT_EQ(Texts("classname")[7].alpha, 1.0f) << "the new last row is lit";
    }
    Press(Cancel);
    EXPECT_EQ(menu.GetState(), &TBarnMenu::SelectTopMenu);
    EXPECT_EQ(menu.cursor, 2);
    EXPECT_TRUE(Texts("classname").empty());
    Leave();
  }
}

// Walking the list of all twenty classes, each shows its own weapon and magic
// levels and a description of its own under them.
TEST_F(ClassChangeTest, EveryClassShowsItsOwnLevelsAndDescription) {
  OpenClasses(20);
  TBarnMenu& menu = OpenService(ClassChangeOption);
  ASSERT_TRUE(Serves(menu, &SelectClass));
  // Both maps are keyed by the shown text and hold the class name. On a duplicate emplace keeps
  // the first entry, so the failure message can name the class that had the text before.
  std::map<std::string, std::string> levelsOf, classWithText;
  for (int row = 0; row < 20; ++row) {
    const std::vector<Row> detail = Texts("exp");
    ASSERT_EQ(detail.size(), 5u);
    SCOPED_TRACE(detail[0].text);
    const auto [levels, fresh] = levelsOf.emplace(detail[1].text, detail[0].text);
    EXPECT_TRUE(fresh) << detail[1].text << " is also " << levels->second << "'s";
    EXPECT_FALSE(detail[2].text.empty()) << "a description";
    const auto [text, freshText] = classWithText.emplace(detail[2].text + detail[3].text, detail[0].text);
    EXPECT_TRUE(freshText) << "the description of " << text->second;
    // Of the twenty presses seven move the cursor, twelve scroll and the last finds the list at
    // its end: 20 - 8 = 12.
    Press(Down);
  }
  EXPECT_EQ(menu.classScroll, 12u) << "the list walked to its last class";
  Leave();
}

TEST_F(ClassChangeTest, DecideOnTheCurrentClassOnlySaysSoAndAnotherChangesCancellingAnUnclearedRequest) {
  OpenClasses(3);
  // An uncleared request is cancelled, which adds a third message line and leaves 0 as the
  // accepted request; a cleared one is kept and adds no line.
  const struct {
    bool cleared;
    size_t lines;
    uint32_t accepted;
  } cases[] = {{false, 3, 0}, {true, 2, BreadRequest}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cleared);
    // The first case ends in class 0x2, so each case starts by going back to 0x1.
    Hero().ChangeClass(0x1);
    GetItemManager()->DeleteFirstFromBag(Bread);
    if (c.cleared) AddToBag(Bread, 1);
    GetQuestManager()->AcceptQuest(BreadRequest);
    TBarnMenu& menu = OpenService(ClassChangeOption);
    // Empties the list of requested sounds, so that the next take holds only what the decide asked
    // for.
    TakeRequestedSe();
    // A single frame, because TypedLines() collects text only while the message window still has
    // commands queued.
    Frame(Decide);
    EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{2});
    EXPECT_EQ(TypedLines(), std::vector<std::string>{"現在のクラスです。"});
    EXPECT_TRUE(Texts("exp").empty());
    Press(Down);
    ASSERT_EQ(menu.selectedClass, 0x2u);
    TakeRequestedSe();
    // Equipped so that the change has something to take off; the pointer is kept to ask about the
    // weapon afterwards.
    const TItemManager::ItemPtr weapon = GetItemManager()->CreateItem(3200);
    GetItemManager()->PutInBag(weapon);
    GetItemManager()->Equip(weapon);
    Frame(Decide);
    EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{6});
    const std::vector<std::string> lines = TypedLines();
    ASSERT_EQ(lines.size(), c.lines);
    // The name is read after the change, so the line has to name the new class.
    EXPECT_EQ(lines[0], std::string(Hero().GetCurrentClass().name) + "にクラスチェンジしました。");
    EXPECT_EQ(lines[1], "現在の装備は全て外されます。");
    EXPECT_EQ(Hero().GetCurrentClass().classBit, 0x2u);
    EXPECT_FALSE(GetItemManager()->IsEquipped(*weapon));
    EXPECT_EQ(GetQuestManager()->GetAcceptedQuest(), c.accepted);
    EXPECT_TRUE(Texts("exp").empty()) << "back only when the cursor moves";
    GetQuestManager()->CancelQuest();
    Leave();
  }
}

TEST_F(ClassChangeTest, InTheExtraDungeonTheChangeIsRefusedAfterAFloorChangeAndMakesANewCopyBefore) {
  OpenClasses(2);
  // Floor 2 refuses with sound 25, one line and class 0x1 kept; floor 0 changes to 0x2 with sound
  // 6. Its two lines leave no room for a cancelled request.
  const struct {
    uint16_t floor;
    uint32_t se;
    uint32_t classBit;
    size_t lines;
  } cases[] = {{2, 25, 0x1, 1}, {0, 6, 0x2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.floor);
    Hero().ChangeClass(0x1);
    Hero().EnterExtraClass();
    GetFieldManager()->SetFloor(c.floor);
    GetQuestManager()->AcceptQuest(BreadRequest);
    OpenService(ClassChangeOption);
    Press(Down);
    TakeRequestedSe();
    Frame(Decide);
    EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{c.se});
    const std::vector<std::string> lines = TypedLines();
    ASSERT_EQ(lines.size(), c.lines);
    if (c.floor != 0) {
      EXPECT_EQ(lines[0], "キャロドの迷宮の途中ではクラスチェンジできません。");
    }
    EXPECT_TRUE(Hero().IsExtraClass());
    EXPECT_EQ(Hero().GetCurrentClass().classBit, c.classBit);
    EXPECT_EQ(GetQuestManager()->GetAcceptedQuest(), BreadRequest) << "requests stay in the extra dungeon";
    GetQuestManager()->CancelQuest();
    Leave();
  }
  GetFieldManager()->SetFloor(0);
}

TEST_F(ClassChangeTest, TheListsIdleFrameAllocatesNothing) {
  OpenClasses(10);
  TBarnMenu& menu = OpenService(ClassChangeOption);
  ASSERT_TRUE(Serves(menu, &SelectClass));
  // One more frame passes before the count, so that the counted one has no opening work left in
  // it.
  Frame();
  EXPECT_EQ(AllocationsOfAnIdleFrame(menu), 0);
}

TEST_F(ClassChangeTest, TheSampleSavesKeeperListsItsTenOpenClassesAndItsLearnedSkill) {
  // The new game of the fixture is dropped before the sample save starts.
  game.reset();
  StartInTheSampleSave();
  TBarnMenu& menu = OpenAtTheCounter();
  Press(Down);
  Press(Decide);
  ASSERT_EQ(menu.GetState(), &TBarnMenu::RunService);
  EXPECT_EQ(Texts("item").size(), 1u) << "the soldier's one skill";
  Press(Cancel);
  // Cancel leaves the cursor on option 1, the skills, so one Down reaches the class change.
  Press(Down);
  Press(Decide);
  ASSERT_TRUE(Serves(menu, &SelectClass));
  EXPECT_EQ(Texts("classname").size(), 8u);
  // Ten open classes less eight rows leave two below the list.
  EXPECT_EQ(MarkerAlpha(TInterfaceManager::DownArrow), 1.0f);
}

}  // namespace
}  // namespace barn_test
