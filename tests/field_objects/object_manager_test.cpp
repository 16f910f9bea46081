// The object manager of a dungeon map: the special, random and fixed boxes of
// a set-up, the time away on re-entry, what leaving keeps, and the night.
#include <gtest/gtest.h>

#include "Common/vornRandom.h"
#include "Field/TFieldManager.h"
#include "Global/FieldClock.h"
#include "Item/TItemManager.h"
#include "Status/TStatusManager.h"
#include "field_objects_fixture.h"

namespace field_objects_test {
namespace {

using vornSDK::Common::CRandomScript;

// The points stand 4 apart along x, so three of them lie at 0, 4 and 8. That is beyond the check
// button's reach of 1 across, so a hero at one point cannot open a box at the next.
std::vector<TMapEventRecord> TreasurePoints(int count) {
  std::vector<TMapEventRecord> points;
  for (int i = 0; i < count; ++i) {
    points.push_back(Row(TFieldObjectManager::TreasurePointFile, 0, 0, {static_cast<float>(4 * i), 0, 0}));
  }
  return points;
}

// The bounds are stored as given, even with fewest above most; putting them in order is left to
// the object manager.
vorn_tools::FieldTableRow Counted(const std::string& map, uint16_t fewest, uint16_t most) {
  vorn_tools::FieldTableRow row = DungeonRow(map, 1);
  row.fewestTreasures = fewest;
  row.mostTreasures = most;
  return row;
}

using ObjectManagerTest = FieldObjectTest;

TEST_F(ObjectManagerTest, TheExtraDungeonsSpecialBoxStandsOnEveryFifthFloor) {
  // Floors 1 and 6 have the box, 5 and 7 do not, so it comes on the first floor of each group of
  // five. The last case has the right floor but a map that is ruled out.
  struct Case {
    uint16_t floor;
    const char* map;
    bool special;
  } cases[] = {{6, "dun05_01_00.bmap", true},
               {1, "dun05_02_00.bmap", true},
               {5, "dun05_03_00.bmap", false},
               {7, "dun05_04_00.bmap", false},
               {6, "dun05_49_00.bmap", false}};
  Status().EnterExtraClass();
  for (const Case& c : cases) {
    Tables({DungeonRow(c.map, 0)});
    // The floor must be set between Tables, which builds a new field manager, and Enter, which
    // places the boxes.
    GetFieldManager()->SetFloor(c.floor);
    TFieldObjectManager& map = Enter(c.map, TreasurePoints(3));
    ASSERT_EQ(map.GetTreasureBoxes().size(), c.special ? 1u : 0u) << c.floor << " " << c.map;
    // The special box uses up one of the three treasure points, leaving two.
    EXPECT_EQ(map.GetTreasurePoints().size(), c.special ? 2u : 3u);
    if (c.special) {
      const auto* box = dynamic_cast<const TItemTreasureBox*>(map.GetTreasureBoxes().front().get());
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->GetItem()->itemId, TFieldObjectManager::SpecialBoxItem);
      EXPECT_FALSE(box->IsRandom());
    }
  }
}

TEST_F(ObjectManagerTest, TheRandomCountLiesBetweenTheBoundsInEitherOrderAndThePoints) {
  struct Case {
    uint16_t fewest, most;
    uint32_t draw;
    int points;
    size_t boxes;
  } cases[] = {{3, 1, 0, 5, 1}, {3, 1, 1, 5, 2}, {3, 1, 5, 5, 3}, {4, 4, 0, 2, 2}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string map = "count" + std::to_string(n++) + ".bmap";
    Tables({Counted(map, c.fewest, c.most)});
    // Only the count is scripted, since what the boxes hold does not change their number. The
    // script lives for one case, so no draw carries over to the next.
    CRandomScript script;
    script.Queue(c.draw);
    EXPECT_EQ(Enter(map, TreasurePoints(c.points)).GetTreasureBoxes().size(), c.boxes) << c.fewest << c.most;
  }
}

TEST_F(ObjectManagerTest, AMoneyBoxPaysByTheFloorAndTheDraw) {
  vorn_tools::FieldTableRow row = Counted("money.bmap", 1, 1);
  // With only the first weight set, the content can come out as nothing but money.
  row.weightsA = {1, 0, 0, 0, 0, 0};
  Tables({row});
  CRandomScript script;
  // count, point, grade 2, grade 1, enemy box, content, spread
  script.Queue({0, 0, 0, 0, 0, 0, 0});
  Enter("money.bmap", TreasurePoints(1));
  ASSERT_EQ(objects->GetTreasureBoxes().size(), 1u);
  const auto* box = dynamic_cast<const TMoneyTreasureBox*>(objects->GetTreasureBoxes().front().get());
  ASSERT_NE(box, nullptr);
  // 216 x 0.9 x 0.15 is 29.16, and the fraction is dropped.
  EXPECT_EQ(box->GetAmount(), 29u) << "(1 + 5)^3 x 0.9 x 0.15";
  EXPECT_TRUE(box->IsRandom());
  EXPECT_TRUE(Sounded(30));
}

TEST_F(ObjectManagerTest, AnItemBoxTakesTheWeightedRowOfItsContentAndLevel) {
  vorn_tools::FieldTableRow row = Counted("items.bmap", 1, 1);
  row.weightsA = {0, 1, 0, 0, 0, 0};  // every draw gives content 1
  row.floor = 20;
  // Only rows 801 and 804 qualify, each with weight 5: draw 7 passes the first 5 and lands in the
  // second. The rows of weight 50 are there to catch a missing filter, because either of them, if
  // let in, would take the draw instead.
  Tables({row}, {},
         {{1, 801, 1, 99, 0, 0, 0, 0, 5},
          {2, 802, 1, 99, 0, 0, 0, 0, 50},
          {1, 803, 9, 99, 0, 0, 0, 0, 50},
          {1, 804, 1, 99, 0, 0, 0, 0, 5}});
  CRandomScript script;
  script.Queue({0, 0, 0, 0, 0, 0, 7});  // the weight draw 7 passes the first row's 5
  Enter("items.bmap", TreasurePoints(1));
  const auto* box = dynamic_cast<const TItemTreasureBox*>(objects->GetTreasureBoxes().front().get());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetItem()->itemId, 804u) << "the level-9 row is above the hero's level 7";
}

