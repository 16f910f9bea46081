// The AI tables as their writers lay them out: filing into weighted lists,
// the weighted draw and its parameter, the refusals, and the attack choices.
#include <gtest/gtest.h>

#include "Enemy/TEnemyAiTable.h"
#include "Enemy/TEnemyAttackAiTable.h"
#include "enemy_ai_fixture.h"
#include "support/memory_stream.h"

namespace enemy_ai_test {
namespace {

using vornSDK::Common::CRandomScript;

// A missing set is recorded as a failure without stopping the test, and the untouched {0, 0} comes
// back, so the caller's comparison fails too instead of crashing.
EnemyAiAction Pick(uint32_t aiId, uint32_t subKey) {
  EnemyAiAction action{0, 0};
  const TEnemyAiSet* set = FindEnemyAiSet(aiId);
  EXPECT_NE(set, nullptr);
  if (set != nullptr) PickWeightedAiAction(*set, action, subKey);
  return action;
}

TEST_F(EnemyAiTest, ListsKeepRunningThresholdsInFileOrderAcrossTheFile) {
  // Rows for set 5, sub-key 1 are split up by rows for another sub-key and another set. Their
  // weights 30, 50 and 20 must still add up in file order to the thresholds 30, 80 and 100.
  ASSERT_TRUE(LoadAi({{5, 1, 30, "ENEMY_TURN", 1, 1},
                      {5, 2, 10, "ENEMY_DASH", 9, 9},
                      {6, 1, 99, "ENEMY_BACK", 1, 1},
                      {5, 1, 50, "ENEMY_FRONT_M", 2, 2},
                      {5, 1, 20, "ENEMY_TARGETLOST", 3, 3}}));
  const EnemyAiActionList* list = FindEnemyAiSet(5)->Find(1);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->total, 100u);
  ASSERT_EQ(list->entries.size(), 3u);
  EXPECT_EQ(list->entries[0].threshold, 30u);
  EXPECT_EQ(list->entries[1].threshold, 80u);
  EXPECT_EQ(list->entries[2].threshold, 100u);
  CRandomScript script;
  struct Case {
    uint32_t drawn;
    EnemyAiAction expected;
  };
  // The draw is taken modulo the total and the first entry whose threshold is greater wins. So 29
  // stays in the first entry, 30 already belongs to the second, and 179 wraps to 79, the last
  // value below 80.
  for (const Case& c : {Case{29, {ENEMY_TURN, 1}}, Case{30, {ENEMY_FRONT_M, 2}}, Case{99, {ENEMY_TARGETLOST, 3}},
                        Case{100 + 79, {ENEMY_FRONT_M, 2}}}) {
    script.Queue(c.drawn);
    EXPECT_EQ(Pick(5, 1), c.expected) << c.drawn;
  }
  EXPECT_EQ(script.DrawCount(), 4u) << "min = max draws no parameter";
}

// The parameter is min + draw % (min + max + 1), so it can exceed max: with 2 and 5 the divisor is
// 8 and the results run from 2 to 9. Expected values here must follow that formula and not a
// min-to-max range.
TEST_F(EnemyAiTest, TheParameterIsDrawnModuloMinPlusMaxPlusOne) {
  ASSERT_TRUE(LoadAi({{1, 0, 1, "ENEMY_SIDE", 7, 7}, {2, 0, 1, "ENEMY_SIDE", 2, 5}}));
  CRandomScript script;
  script.Queue(12345);
  EXPECT_EQ(Pick(1, 0), (EnemyAiAction{ENEMY_SIDE, 7}));
  EXPECT_EQ(script.DrawCount(), 1u);
  // Each pick takes two draws, the weight first and the parameter second. The zeros choose the
  // only entry; 7 gives 2 + 7 = 9, and 13 gives 2 + 13 % 8 = 7.
  script.Queue({0, 7, 0, 8 + 5});
  EXPECT_EQ(Pick(2, 0).param, 9) << "2 + 7 mod 8";
  EXPECT_EQ(Pick(2, 0).param, 7) << "2 + 13 mod 8";
}

TEST_F(EnemyAiTest, TotalsPast65536CompareTheWholeDraw) {
  // The total is 70000, so 65541 survives the modulo unchanged and falls past the threshold 60000.
  // Cut to 16 bits it would become 5 and choose ENEMY_TURN.
  ASSERT_TRUE(LoadAi({{1, 0, 60000, "ENEMY_TURN", 1, 1}, {1, 0, 10000, "ENEMY_BACK", 1, 1}}));
  CRandomScript script;
  script.Queue({65536 + 5, 59999});
  EXPECT_EQ(Pick(1, 0).code, ENEMY_BACK) << "65541 is past the first threshold, not 5";
  EXPECT_EQ(Pick(1, 0).code, ENEMY_TURN);
}

TEST_F(EnemyAiTest, UnknownNamesWeightlessListsAndMissingListsAnswerFirstOneWithoutADraw) {
  // The only row of set 2 is refused for its weight, yet Pick(2, 0) below still expects the set to
  // exist, just without a list to draw from.
  ASSERT_TRUE(LoadAi({{1, 0, 5, "ENEMY_JUMP", 1, 1},
                      {1, 0, 5, "ENEMY_TURN", 4, 4},
                      {1, 1, 0, "ENEMY_TURN", 4, 4},
                      {2, 0, 0, "ENEMY_BACK", 1, 1}}));
  EXPECT_EQ(FindEnemyAiSet(1)->Find(0)->entries.size(), 1u) << "the unknown name is skipped";
  EXPECT_EQ(FindEnemyAiSet(1)->Find(1), nullptr) << "weight 0 is refused";
  CRandomScript script;
  // Sub-key 1 had its row refused and sub-key 3 was never in the table; both get the same fallback
  // of ENEMY_FIRST with parameter 1.
  for (uint32_t subKey : {1u, 3u}) EXPECT_EQ(Pick(1, subKey), (EnemyAiAction{ENEMY_FIRST, 1})) << subKey;
  EXPECT_EQ(Pick(2, 0), (EnemyAiAction{ENEMY_FIRST, 1}));
  EXPECT_EQ(script.DrawCount(), 0u);
  // Checked after the picks on purpose: a look-up written with the map's operator[] would have
  // left an empty list under 3.
  EXPECT_EQ(FindEnemyAiSet(1)->lists.count(3), 0u) << "nothing is filed by a look-up";
}

TEST_F(EnemyAiTest, ADamagedTableKeepsTheRowsReadWhole) {
  vorn_tools::TblWriter table = vorn_tools::MakeEnemyAiWriter();
  vorn_tools::AppendEnemyAiRow(table, {1, 0, 5, "ENEMY_TURN", 1, 1});
  vorn_tools::AppendEnemyAiRow(table, {1, 0, 5, "ENEMY_BACK", 1, 1});
  // The cut falls in the second row, counting from 0. The reader answers false but keeps the first
  // row, which is why the total is 5 and not 10; a false result does not mean an empty table.
  auto stream = vorn_test::MemoryStreamOf(table.BuildCutInsideRow(1, 9));
  EXPECT_FALSE(ReadEnemyAiTable(stream));
  ASSERT_NE(FindEnemyAiSet(1), nullptr);
  EXPECT_EQ(FindEnemyAiSet(1)->Find(0)->total, 5u);
}

TEST_F(EnemyAiTest, AttackChoicesFitByBandAndStrictAngleAndRollInTenths) {
  // The columns are id, band, angle limit, chance out of ten, motion and turn. Set 2 has two
  // choices that fit the same situation, so their order and separate rolls can be told apart.
  ASSERT_TRUE(LoadAttackAi({{1, 1, 30.0f, 10.0f, 4, 1},
                            {2, 2, 30.0f, 5.0f, 5, 0},
                            {2, 2, 30.0f, 5.0f, 6, 1},
                            {3, 0, 90.0f, 0.0f, 8, 0}}));
  const TEnemyAttackAiList& band1 = *FindEnemyAttackAiList(1);
  const TEnemyAttackAiList& two = *FindEnemyAttackAiList(2);
  CRandomScript script;
  EnemyAttackAiChoice choice;
  // Starting at 9, a value Select is not expected to write, shows that a successful choice really
  // sets the flag to 0.
  uint8_t noMatch = 9;
  // The largest possible draw scales to practically 10, so passing here means that a chance of 10
  // passes whatever is drawn.
  script.Queue(0xFFFFFFFFu);
  ASSERT_TRUE(band1.Select(choice, noMatch, 1, -29.9f)) << "chance 10.0 always passes";
  EXPECT_EQ(choice.motion, 4u);
  EXPECT_EQ(choice.turn, 1);
  EXPECT_EQ(noMatch, 0);
  // The limit applies to the size of the angle on both sides and excludes the limit itself: -29.9
  // fitted above, while 30 and -30 do not.
  for (float angle : {30.0f, -30.0f}) {
    EXPECT_FALSE(band1.Select(choice, noMatch, 1, angle)) << angle;
    EXPECT_EQ(noMatch, 1) << angle;
  }
  // The band has to be equal, not merely within reach: straight ahead at angle 0, the neighbours 0
  // and 2 of band 1 still fail.
  for (uint16_t band : {0, 2, 3}) {
    EXPECT_FALSE(band1.Select(choice, noMatch, band, 0.0f)) << band;
    EXPECT_EQ(noMatch, 1);
  }
  EXPECT_EQ(script.DrawCount(), 1u) << "only considered choices roll";
  // 10 x 0x80000001 / 2^32 is just above 5; 0x80000000 gives exactly 5.
  script.Queue({0x80000001u, 0x80000000u});
  // A roll wins when it is at most the chance. The first choice rolls just above 5 and loses, then
  // the second makes its own roll of exactly 5 and wins.
  ASSERT_TRUE(two.Select(choice, noMatch, 2, 0.0f));
  EXPECT_EQ(choice.motion, 6u) << "the second after the first lost";
  script.Queue({0x80000001u, 0x80000001u});
  EXPECT_FALSE(two.Select(choice, noMatch, 2, 0.0f));
  // The flag separates two kinds of failure: 1 means that no choice fitted the band and angle, 0
  // that some fitted but every roll was lost.
  EXPECT_EQ(noMatch, 0) << "choices fitted but lost their rolls";
  script.Queue({1, 0});
  EXPECT_FALSE(FindEnemyAttackAiList(3)->Select(choice, noMatch, 0, 0.0f));
  EXPECT_TRUE(FindEnemyAttackAiList(3)->Select(choice, noMatch, 0, 0.0f)) << "chance 0 passes a roll of exactly 0";
}

TEST_F(EnemyAiTest, AnAttackAiIdWithoutChoicesSelectsNothing) {
  // The row is for band 0, the band Enemy() gives by default, and its chance of 10 passes any
  // draw, so nothing has to be queued in the script.
  ASSERT_TRUE(LoadAttackAi({{1, 0, 90.0f, 10.0f, 4, 0}}));
  TCharacter* enemy = Enemy();
  EnemyAttackAiChoice choice;
  uint8_t noMatch = 0;
  CRandomScript script;
  EXPECT_FALSE(SelectEnemyAttack(99, choice, noMatch, StatusOf(enemy)));
  EXPECT_EQ(noMatch, 1);
  EXPECT_EQ(FindEnemyAttackAiList(99), nullptr);
  EXPECT_TRUE(SelectEnemyAttack(1, choice, noMatch, StatusOf(enemy)));
  // The single draw belongs to id 1; the unknown id 99 was turned away before any roll.
  EXPECT_EQ(script.DrawCount(), 1u);
}

}  // namespace
}  // namespace enemy_ai_test
