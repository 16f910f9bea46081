/*
 * Stateless arithmetic that turns levels, stats and item figures into game values. The formulas
 * carried in double come back to integers through TruncateToInt32, which keeps out-of-range
 * results defined. The hit calculations go further and cut the running damage to 16 bits after
 * each factor through Truncated16, so the order of their steps is part of the result. ItemPower
 * and RefinedParam build on the level curve and the scaling helper above them.
 */
#include "Common/GameNumerics.h"

#include <algorithm>
#include <cmath>
#include <limits>

int32_t TruncateToInt32(double value) {
  // NaN has to leave first: it fails both range comparisons below and would reach the cast.
  if (std::isnan(value)) return 0;
  const double t = std::trunc(value);
  if (t <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (t >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(t);
}

int32_t ScaleTruncated(int32_t value, float factor) {
  // Both operands are widened before multiplying. A single-precision product of 100 and 0.9f would
  // round up to 90 and lose the truncation to 89.
  return TruncateToInt32(static_cast<double>(value) * static_cast<double>(factor));
}

int32_t AddPercentTruncated(int32_t base, int32_t percent) {
  const double b = base;
  return TruncateToInt32(b + b * static_cast<double>(percent) * static_cast<double>(0.01f));
}

float PercentRate(int32_t percentage) {
  // The extra 0.005 lifts the rate just over its decimal value, so a later truncation keeps the
  // whole number: 10 gives about 1.10005, and 100 scaled by that is 110. The zero floor takes
  // effect from -101 down.
  const float rate = (static_cast<float>(percentage) + 100.005f) * 0.01f;
  return rate < 0.0f ? 0.0f : rate;
}

int32_t LevelCurveValue(uint32_t level, double coefficient) {
  const double l = level;
  const double square = static_cast<double>(level * (level + 20u));
  // For level 10 and coefficient 40 the linear part is 24.7 x 40 x 0.0125 = 12.35 and the square
  // part 300 x 40 x 0.001 = 12. The sum is truncated once, giving 24; truncating the parts
  // separately could lose another point.
  return TruncateToInt32((static_cast<double>(0.37f) * l + 21.0) * coefficient * static_cast<double>(0.0125f) +
                         square * coefficient * static_cast<double>(0.001f));
}

uint32_t AddClamped(uint32_t value, int32_t amount, uint32_t maximum) {
  // The 64-bit signed sum can neither wrap below zero nor past 32 bits, so both limits can be
  // tested after adding.
  const int64_t sum = static_cast<int64_t>(value) + amount;
  if (sum < 0) return 0;
  return sum > maximum ? maximum : static_cast<uint32_t>(sum);
}

int32_t GrownCost(uint32_t base, uint32_t grade, float growth) {
  const double b = base;
  return TruncateToInt32(b + static_cast<double>(grade) * b * static_cast<double>(growth));
}

int32_t LevelMixValue(uint32_t level, float curve, float square) {
  const double l = level;
  const double product = static_cast<double>(level * (level + 20u));
  return TruncateToInt32((static_cast<double>(0.37f) * l + 21.0) * static_cast<double>(curve) +
                         product * static_cast<double>(square));
}

namespace {

// Saturates to 32 bits first, then narrows, so a value beyond 16 bits wraps rather than saturates:
// 40000 becomes -25536.
int16_t Truncated16(double value) { return static_cast<int16_t>(TruncateToInt32(value)); }

constexpr float SideBoost = 1.8f;
constexpr float LevelStep = 0.06666667f;

}  // namespace

int16_t MonsterHitDamage(const TMonsterHitSteps& s) {
  int16_t d = static_cast<int16_t>(s.power - s.defence);
  if (d < 0) return 0;
  // Each factor works on the already truncated damage, so factors must not be merged or reordered.
  // A difference of 5 with rate 1.5 gives 7, then 12 when boosted; one product of 5 x 2.7 would
  // give 13.
  d = Truncated16(d * static_cast<double>(s.rate));
  if (s.boosted) d = Truncated16(d * static_cast<double>(SideBoost));
  double f = static_cast<double>(s.levelDifference) * static_cast<double>(LevelStep);
  f = f < -1.0 ? -1.0 : (f > 1.0 ? 1.0 : f);
  // Three levels below makes f slightly under -0.2, so 10 becomes 7.9999999 and is cut to 7, not
  // 8.
  d = Truncated16((f + 1.0) * d);
  d = Truncated16(d * static_cast<double>(s.rowFactor));
  if (s.magicSide) {
    d = Truncated16(d * static_cast<double>(s.elementMultiplier));
    d = Truncated16(d * static_cast<double>(s.elementDefense));
  }
  // Tested independently of magicSide, so a hit with both flags takes the element steps and then
  // this one.
  if (s.physicalSide) d = Truncated16(d * static_cast<double>(s.familyRate));
  return Truncated16(d * static_cast<double>(s.scale));
}

double DropRoll(uint32_t draw) {
  return static_cast<double>(draw) * (1.0 / 4294967296.0) * static_cast<double>(99.9f);
}

int32_t StatWithPercent(int32_t base, int32_t bonus, int32_t percent) {
  const double b = base;
  // The percentage applies to the base alone, not to the bonus: 100 with bonus 50 and 10 percent
  // gives 159.
  return TruncateToInt32(b + static_cast<double>(bonus) + b * static_cast<double>(percent) * static_cast<double>(0.01f));
}

uint32_t HealStep(uint32_t maximum, uint32_t pool) {
  const int32_t step = TruncateToInt32(static_cast<double>(maximum) * static_cast<double>(0.007f));
  // A maximum of 142 or less truncates to 0 and is raised to 1. The pool limit comes last, so an
  // empty pool still gives 0.
  const uint32_t atLeastOne = step < 1 ? 1u : static_cast<uint32_t>(step);
  return atLeastOne < pool ? atLeastOne : pool;
}

int32_t HeroPhysicalAttack(int32_t weaponPower, int32_t strength, float passiveFactor) {
  // The half point of an odd strength survives until after the factor: power 10, strength 5 and
  // factor 2 give 25, not 24.
  const double p = static_cast<double>(weaponPower) + 0.5 * static_cast<double>(strength);
  return TruncateToInt32(static_cast<double>(passiveFactor) * p);
}

int32_t HeroPhysicalDefense(int32_t vitality, int32_t armourPower, float passiveFactor) {
  // Armour is halved here and again with the whole sum below, so it counts for a quarter and
  // vitality for a half: 20 and 10 at factor 1 give 12.
  const double d = static_cast<double>(vitality) + 0.5 * static_cast<double>(armourPower);
  return TruncateToInt32(d * static_cast<double>(passiveFactor) * 0.5);
}

int32_t HeroMagicAttack(int32_t ringPower, int32_t intelligence) {
  return TruncateToInt32(static_cast<double>(ringPower) + 0.5 * static_cast<double>(intelligence));
}

int32_t HeroMagicDefense(int32_t mind, float passiveFactor) {
  return TruncateToInt32(static_cast<double>(mind) * static_cast<double>(passiveFactor) * static_cast<double>(0.75f));
}

double HeroHitLevelFactor(int64_t hitLevel, int64_t ownLevel) {
  const double f = static_cast<double>(hitLevel - ownLevel) * static_cast<double>(0.0666667f);
  return 1.0 + std::clamp(f, -1.0, 1.0);
}

int32_t HeroHitDamage(const THeroHitTerms& t) {
  auto d = static_cast<int16_t>(static_cast<int16_t>(t.power) - static_cast<int16_t>(t.defence));
  // -1 keeps a blocked hit apart from one that gets through for 0, as when power equals defence.
  if (d < 0) return -1;
  d = Truncated16(d * HeroHitLevelFactor(t.hitLevel, t.ownLevel));
  d = Truncated16(d * static_cast<double>(t.rate));
  d = Truncated16(d * static_cast<double>(t.factor));
  if (t.magic) {
    d = Truncated16(d * static_cast<double>(t.powerRate));
    d = Truncated16(d * static_cast<double>(t.elementRate));
  }
  d = Truncated16(d * static_cast<double>(t.scale));
  return d;
}

uint32_t DefeatExperience(uint32_t ownLevel, uint32_t enemyLevel) {
  static constexpr uint32_t Gains[21] = {0, 0, 0, 0, 0, 0, 0, 10, 50, 80, 100, 120, 150, 190, 200, 200, 200, 200, 200, 200, 200};
  // Signed 64-bit terms let the index go negative before the clamp: own level 20 against 5 gives
  // -5, then entry 0. The clamp also keeps the index inside the 21 entries.
  const int64_t k = std::clamp<int64_t>(10 - static_cast<int64_t>(ownLevel) + static_cast<int64_t>(enemyLevel), 0, 20);
  return Gains[k];
}

int16_t ItemPower(uint32_t level, int16_t baseTotal) {
  return static_cast<int16_t>(LevelCurveValue(level, static_cast<double>(baseTotal)));
}

int32_t RepairPrice(uint32_t maximum, uint32_t current, uint32_t price) {
  if (maximum == 0) return 1;
  const double worn = static_cast<double>(static_cast<int32_t>(maximum) - static_cast<int32_t>(current)) /
                      static_cast<double>(static_cast<int32_t>(maximum));
  // The added 1 means an undamaged item still costs 1.
  return TruncateToInt32(worn * static_cast<double>(0.1f) * static_cast<double>(static_cast<int32_t>(price)) +
                         static_cast<double>(1.0f));
}

int16_t RefinedBaseValue(int16_t a, int16_t ownMinimum, int16_t ownLimit, int16_t resultMinimum,
                         int16_t resultLimit) {
  if (a > ownLimit) a = ownLimit;
  const int32_t ownSpan = static_cast<int32_t>(ownLimit) - ownMinimum;
  const double ratio = ownSpan == 0 ? 0.5 : static_cast<double>(static_cast<int32_t>(a) - ownMinimum) / ownSpan;
  const int16_t resultSpan = static_cast<int16_t>(resultLimit - resultMinimum);
  const int32_t v =
      TruncateToInt32(ratio * static_cast<double>(0.85f) * static_cast<double>(resultSpan) + resultMinimum);
  const int16_t value = static_cast<int16_t>(v);
  return value >= resultLimit ? resultLimit : value;
}

uint32_t RefinedDurability(uint32_t maximum, uint32_t ownMinimum, uint32_t ownMaximum, uint32_t resultMinimum,
                           uint32_t resultMaximum) {
  double ratio = 0.5;
  if (ownMinimum != ownMaximum) {
    ratio = static_cast<double>(maximum - ownMinimum) / static_cast<double>(static_cast<int32_t>(ownMaximum - ownMinimum));
  }
  // Unlike the base value, the full result range is used: 30 in 20..40 mapped onto 100..200 gives
  // 150.
  return static_cast<uint32_t>(TruncateToInt32(static_cast<double>(resultMaximum - resultMinimum) * ratio +
                                               static_cast<double>(static_cast<int32_t>(resultMinimum))));
}

int16_t RefinedParam(int16_t param, int16_t resultMinimum, int16_t resultMaximum) {
  const int32_t scaled = ScaleTruncated(param, 0.6f);
  // The midpoint is an integer division: param 10 with range 5..10 gives 6 + 7 = 13.
  return static_cast<int16_t>(scaled + (static_cast<int32_t>(resultMinimum) + resultMaximum) / 2);
}
