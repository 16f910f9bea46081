// The pop-point table and the pop points: drawing slots, spawning, the wait
// after time away, and the world events that forget or keep the enemy and
// refill the point.
#include <gtest/gtest.h>

#include "Common/vornRandom.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Field/TPopPoint.h"
#include "Status/TStatusManager.h"
#include "field_objects_fixture.h"
#include "support/mounted_archive.h"

namespace field_objects_test {
namespace {

using vorn_tools::PopPointTableRow;
using vornSDK::Common::CRandomScript;

// The generator output whose slot draw (u x 2^-32 x 99) is v.
uint32_t SlotValue(float v) { return static_cast<uint32_t>(v / 99.0 * 4294967296.0); }

// Each range has its minimum equal to its maximum, so level 3 and a wait of 10 come out whatever
// is drawn. The tests change single fields of this row to bring out one behaviour at a time.
PopPointTableRow Rule(uint32_t id) {
  PopPointTableRow row;
  row.tableId = id;
  row.monsterIds = {7, 0, 0, 0};
  row.levelMin = row.levelMax = 3;
  row.waitMin = row.waitMax = 10;
  return row;
}

class PopPointTest : public FieldObjectTest {
 protected:
  // A point of the rule on the map "pop.bmap" (kept), box 4 x 4 at the origin.
  TPopPoint& Point(const PopPointTableRow& rule) {
    // The tables have to be in place before the map is entered, because a point fills its queue
    // from its rule while it is being constructed.
    Tables({DungeonRow("pop.bmap", 1)}, {rule});
    Enter("pop.bmap", {Row(TFieldObjectManager::PopPointFile, 40, rule.tableId, {0, 0, 0}, {4, 0, 4})});
    // The reference points into the map's own objects. Tests use it across frames, and after
    // leaving only because the map is a kept one.
    return *objects->GetPopPoints().at(40);
  }
};

TEST_F(PopPointTest, TheTableReadsEitherHeaderAndKeepsWhatItCouldRead) {
  // Rows 1 and 2 differ in most of the tested fields, and `again` repeats id 1 with another
  // maxEntries, so the surviving row can be told from the one it replaced.
  PopPointTableRow first = Rule(1), again = Rule(1), second = Rule(2);
  again.maxEntries = 4;
  second.special = 1;
  second.emptyChance = 2.5f;
  second.monsterIds = {0, 8, 0, 9};
  for (bool scrambled : {false, true}) {
    vorn_tools::TblWriter table = vorn_tools::MakePopPointTableWriter(scrambled);
    for (const PopPointTableRow& row : {first, second, again, second}) vorn_tools::AppendPopPointRow(table, row);
    vorn_test::TempDir dir;
    // The fourth row is cut short: the table ends after the third.
    auto files = vorn_test::OpenArchiveFileSystems(dir, {{"PopPoint.tbl", table.BuildCutInsideRow(3, 20)}});
    ASSERT_TRUE(files);
    // Emptied before each load, so that the second header's pass cannot succeed on rows left by
    // the first.
    ResetPopPointTable();
    LoadPopPointTable(*files);
    const TPopPointTable& rules = GetPopPointTable();
    // Three whole rows make two rules, since two of them share id 1.
    ASSERT_EQ(rules.size(), 2u) << scrambled;
    EXPECT_EQ(rules.at(1).maxEntries, 4) << "the last row of an id wins";
    const TPopPointRecord& two = rules.at(2);
    EXPECT_TRUE(two.special);
    EXPECT_FLOAT_EQ(two.emptyChance, 2.5f);
    // Zero ids are unused places: {0, 8, 0, 9} is read as {8, 9}, in the same order.
    EXPECT_EQ(two.monsterIds, (std::vector<uint32_t>{8, 9}));
    EXPECT_EQ(two.levelMax, 3);
  }
  // An archive without the table's file is an error that throws, unlike a table cut short, which
  // keeps its whole rows.
  ResetPopPointTable();
  vorn_test::TempDir dir;
  auto none = vorn_test::OpenArchiveFileSystems(dir, {{"Other.tbl", vorn_tools::MakePopPointTable({})}});
  EXPECT_THROW(LoadPopPointTable(*none), vornSDK::Common::CException);
}

TEST_F(PopPointTest, SlotsAreEmptySpecialOrPlainByTheirDraws) {
  // The cases sit on both sides of the two limits. With an emptyChance of 2.0 a slot draw of 19.9
  // leaves the slot empty and 20.5 fills it, so the limit lies near ten times the chance. A
  // special rule takes the special monster at 4.9 and a plain one at 5.1.
  struct Case {
    float emptyChance;
    uint32_t special;
    std::vector<uint32_t> draws;
    uint32_t queuedMonster;  // 0: the slot stays empty
  } cases[] = {
      {2.0f, 0, {SlotValue(19.9f)}, 0},
      {2.0f, 0, {SlotValue(20.5f), 0, 0}, 7},
      {0.0f, 1, {SlotValue(4.9f)}, TPopPoint::SpecialMonster},
      {0.0f, 1, {SlotValue(5.1f), 0, 0}, 7},
  };
  for (const Case& c : cases) {
    PopPointTableRow rule = Rule(1);
    rule.emptyChance = c.emptyChance;
    rule.special = c.special;
    Tables({DungeonRow("pop.bmap", 1)}, {rule});
    // The script must exist and be queued before the point is made, as the constructor does the
    // drawing.
    CRandomScript script;
    for (uint32_t v : c.draws) script.Queue(v);
    TPopPoint point(nullptr, 40, 1, {0, 0, 0}, {4, 0, 4});
    if (c.queuedMonster == 0) {
      EXPECT_TRUE(point.GetQueue().empty()) << c.emptyChance;
    } else {
      ASSERT_EQ(point.GetQueue().size(), 1u);
      EXPECT_EQ(point.GetQueue().front().monsterId, c.queuedMonster);
    }
    // The first wait depends on the rule, not on the slot: the second case has a filled slot and
    // still waits 10, because its emptyChance is not 0. Only a rule that can leave no slot empty
    // starts at 1.
    EXPECT_EQ(point.GetSpawnWait(), c.emptyChance == 0 ? 1u : 10u);
  }
}

TEST_F(PopPointTest, ABadRuleGivesAQuietPoint) {
  PopPointTableRow rule = Rule(1);
  rule.monsterIds = {0, 0, 0, 0};
  rule.waitMin = 0;
  rule.waitMax = 0;
  // With an emptyChance of 0 the first wait would be 1 anyway. A chance above 0 makes the point
  // use the drawn wait, so the 1 expected below comes from raising the drawn 0.
  rule.emptyChance = 1.0f;
  Tables({DungeonRow("pop.bmap", 1)}, {rule});
  CRandomScript script;
  // A draw of 50 is far past the empty range of this chance, so the queue stays empty for want of
  // monster ids and not by the empty chance.
  script.Queue({SlotValue(50)});
  TPopPoint noMonsters(nullptr, 40, 1, {0, 0, 0}, {4, 0, 4});
  EXPECT_TRUE(noMonsters.GetQueue().empty());
  EXPECT_EQ(noMonsters.GetSpawnWait(), 1u) << "a drawn wait of 0 counts as 1";
  // No rule has the id 99. The point is still constructed, but inactive, and the three calls at
  // the end must get through without a rule to read.
  TPopPoint unknown(nullptr, 41, 99, {0, 0, 0}, {4, 0, 4});
  EXPECT_TRUE(unknown.GetQueue().empty());
  EXPECT_FALSE(unknown.IsActive());
  unknown.Update();
  unknown.Leave();
  unknown.Advance(5);
}

TEST_F(PopPointTest, SpawningAtOnceAtTheBoxAndTheSpecialMonsterAtTheHerosLevel) {
  TPopPoint& point = Point(Rule(1));
  EXPECT_EQ(point.GetSpawnWait(), 1u);
  objects->Update();
  ASSERT_TRUE(point.IsEnemyAlive()) << "the first eligible frame spawns";
  ASSERT_EQ(objects->GetCharacters().size(), 1u);
  const auto& [id, enemy] = *objects->GetCharacters().begin();
  EXPECT_EQ(point.GetEnemy().get(), GetStatusManager()->GetEnemyStatus(id));
  EXPECT_EQ(point.GetEnemy()->Level, 3u);
  const D3DXVECTOR3 at = enemy->GetPosition();
  // The box runs from -2 to 2 in x. The tighter bounds leave half a unit at each side for the
  // enemy's body.
  EXPECT_GE(at.x, -1.5f);
  EXPECT_LE(at.x, 1.5f);
  EXPECT_FLOAT_EQ(at.y, 0.0f);
  // The short first wait is used up, and the spawn has set the rule's drawn wait of 10 for the
  // next one.
  EXPECT_EQ(point.GetSpawnWait(), 10u);

  // The special entry: a box of no width draws no position.
  PopPointTableRow special = Rule(2);
  special.special = 1;
  Tables({DungeonRow("special.bmap", 1)}, {special});
  CRandomScript script;
  script.Queue({0, SlotValue(1.0f)});  // the random boxes' count, then the slot
  Enter("special.bmap", {Row(TFieldObjectManager::PopPointFile, 50, 2, {0, 0, 0})});
  TPopPoint& five = *objects->GetPopPoints().at(50);
  ASSERT_EQ(five.GetQueue().front().monsterId, TPopPoint::SpecialMonster);
  // Drops the draws made while the map loaded, so that the list read below ends with those of the
  // spawn.
  script.ClearDraws();
  objects->Update();
  ASSERT_TRUE(five.IsEnemyAlive());
  const auto& draws = script.Draws();
  ASSERT_GE(draws.size(), 3u);
  const uint32_t chosen = draws[draws.size() - 3].value;  // then the block and the wait
  // The remainder picks one of six kinds counted from SpecialMonster: a draw of 8, for example,
  // gives SpecialMonster + 2.
  EXPECT_EQ(five.GetEnemy()->MonsterData->MonsterId, TPopPoint::SpecialMonster + chosen % 6);
  EXPECT_EQ(five.GetEnemy()->Level, Status().GetLevel() + 2);
}

TEST_F(PopPointTest, ASpawnThatFailsKeepsItsEntryAndTriesAgainNextFrame) {
  PopPointTableRow rule = Rule(1);
  rule.monsterIds = {4242, 0, 0, 0};  // a kind the status manager does not know yet
  TPopPoint& point = Point(rule);
  ASSERT_EQ(point.GetQueue().size(), 1u);
  // The exception passes out through Update. The entry must therefore leave the queue only after
  // the spawn has succeeded, or this monster would be lost.
  EXPECT_ANY_THROW(objects->Update());
  ASSERT_EQ(point.GetQueue().size(), 1u) << "the entry stays";
  EXPECT_EQ(point.GetQueue().front().monsterId, 4242u);
  EXPECT_FALSE(point.IsEnemyAlive());
  // Makes the unknown kind known by giving it kind 7's data. The next frame then spawns from the
  // same entry, with no new wait in between.
  GetStatusManager()->GetMonsterDataTable()[4242] = GetStatusManager()->GetMonsterDataTable()[7];
  objects->Update();
  EXPECT_TRUE(point.IsEnemyAlive());
  EXPECT_TRUE(point.GetQueue().empty());
  // Takes the extra kind out again, so that the table holds what it held before.
  GetStatusManager()->GetMonsterDataTable().erase(4242);
}

TEST_F(PopPointTest, TimeAwayShortensTheWaitButNeverBelowOne) {
  PopPointTableRow rule = Rule(1);
  // Room for two entries, so that another enemy can still come after the first is cleared.
  rule.maxEntries = 2;
  TPopPoint& point = Point(rule);
  point.Advance(100);
  EXPECT_EQ(point.GetSpawnWait(), 1u);
  objects->Update();
  point.ClearEnemy();
  EXPECT_EQ(GetEventManager()->GetNotifiedPopPoints(), std::vector<uint32_t>{40});
  // The spawn set the wait to 10, and 3 away leaves 7. The next 100 would pass zero but stop at 1,
  // which leaves the spawn itself to a frame's Update.
  point.Advance(3);
  EXPECT_EQ(point.GetSpawnWait(), 7u);
  point.Advance(100);
  EXPECT_EQ(point.GetSpawnWait(), 1u);
  objects->Update();
  EXPECT_TRUE(point.IsEnemyAlive()) << "the spawn still comes in a frame";
}

TEST_F(PopPointTest, WorldEventsForgetTheEnemyOfTheirPersistenceKind) {
  // Leave forgets kind 0, DropDungeon kind 1 and Elapse kind 2. Each event is also tried on a kind
  // that outlives it, to see what it resets on the survivor.
  struct Case {
    uint8_t persistence;
    void (TPopPoint::*event)();
    bool forgotten;
    bool pointsCleared;
  } cases[] = {
      {0, &TPopPoint::Leave, true, false},      {1, &TPopPoint::Leave, false, false},
      {1, &TPopPoint::DropDungeon, true, true}, {2, &TPopPoint::DropDungeon, false, true},
      {2, &TPopPoint::Elapse, true, true},      {0, &TPopPoint::Elapse, false, true},
  };
  for (const Case& c : cases) {
    GetStatusManager()->GetMonsterDataTable()[7]->RespawnRule = c.persistence;
    TPopPoint& point = Point(Rule(1));
    objects->Update();
    ASSERT_TRUE(point.IsEnemyAlive());
    // Held by its own smart pointer, so the status can be read after the event whatever the point
    // does with it.
    const smart_ptr<TEnemyStatus> status = point.GetEnemy();
    status->TargetFound = 1;
    (point.*c.event)();
    EXPECT_EQ(point.IsEnemyAlive(), !c.forgotten) << int(c.persistence);
    if (!c.forgotten) {
      EXPECT_EQ(status->TargetFound, 0);
      // Only Leave keeps the survivor's trail; DropDungeon and Elapse clear it. TargetFound is
      // reset by all three.
      EXPECT_EQ(status->Points.empty(), c.pointsCleared);
    }
    GetFieldManager()->LeaveMap();
    objects = nullptr;
  }
}

TEST_F(PopPointTest, ASurvivingEnemyStandsAgainAtItsStartOrAfterANightSomewhereInTheBox) {
  GetStatusManager()->GetMonsterDataTable()[7]->RespawnRule = 1;  // outlives leaving and the night
  TPopPoint& point = Point(Rule(1));
  objects->Update();
  ASSERT_TRUE(point.IsEnemyAlive());
  const smart_ptr<TEnemyStatus> status = point.GetEnemy();
  const D3DXVECTOR3 start = status->StartPoint;
  // Adds a second point to the trail, so that a kept trail (two points) differs from a fresh one
  // (one point).
  status->Points.push_back(start + D3DXVECTOR3(1, 0, 0));
  GetFieldManager()->LeaveMap();
  EXPECT_TRUE(objects->GetCharacters().empty());

  Enter("pop.bmap", rows);
  ASSERT_EQ(objects->GetCharacters().size(), 1u) << "the same enemy again";
  const auto& [id, enemy] = *objects->GetCharacters().begin();
  EXPECT_EQ(GetStatusManager()->GetEnemyStatus(id), status.get());
  const float radius = status->MonsterData->BodyRadius;
  // The start point lies one body radius above the place where the character stands, hence the
  // subtraction in y.
  EXPECT_EQ(enemy->GetPosition(), start - D3DXVECTOR3(0, radius, 0)) << "standing on its start point";
  EXPECT_EQ(status->Points.size(), 2u) << "its trail kept";

  GetFieldManager()->LeaveMap();
  GetFieldManager()->Rest();
  Enter("pop.bmap", rows);
  ASSERT_EQ(objects->GetCharacters().size(), 1u);
  const D3DXVECTOR3 at = objects->GetCharacters().begin()->second->GetPosition();
  // The box's half width of 2, less the body's radius on each side, so the whole body stays inside
  // the box.
  EXPECT_GE(at.x, -2.0f + radius);
  EXPECT_LE(at.x, 2.0f - radius);
  EXPECT_GE(at.z, -2.0f + radius);
  EXPECT_LE(at.z, 2.0f - radius);
  ASSERT_EQ(status->Points.size(), 1u) << "a fresh trail from its new start";
  EXPECT_EQ(status->Points.front(), status->StartPoint);
}

TEST_F(PopPointTest, ARefillAtTheMaximumAddsNothingButReenablesAndCounts) {
  PopPointTableRow rule = Rule(1);
  rule.refillInterval = 2;
  rule.refillAttempts = 3;
  rule.blockMin = rule.blockMax = 2;
  TPopPoint& point = Point(rule);
  EXPECT_EQ(point.GetBlockCount(), 2u);
  // Two calls take the block from 2 to 0. The countdown reaches its end on the second and starts
  // again at 2, and that refill finds the queue full.
  point.Leave();  // no enemy: the block counts down, the countdown too
  point.Leave();
  EXPECT_EQ(point.GetBlockCount(), 0u);
  EXPECT_EQ(point.GetRefillCountdown(), 2u);
  EXPECT_EQ(point.GetQueue().size(), 1u) << "queued entries already at the maximum";
  objects->Update();
  ASSERT_TRUE(point.IsEnemyAlive());
  point.Disable();
  EXPECT_TRUE(point.IsActive());
  // Kind 1 outlives Leave; otherwise the calls below would forget the enemy and the point would no
  // longer be at its maximum.
  GetStatusManager()->GetMonsterDataTable()[7]->RespawnRule = 1;
  point.Leave();
  // This one Leave enables the point again, although the countdown has only gone from 2 to 1 and
  // no refill is due yet.
  EXPECT_TRUE(point.IsEnabled());
  EXPECT_EQ(point.GetRefillCountdown(), 1u);
  EXPECT_EQ(point.GetBlockCount(), 2u) << "a live enemy holds the block";
  point.Leave();
  EXPECT_EQ(point.GetRefillCountdown(), 2u);
  EXPECT_TRUE(point.GetQueue().empty()) << "one alive is the maximum";
}

TEST_F(PopPointTest, TheExtraKindChoosesOnceAndRefusesTheWorldEvents) {
  // Each entry reads monster, level, then chance or weight. The last text holds two weighted
  // entries, 3 for 5102 and 7 for 5103, so a draw of 2 falls to the first and 4 or 9 to the
  // second.
  vorn_tools::ExtraFieldTableRow floor{0, "5100:9:10", "5101:8:0", "5102:4:3:5103:5:7"};
  GetStatusManager()->GetMonsterDataTable()[5100]->RequiredFlag = 77;
  Tables({DungeonRow("extra.bmap", 0)}, {}, {}, {}, {floor});
  struct Case {
    uint32_t kind;
    std::vector<uint32_t> draws;
    uint32_t monster;
  } cases[] = {
      {3, {0, 4}, 5103},  // the boss's flag is still 0: weighted, 4 of 10 lands past 3
      {2, {0, 2}, 5102},  // a rare chance of 0 never holds
      {1, {9}, 5103},
      {4, {}, 0},
  };
  for (const Case& c : cases) {
    CRandomScript script;
    for (uint32_t v : c.draws) script.Queue(v);
    TExtraPopPoint point(nullptr, 60, c.kind, {0, 0, 0}, {0, 0, 0});
    ASSERT_EQ(point.GetQueue().size(), 1u);
    EXPECT_EQ(point.GetQueue().front().monsterId, c.monster) << c.kind;
    // World events throw on this kind of point, so whoever sends them to a map's points has to
    // pass these by.
    EXPECT_THROW(point.Elapse(), vornSDK::Common::CException);
    EXPECT_THROW(point.DropDungeon(), vornSDK::Common::CException);
  }
  // With the boss's required flag set, the draw of 0 holds against its chance of 10 and the choice
  // ends there, so a single queued draw is enough.
  GetEventManager()->SetGlobalFlag(77, 1);
  CRandomScript script;
  script.Queue({0});
  TExtraPopPoint boss(nullptr, 61, 3, {0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(boss.GetQueue().front().monsterId, 5100u);
  EXPECT_EQ(boss.GetQueue().front().level, 9);
}

TEST_F(PopPointTest, AKeptExtraMapSitsOutTheNightAndTheEndOfTheRun) {
  vorn_tools::ExtraFieldTableRow floor{0, "5100:9:0", "5101:8:0", "5102:4:3"};
  // Both maps are kept, so both are still there when the night and the end of the run reach the
  // maps that were left.
  Tables({DungeonRow("extra.bmap", 1), DungeonRow("pop.bmap", 1)}, {Rule(1)}, {}, {}, {floor});
  Enter("extra.bmap", {Row(TFieldObjectManager::ExtraPopPointFile, 60, 1, {0, 0, 0}, {4, 0, 4})});
  GetFieldManager()->LeaveMap();
  Enter("pop.bmap", {Row(TFieldObjectManager::PopPointFile, 40, 1, {0, 0, 0}, {4, 0, 4})});
  TPopPoint& plain = *objects->GetPopPoints().at(40);
  objects->Update();
  ASSERT_TRUE(plain.IsEnemyAlive());
  // Kind 2 is the one Elapse forgets, so the enemy's disappearance shows that Rest reached this
  // map.
  GetStatusManager()->GetMonsterDataTable()[7]->RespawnRule = 2;
  GetFieldManager()->LeaveMap();
  // The extra point's Elapse throws, so Rest returning normally means that it was not called
  // there.
  EXPECT_NO_THROW(GetFieldManager()->Rest());
  EXPECT_FALSE(plain.IsEnemyAlive()) << "the other kept map still has its night";
  EXPECT_NO_THROW(GetFieldManager()->EndExtraRun());
}

}  // namespace
}  // namespace field_objects_test
