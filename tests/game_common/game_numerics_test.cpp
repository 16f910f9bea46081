// The battle, growth and heal arithmetic: worked values that depend on the
// single-precision constants being carried in double and truncated.
#include "Common/GameNumerics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

namespace {

TEST(GameNumerics, ScaledValuesTruncateBelowTheDecimalResult) {
  struct Case {
    int32_t value;
    float factor;
    int32_t expected;
  };
  const Case cases[] = {
      {100, 0.9f, 89},   // 0.9f lies just below 0.9 (in float arithmetic it would give 90)
      {100, 0.8f, 80},   // 0.8f lies just above 0.8
      {1, 0.9f, 0},      // a monster with 1 hit point drops to 0
      {1000, 0.007f, 7}, // heal over time: 0.007f lies just above 0.007
      {100, 0.007f, 0},
      {-100, 0.9f, -89}, // toward zero
      {32767, 0.6f, 19660},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleTruncated(c.value, c.factor), c.expected) << c.value << " x " << c.factor;
  }
  // What a float product would give instead, so the test shows why.
  EXPECT_EQ(static_cast<int32_t>(100.0f * 0.9f), 90);
}

TEST(GameNumerics, PercentBonusesTruncate) {
  EXPECT_EQ(AddPercentTruncated(100, 10), 109);  // 0.01f lies below 0.01
  EXPECT_EQ(AddPercentTruncated(100, 0), 100);
  EXPECT_EQ(AddPercentTruncated(200, 50), 299);
  EXPECT_EQ(AddPercentTruncated(100, -10), 90);  // 100 - 9.9999998
  EXPECT_EQ(AddPercentTruncated(0, 75), 0);
}

TEST(GameNumerics, PercentRatesAreNeverNegative) {
  EXPECT_EQ(PercentRate(0), (0.0f + 100.005f) * 0.01f);
  EXPECT_GT(PercentRate(0), 1.0f);
  EXPECT_EQ(PercentRate(-100), (-100.0f + 100.005f) * 0.01f);
  EXPECT_GT(PercentRate(-100), 0.0f);
  EXPECT_EQ(PercentRate(-101), 0.0f);
  EXPECT_EQ(PercentRate(-150), 0.0f);
  EXPECT_NEAR(PercentRate(50), 1.50005f, 1e-6f);
}

TEST(GameNumerics, LevelCurve) {
  // Computed by hand in double from the float constants.
  auto reference = [](uint32_t l, double d) {
    return std::trunc((static_cast<double>(0.37f) * l + 21.0) * d * static_cast<double>(0.0125f) +
                      static_cast<double>(l * (l + 20)) * d * static_cast<double>(0.001f));
  };
  for (uint32_t level : {1u, 10u, 50u, 99u, 255u}) {
    for (double d : {1.0, 80.0, 100.0, 400.0, 1000.0}) {
      EXPECT_EQ(LevelCurveValue(level, d), static_cast<int32_t>(reference(level, d))) << level << ", " << d;
    }
  }
  // Level 1, coefficient 100: 21.37 x 1.25 + 21 x 0.1 = 28.81 -> 28.
  EXPECT_EQ(LevelCurveValue(1, 100.0), 28);
  // Level 10, coefficient 400: 24.7 x 5 + 300 x 0.4 = 243.5 -> 243.
  EXPECT_EQ(LevelCurveValue(10, 400.0), 243);
  EXPECT_EQ(LevelCurveValue(0, 80.0), 21);
}

TEST(GameNumerics, ClampedAddsStayWithinZeroAndTheMaximum) {
  EXPECT_EQ(AddClamped(5, -9, 10), 0u);
  EXPECT_EQ(AddClamped(5, 9, 10), 10u);
  EXPECT_EQ(AddClamped(5, -5, 10), 0u);
  EXPECT_EQ(AddClamped(0xFFFFFFF0u, 0x7FFFFFFF, 0xFFFFFFFFu), 0xFFFFFFFFu);  // no wrap
  EXPECT_EQ(AddClamped(20, 0, 10), 10u);  // above the maximum already: back to it
}

TEST(GameNumerics, GrownCostsTruncate) {
  EXPECT_EQ(GrownCost(10, 2, 0.5f), 20);
  EXPECT_EQ(GrownCost(10, 0, 0.5f), 10);
  EXPECT_EQ(GrownCost(7, 3, 0.1f), 9);  // 7 + 2.1000000312 -> 9
  EXPECT_EQ(GrownCost(0, 5, 2.0f), 0);
}