TEST_F(ObjectManagerTest, EachGradeDrawsFromItsOwnRowsOfTheTreasureList) {
  // A plain row, a rare row and a special row of content 1; the weight draw 3
  // passes the first candidate's weight 1 and lands on the second.
  const std::vector<vorn_tools::TreasureTableRow> treasures = {{1, 801, 1, 99, 0, 0, 0, 0, 1},
                                                               {1, 802, 1, 99, 0, 1, 0, 0, 5},
                                                               {1, 803, 1, 99, 0, 0, 1, 0, 5}};
  // Grade 0 has only row 801 to choose from, so draw 3 cannot leave it. If the rare or special row
  // were let in, the draw would pass 801's weight of 1 and show the mistake.
  struct Case {
    uint8_t grade;
    uint32_t item;
  } cases[] = {{0, 801}, {1, 802}, {2, 803}};
  for (const Case& c : cases) {
    vorn_tools::FieldTableRow row = Counted("grades.bmap", 1, 1);
    row.floor = 20;
    row.weightsA = {0, 1, 0, 0, 0, 0};
    // Both sets of weights lead to content 1, so the content is settled whichever set a grade
    // uses.
    row.weightsB = {0, 1, 0, 0, 0, 0};
    // Chances of 100 and 0 make the grade certain, whatever the grade draws are.
    row.chances = {0, c.grade == 1 ? 100.0f : 0.0f, c.grade == 2 ? 100.0f : 0.0f};
    Tables({row}, {}, treasures);
    CRandomScript script;
    // Grade 2 is tried first, so once it is hit there is no draw for grade 1, and none for the
    // content either: five draws instead of seven.
    if (c.grade == 2) {
      script.Queue({0, 0, 0, 0, 3});  // count, point, grade 2, enemy box, weight
    } else {
      script.Queue({0, 0, 0, 0, 0, 0, 3});  // count, point, grade 2, grade 1, enemy box, content, weight
    }
    Enter("grades.bmap", TreasurePoints(1));
    ASSERT_EQ(objects->GetTreasureBoxes().size(), 1u) << int(c.grade);
    const auto* box = dynamic_cast<const TItemTreasureBox*>(objects->GetTreasureBoxes().front().get());
    ASSERT_NE(box, nullptr) << int(c.grade);
    EXPECT_EQ(box->GetItem()->itemId, c.item) << "grade " << int(c.grade);
    // A draw left over would mean that a step was skipped and that the 3 was not used as the
    // weight draw.
    EXPECT_EQ(script.Pending(), 0u) << int(c.grade);
  }
}

