// The status-effect and damage-rate rolls of every battle method, on
// scripted draws.
#include <gtest/gtest.h>

#include "support/fixed_status.h"

#include <cmath>

#include "Char/composite/TBattleMethod.h"
#include "Common/vornRandom.h"
#include "Status/TCharStatus.h"

namespace {

using vornSDK::Common::CRandomScript;

// A target of a level whose element defence rates are all `rate`.
class TTargetStatus : public vorn_test::TFixedStatus {
 public:
  // The level is a member of the base class, so it is set in the body and not in the initialiser
  // list.
  TTargetStatus(uint32_t targetLevel, float targetRate) : rate(targetRate) { level = targetLevel; }
  float GetElementDefenseRate(uint16_t index) const override {
    // Notes the index for the test to read. The method is const, hence the mutable field; its
    // starting 0 serves as "not asked".
    asked = index;
    return rate;
  }

  float rate;
  mutable uint16_t asked = 0;
};

// Turns a fraction into the 32-bit draw that stands for it: 0.5 gives 2147483648. The fraction
// must stay below 1, as 1.0 would give 2^32, which does not fit.
uint32_t Fraction(double f) { return static_cast<uint32_t>(f * 4294967296.0); }

struct AilmentCase {
  const char* name;
  uint32_t attacker;
  uint32_t target;
  uint8_t kind;
  float chance;
  float resistance;
  // The largest fraction that succeeds, and one just above it.
  double succeedsAt;
  double failsAt;
};

TEST(BattleRolls, AilmentChanceShrinksWithTheLevelsAboveAndTheResistance) {
  // chance 5.0 with factor f succeeds below 50 f / (99.9 resistance).
  const AilmentCase cases[] = {
      {"target far below: factor 1.0", 30, 10, 1, 5.0f, 1.0f, 0.5004, 0.5006},
      {"target 20 above, clamped: 0.01", 10, 30, 1, 5.0f, 1.0f, 0.005004, 0.005006},
      {"target 4 above: 0.05", 20, 24, 1, 5.0f, 1.0f, 0.025024, 0.025026},
      {"target 5 above: 0.01", 20, 25, 0, 5.0f, 1.0f, 0.005004, 0.005006},
      {"target 1 above: 0.8", 20, 21, 0, 5.0f, 1.0f, 0.40039, 0.40041},
      {"kind 5 resisted by dark twice over", 10, 10, 5, 5.0f, 2.0f, 0.25024, 0.25026},
  };
  // The two fractions of a case enclose its limit. One level above: 50 x 0.8 / 99.9 = 0.4004,
  // between 0.40039 and 0.40041. Kind 5 against a resistance of 2: 50 / 199.8 = 0.25025.
  for (const AilmentCase& c : cases) {
    TTargetStatus target(c.target, c.resistance);
    // Nobody hands the script to the roll: while it exists it feeds the shared generator. A new
    // one for each case starts the draw count at 0.
    CRandomScript script;
    // Queued in the order of the two rolls below: the first draw must succeed, the second fail.
    script.Queue({Fraction(c.succeedsAt), Fraction(c.failsAt)});
    EXPECT_TRUE(TBattleMethod::RollAilment(c.attacker, c.kind, c.chance, &target)) << c.name;
    EXPECT_FALSE(TBattleMethod::RollAilment(c.attacker, c.kind, c.chance, &target)) << c.name;
    EXPECT_EQ(script.DrawCount(), 2u) << c.name;
  }
}

TEST(BattleRolls, AilmentKindsPickTheirResistingElement) {
  // Kind to the element defence index asked (0: not resisted, not asked).
  const std::pair<uint8_t, uint16_t> kinds[] = {{0, 0}, {1, 0}, {2, 6}, {3, 7}, {4, 9},
                                                {5, 11}, {6, 10}, {7, 11}, {8, 10}, {9, 11}};
  // Kinds may share an element: 5, 7 and 9 ask for index 11, 6 and 8 for index 10.
  for (const auto& [kind, index] : kinds) {
    TTargetStatus target(1, 1.0f);
    CRandomScript script;
    // The outcome does not matter here, only the index left in the target.
    TBattleMethod::RollAilment(1, kind, 1.0f, &target);
    EXPECT_EQ(target.asked, index) << int(kind);
  }
}

TEST(BattleRolls, AilmentNeverWithoutChanceNorForAKindPastTheTable) {
  // No resistance at all favours the attacker most, so the two refusals below come from the chance
  // and the kind alone.
  TTargetStatus target(1, 0.0f);
  CRandomScript script;
  script.Queue(0);
  EXPECT_FALSE(TBattleMethod::RollAilment(1, 1, 0.0f, &target)) << "chance 0, draw 0";
  EXPECT_FALSE(TBattleMethod::RollAilment(1, 10, 100.0f, &target));
  EXPECT_EQ(script.DrawCount(), 1u) << "a kind above 9 draws nothing";
  // A resistance of 0 always succeeds with any chance.
  script.Queue(Fraction(0.999999));
  EXPECT_TRUE(TBattleMethod::RollAilment(1, 2, 0.001f, &target));
}

struct RateCase {
  const char* name;
  float ratio;
  float critical;
  double x;
  double y;
  double low;   // the rate lies in [low, high]
  double high;
};

TEST(BattleRolls, DamageRateTakesTwoDrawsOnEveryPath) {
  const RateCase cases[] = {
      {"1.0 without criticals, y 0", 1.0f, 0.0f, 0.0, 0.0, 1.0, 1.0},
      {"1.0 without criticals, y near 1", 1.0f, 0.0f, 0.0, 0.999, 0.99, 0.9901},
      {"0.5, y 0", 0.5f, 0.0f, 0.5, 0.0, 0.5, 0.5},
      {"0.5, y near 1", 0.5f, 0.0f, 0.5, 0.999, 0.989, 0.99 - 1e-6},
      {"critical below the chance", 0.5f, 0.05f, 0.04, 0.5, 1.45, 1.45001},
      {"no critical from the chance on", 0.5f, 0.05f, 0.0501, 0.0, 0.5, 0.5},
      {"3.0 criticals always", 3.0f, 0.0f, 0.999, 0.999, 1.4999, 1.5 - 1e-6},
      {"1.5: critical below 0.25", 1.5f, 0.0f, 0.24, 0.0, 1.4, 1.4},
      {"1.5: plain from 0.25", 1.5f, 0.0f, 0.26, 0.999, 0.9899, 0.99},
  };
  for (const RateCase& c : cases) {
    CRandomScript script;
    // The first draw decides on a critical and the second places the rate within its range. A
    // critical runs from 1.4 to 1.5, so y = 0.5 gives 1.45. The critical limits of 0.25 at ratio
    // 1.5 and certainty at 3.0 both fit (ratio - 1) / 2.
    script.Queue({Fraction(c.x), Fraction(c.y)});
    const float rate = TBattleMethod::RollDamageRate(c.ratio, c.critical);
    // Two draws even where a critical is impossible or certain, so the draws left for later rolls
    // do not depend on the outcome.
    EXPECT_EQ(script.DrawCount(), 2u) << c.name;
    EXPECT_GE(rate, static_cast<float>(c.low) - 1e-6f) << c.name;
    // The tolerance gives back the 1e-6 that the table takes off its open ends, so the limit there
    // is 0.99 or 1.5 itself.
    EXPECT_LE(rate, static_cast<float>(c.high) + 1e-6f) << c.name;
  }
}

TEST(BattleRolls, DamageRateRangesOverManyDraws) {
  // Ratio 1.0, chance 0: (0.99, 1.0]; 0.5: [0.5, 0.99); 3.0: [1.4, 1.5).
  CRandomScript script;
  // Nothing is queued, so the script supplies the draws itself. The bounds carry no tolerance
  // here, and open and closed ends are told apart.
  for (int i = 0; i < 2000; ++i) {
    const float one = TBattleMethod::RollDamageRate(1.0f, 0.0f);
    EXPECT_GT(one, 0.99f);
    EXPECT_LE(one, 1.0f);
    const float half = TBattleMethod::RollDamageRate(0.5f, 0.0f);
    EXPECT_GE(half, 0.5f);
    EXPECT_LT(half, 0.99f);
    const float three = TBattleMethod::RollDamageRate(3.0f, 0.0f);
    EXPECT_GE(three, 1.4f);
    EXPECT_LT(three, 1.5f);
  }
}

}  // namespace