TEST(GameNumerics, TruncationSaturatesInsteadOfOverflowing) {
  EXPECT_EQ(TruncateToInt32(2.9), 2);
  EXPECT_EQ(TruncateToInt32(-2.9), -2);
  EXPECT_EQ(TruncateToInt32(1e12), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(TruncateToInt32(-1e12), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(TruncateToInt32(std::nan("")), 0);
}

TEST(GameNumerics, MonsterHitStepsTruncateEachProduct) {
  TMonsterHitSteps steps;
  steps.boosted = true;
  for (const auto& [power, expected] : {std::pair<int16_t, int16_t>{5, 8}, {10, 17}}) {
    steps.power = power;  // 1.8f lies just below 1.8
    EXPECT_EQ(MonsterHitDamage(steps), expected) << power;
  }
  steps = TMonsterHitSteps();
  steps.power = 10;
  for (const auto& [difference, expected] : {std::pair<int64_t, int16_t>{15, 20}, {-15, 0}, {7, 14}, {40, 20}}) {
    steps.levelDifference = difference;
    EXPECT_EQ(MonsterHitDamage(steps), expected) << difference;
  }
  steps = TMonsterHitSteps();
  steps.power = 3;
  steps.defence = 4;
  EXPECT_EQ(MonsterHitDamage(steps), 0);
  // The element steps count only on the magic side, the family only on the
  // physical side: 10 x 1.5 = 15, x 0.5 = 7.
  steps = TMonsterHitSteps();
  steps.power = 10;
  steps.elementMultiplier = 1.5f;
  steps.elementDefense = 0.5f;
  steps.familyRate = 0.1f;
  steps.magicSide = true;
  EXPECT_EQ(MonsterHitDamage(steps), 7);
  steps.physicalSide = true;
  EXPECT_EQ(MonsterHitDamage(steps), 0);
}

TEST(GameNumerics, DropRollsSpanBelow99Point9) {
  EXPECT_EQ(DropRoll(0), 0.0);
  EXPECT_LT(DropRoll(0xFFFFFFFFu), static_cast<double>(99.9f));
  EXPECT_NEAR(DropRoll(0x80000000u), 49.95, 1e-5);
}

TEST(GameNumerics, HeroStatsHealAndExperience) {
  EXPECT_EQ(StatWithPercent(100, 0, 10), 109);
  EXPECT_EQ(StatWithPercent(100, 5, 10), 114);
  EXPECT_EQ(HealStep(1000, 20), 7u);
  EXPECT_EQ(HealStep(1000, 6), 6u);
  EXPECT_EQ(HealStep(100, 20), 1u);  // 0.7 truncates to 0, raised to 1
  const std::pair<uint32_t, uint32_t> defeats[] = {{7, 10}, {10, 100}, {14, 200}, {6, 0}, {30, 200}};
  for (auto [enemyLevel, gain] : defeats) EXPECT_EQ(DefeatExperience(10, enemyLevel), gain) << enemyLevel;
  EXPECT_EQ(DefeatExperience(50, 1), 0u);
}

TEST(GameNumerics, HeroHitDamageStepByStep) {
  EXPECT_DOUBLE_EQ(HeroHitLevelFactor(25, 10), 2.0);
  EXPECT_DOUBLE_EQ(HeroHitLevelFactor(10, 25), 0.0);
  THeroHitTerms terms;
  terms.power = 105;
  terms.defence = 5;
  terms.hitLevel = 3;
  terms.ownLevel = 3;
  EXPECT_EQ(HeroHitDamage(terms), 100);
  terms.hitLevel = 4;  // x 1.0666667
  EXPECT_EQ(HeroHitDamage(terms), 106);
  terms.rate = 0.9f;  // trunc(106 x 0.9f) = 95
  EXPECT_EQ(HeroHitDamage(terms), 95);
  terms.magic = true;
  terms.powerRate = 0.5f;
  terms.elementRate = 1.5f;  // 47, then 70
  EXPECT_EQ(HeroHitDamage(terms), 70);
  terms.scale = 0.2f;
  EXPECT_EQ(HeroHitDamage(terms), 14);
  terms.defence = 105;
  EXPECT_EQ(HeroHitDamage(terms), 0);
  terms.defence = 106;
  EXPECT_EQ(HeroHitDamage(terms), -1) << "below the defence the hit does not get through";
}

TEST(GameNumerics, ItemPowerRepairAndRefining) {
  EXPECT_EQ(ItemPower(10, 40), 24);  // 40 x 24.7 x 0.0125 + 300 x 40 x 0.001 = 24.35
  EXPECT_EQ(ItemPower(10, 40) / 4, 6);
  EXPECT_EQ(RepairPrice(40, 30, 1000), 26);
  EXPECT_EQ(RepairPrice(40, 40, 1000), 1);
  EXPECT_EQ(RepairPrice(0, 0, 1000), 1) << "no durability: no division by zero";
  // At the own minimum the result's minimum; at the own limit 85 % of the way.
  EXPECT_EQ(RefinedBaseValue(10, 10, 20, 30, 50), 30);
  EXPECT_EQ(RefinedBaseValue(25, 10, 20, 30, 50), 30 + 17);
  EXPECT_EQ(RefinedBaseValue(12, 12, 12, 30, 50), 30 + 8) << "a range of one value stands at its middle";
  EXPECT_EQ(RefinedDurability(40, 40, 60, 100, 200), 100u);
  EXPECT_EQ(RefinedDurability(40, 40, 40, 100, 200), 150u);
  EXPECT_EQ(RefinedParam(10, 2, 5), 6 + 3);
  EXPECT_EQ(RefinedParam(-10, 0, 0), -6);
}

}  // namespace