TEST_F(ObjectManagerTest, ReentryReportsTheTimeAwayAndPlacesNoNewRandomBox) {
  // Box record 5 holds item 900; the placement row below refers to it by that number.
  Tables({Counted("kept.bmap", 1, 1)}, {}, {}, {{5, 900, 0}});
  std::vector<TMapEventRecord> placements = TreasurePoints(3);
  placements.push_back(Row(TFieldObjectManager::TreasureBoxFile, 0, 5, {8, 0, 8}));
  Enter("kept.bmap", placements);
  ASSERT_EQ(objects->GetTreasureBoxes().size(), 2u) << "one random, one fixed";
  // Kind 1 is a kind that vanishes by frames, so the time spent away can be read from it.
  FiledItem(960, 1, 90);
  objects->DropItem(90, {30, 0, 30}, {0, 1, 0});
  GetFieldManager()->LeaveMap();
  for (int i = 0; i < 5000; ++i) AdvanceFieldClock();
  TFieldObjectManager* again = GetFieldManager()->CreateObjectManager("kept.bmap");
  EXPECT_EQ(again->SetUpMap(rows, scene, scene), 5000u);
  // Still two: neither the random box nor the fixed one is placed again, although the same rows
  // are passed in.
  EXPECT_EQ(again->GetTreasureBoxes().size(), 2u);
  EXPECT_EQ(again->CatchUp(5000), TFieldObjectManager::MaxCatchUpFrames);
  EXPECT_EQ(again->GetDroppedItems().front()->GetFramesLeft(), TDroppedItem::Lifetime - 1000)
      << "the time away moves dropped items by at most 1000 frames";
  // The member still points to the manager from before the map was left, so it is moved to the
  // current one.
  objects = again;
}

TEST_F(ObjectManagerTest, LeavingDeletesTheItemsOfAMapThatKeepsNothing) {
  // The same steps run on a map that keeps nothing and on one that keeps its state; only the taken
  // item must survive both.
  for (uint8_t keep : {0, 1}) {
    const std::string map = keep ? "kept.bmap" : "fresh.bmap";
    Tables({DungeonRow(map, keep)}, {}, {}, {{5, 900, 0}, {6, 901, 0}});
    Enter(map, {Row(TFieldObjectManager::TreasureBoxFile, 0, 5, {0, 0, 0}),
                Row(TFieldObjectManager::TreasureBoxFile, 0, 6, {8, 0, 8})});
    smart_ptr<TItem> dropped = FiledItem(950, TItem::KindWeapon, 70);
    objects->DropItem(70, {20, 0, 20}, {0, 1, 0});
    // The hero opens the box at its feet.
    const auto first = objects->GetTreasureBoxes().front();
    const uint32_t firstItem = dynamic_cast<TItemTreasureBox&>(*first).GetItem()->serial;
    // Serials are read now because the boxes cannot be reached through this manager once the map
    // is left.
    const uint32_t secondItem =
        dynamic_cast<TItemTreasureBox&>(*objects->GetTreasureBoxes().back()).GetItem()->serial;
    PressCheck();
    // One update opens the box but does not finish its motions, so it is left behind opened and
    // must be missing on the return.
    objects->Update();
    ReleaseCheck();
    ASSERT_TRUE(first->IsOpened());
    GetFieldManager()->LeaveMap();
    TItemManager* items = GetItemManager();
    EXPECT_TRUE(items->GetItem(firstItem)) << "the item taken is the hero's";
    EXPECT_EQ(static_cast<bool>(items->GetItem(secondItem)), keep != 0) << map;
    EXPECT_EQ(static_cast<bool>(items->GetItem(70)), keep != 0);
    if (keep) {
      TFieldObjectManager* back = GetFieldManager()->CreateObjectManager(map);
      ASSERT_EQ(back->GetTreasureBoxes().size(), 1u) << "the opened box went";
      EXPECT_EQ(back->GetDroppedItems().size(), 1u);
      objects = back;
    }
  }
}

