// The game's battle, growth and heal arithmetic. The constants are single-
// precision floats, which lie a little off their decimal values (0.9f is just
// below 0.9, 0.01f just below 0.01); the products are carried in double from
// those floats and truncated toward zero, so that 100 scaled by 0.9f keeps 89
// and 10 percent of 100 adds 9. This unit is compiled without fused
// multiply-add so every product rounds on its own. Formulas of the battle
// rules, the statuses and the items go here, each with its worked values in
// the tests.
#pragma once

#include <cstdint>

// The double truncated toward zero; values beyond the 32-bit range saturate
// and NaN gives 0 (a plain conversion of those is undefined).
int32_t TruncateToInt32(double value);

// trunc(value x factor): ScaleTruncated(100, 0.9f) = 89, ScaleTruncated(100, 0.8f) = 80.
int32_t ScaleTruncated(int32_t value, float factor);

// trunc(base + base x percent x 0.01f): AddPercentTruncated(100, 10) = 109.
int32_t AddPercentTruncated(int32_t base, int32_t percent);

// The rate of a percentage bonus, (percentage + 100.005) x 0.01 in single
// precision, 0 instead of a negative rate: 0 gives about 1.00005, -150 gives 0.
float PercentRate(int32_t percentage);

// The level curve of class growth, monster data and item power:
// trunc((0.37f x L + 21) x d x 0.0125f + L x (L + 20) x d x 0.001f), with
// L x (L + 20) formed as an unsigned 32-bit product.
int32_t LevelCurveValue(uint32_t level, double coefficient);

// value + amount kept within 0..maximum, without wrapping: hit points and
// durability change this way. AddClamped(5, -9, 10) = 0, AddClamped(5, 9, 10) = 10.
uint32_t AddClamped(uint32_t value, int32_t amount, uint32_t maximum);

// A cost that grows with the charge grade: trunc(base + grade x base x
// growth), the growth a single-precision float. GrownCost(10, 2, 0.5f) = 20.
int32_t GrownCost(uint32_t base, uint32_t grade, float growth);

// trunc((0.37f x L + 21) x curve + L x (L + 20) x square), the factors single-
// precision floats: the hero's lasting status-effect damages (kind 5: 0.0625,
// 0.005; kind 2: 0.25, 0.02) and the damage-floor base (0.5, 0.04).
// LevelMixValue(10, 0.0625f, 0.005f) = 3, LevelMixValue(1, 0.5f, 0.04f) = 11.
int32_t LevelMixValue(uint32_t level, float curve, float square);

// The figures of one hit on a monster's status (a field enemy or a monster on
// the hero's side), in the order the steps use them.
struct TMonsterHitSteps {
  int16_t power = 0;
  int16_t defence = 0;
  float rate = 1.0f;
  // The side that strikes harder: x 1.8f.
  bool boosted = false;
  // The hit's level less the monster's; 15 or more doubles, -15 or less
  // makes 0 (x 0.06666667f, within -1..1, plus 1).
  int64_t levelDifference = 0;
  float rowFactor = 1.0f;
  // Magic and both: the hit's element multiplier, then the element defence.
  bool magicSide = false;
  float elementMultiplier = 1.0f;
  float elementDefense = 1.0f;
  // Physical and both: the hit's rate against the monster's family.
  bool physicalSide = false;
  float familyRate = 1.0f;
  float scale = 1.0f;
};

// power - defence (0 below 0), then x rate, x 1.8 when boosted, x the level
// factor, x the row factor, the element steps, the family step and x the
// scale, each product truncated toward zero to 16 bits:
// boosted 5 and 10 give 8 and 17.
int16_t MonsterHitDamage(const TMonsterHitSteps& steps);

// A chance roll of the drops and steals: a 32-bit draw scaled by 2^-32 and by
// 99.9f, so 0 to just below 99.9.
double DropRoll(uint32_t draw);