TEST_F(ObjectManagerTest, ANightTakesTheRandomBoxesAndTheBarrels) {
  Tables({Counted("kept.bmap", 1, 1)}, {}, {}, {{5, 900, 0}});
  std::vector<TMapEventRecord> placements = TreasurePoints(2);
  placements.push_back(Row(TFieldObjectManager::TreasureBoxFile, 0, 5, {8, 0, 8}));
  Enter("kept.bmap", placements);
  objects->SetBarrel(3, 1);
  objects->SetFieldFlag(3, 1);
  GetFieldManager()->LeaveMap();
  // The night passes while the hero is away, so it has to reach the stored state of a map that is
  // not current.
  GetFieldManager()->Rest();
  TFieldObjectManager* back = GetFieldManager()->CreateObjectManager("kept.bmap");
  // The map counts as not visited, which lets the next set-up draw a random box again.
  EXPECT_FALSE(back->IsVisited());
  ASSERT_EQ(back->GetTreasureBoxes().size(), 1u);
  EXPECT_FALSE(back->GetTreasureBoxes().front()->IsRandom());
  EXPECT_EQ(back->GetBarrel(3), 0);
  // The night resets barrels but leaves field flags as they were.
  EXPECT_EQ(back->GetFieldFlag(3), 1);
  back->SetUpMap(rows, scene, scene);
  EXPECT_EQ(back->GetTreasureBoxes().size(), 2u) << "a new random box on fresh points";
  // Of the two points one is taken by the new box. The fixed box was kept and is not doubled by
  // its row.
  EXPECT_EQ(back->GetTreasurePoints().size(), 1u);
  objects = back;
}

TEST_F(ObjectManagerTest, PopPointSwitchesOfAnUnknownIdAnswerFalse) {
  Tables({DungeonRow("pop.bmap", 0)}, {{1, 1, 0, 0, 0, 0, 1, 1, {7, 0, 0, 0}, 0, 1, 1, 0, 0.0f}});
  // The switches go by the placement number 40, not by record 1 of the pop-point table.
  Enter("pop.bmap", {Row(TFieldObjectManager::PopPointFile, 40, 1, {0, 0, 0})});
  EXPECT_TRUE(objects->IsPopPointActive(40));
  objects->DisablePopPoint(40);
  EXPECT_FALSE(objects->IsPopPointActive(40));
  objects->EnablePopPoint(40);
  EXPECT_TRUE(objects->IsPopPointActive(40));
  EXPECT_FALSE(objects->IsPopPointActive(41));
  // Switching off an unknown id must pass without an effect or an exception, unlike adding a null
  // object, which throws.
  objects->DisablePopPoint(41);
  EXPECT_THROW(objects->AddObject({}), vornSDK::Common::CNullPointerException);
}

}  // namespace
}  // namespace field_objects_test