// trunc(base + bonus + base x percent x 0.01f): a hero stat with its class
// skill bonus and the equipment's percentage. StatWithPercent(100, 0, 10) = 109.
int32_t StatWithPercent(int32_t base, int32_t bonus, int32_t percent);

// One heal-over-time step: trunc(maximum x 0.007f), at least 1, at most the
// pool. HealStep(1000, 20) = 7, HealStep(1000, 6) = 6, HealStep(100, 20) = 1.
uint32_t HealStep(uint32_t maximum, uint32_t pool);

// The hero's fighting values, truncated: physical attack (weapon power +
// 0.5 x STR) x the weapon kind's passive factor; physical defence (VIT + 0.5
// x armour power) x factor x 0.5; magic attack ring power + 0.5 x INT; magic
// defence MEN x factor x 0.75.
int32_t HeroPhysicalAttack(int32_t weaponPower, int32_t strength, float passiveFactor);
int32_t HeroPhysicalDefense(int32_t vitality, int32_t armourPower, float passiveFactor);
int32_t HeroMagicAttack(int32_t ringPower, int32_t intelligence);
int32_t HeroMagicDefense(int32_t mind, float passiveFactor);

// The level factor of a hit on the hero: 1 + (hit level - own level) x
// 0.0666667f, the second term clamped to -1..1: x2 at 15 levels above, 0 at
// 15 below.
double HeroHitLevelFactor(int64_t hitLevel, int64_t ownLevel);

// What the hero's damage arithmetic takes from a hit and the hero.
struct THeroHitTerms {
  int32_t power = 0;       // the hit's base power
  int32_t defence = 0;     // the hero's defence of the hit's attack kind
  int64_t hitLevel = 0;
  int64_t ownLevel = 0;
  float rate = 1.0f;       // the receiver's rate
  float factor = 1.0f;     // the row's damage factor (or a guard's)
  bool magic = false;      // attack kinds 1 and 2
  float powerRate = 1.0f;  // for magic
  float elementRate = 1.0f;  // for magic with an element: the hero's defence rate of it
  float scale = 1.0f;      // the hit's damage scale
};
// The damage, every intermediate value signed 16-bit and each product
// truncated; -1 when the power is below the defence (the hit does not get
// through).
int32_t HeroHitDamage(const THeroHitTerms& terms);

// Experience for defeating an enemy: entry clamp(10 - own level + enemy
// level, 0, 20) of 0 x 7, 10, 50, 80, 100, 120, 150, 190, 200 x 7. Three
// levels below 10, the same level 100, four above 200, four below 0.
uint32_t DefeatExperience(uint32_t ownLevel, uint32_t enemyLevel);

// An equipment item's power from its power level and base-value total: the
// level curve of the total, as a 16-bit value. ItemPower(10, 40) = 24.
int16_t ItemPower(uint32_t level, int16_t baseTotal);

// The price of a full repair: trunc((maximum - current) / maximum x 0.1f x
// price + 1), the values as signed 32-bit numbers; 1 when the maximum is 0.
// RepairPrice(40, 30, 1000) = 26.
int32_t RepairPrice(uint32_t maximum, uint32_t current, uint32_t price);

// Refining's base value: the item's total `a` placed in its own record's
// range (minimum, limit) and mapped onto 0.85f of the result record's range;
// a degenerate own range stands at its middle (0.5). Not above the result's limit.
int16_t RefinedBaseValue(int16_t a, int16_t ownMinimum, int16_t ownLimit, int16_t resultMinimum,
                         int16_t resultLimit);

// Refining's maximum durability: the item's maximum placed in its own
// record's durability range and mapped onto the result record's; 0.5 for a
// degenerate own range.
uint32_t RefinedDurability(uint32_t maximum, uint32_t ownMinimum, uint32_t ownMaximum, uint32_t resultMinimum,
                           uint32_t resultMaximum);

// Refining's parameter: trunc(param x 0.6f) + (minimum + maximum) / 2, in 16 bits.
int16_t RefinedParam(int16_t param, int16_t resultMinimum, int16_t resultMaximum);
