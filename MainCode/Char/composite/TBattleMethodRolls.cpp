// The two rolls every battle method makes when a hit lands.
#include <iterator>

#include "Char/composite/TBattleMethod.h"
#include "Common/vornRandom.h"
#include "Status/TCharStatus.h"

namespace {

// By the target's level + 10 - the attacker's, clamped to 0..20.
constexpr float LevelFactors[21] = {1.0f,  1.0f,  1.0f,  1.0f,  1.0f,  1.0f,  1.0f,  1.0f,  1.0f,  1.0f, 1.0f,
                                    0.8f,  0.6f,  0.2f,  0.05f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f};
// The element (1 fire ... 6 dark) that resists each status-effect kind; 0
// none.
constexpr uint8_t ResistingElements[10] = {0, 0, 1, 2, 4, 6, 5, 6, 5, 6};
// Scales a 32-bit draw to the range from 0 up to, but not including, 1. In single precision the
// largest draws would round up to 1.
constexpr long double DrawScale = 1.0L / 4294967296.0L;

long double Draw() { return static_cast<long double>(vornSDK::Common::GetRandom().Next()) * DrawScale; }

}  // namespace

bool TBattleMethod::RollAilment(uint32_t attackerLevel, uint8_t kind, float chance, TCharStatus* target) {
  if (kind >= std::size(ResistingElements)) return false;
  // The unsigned sum wraps when the attacker stands more than 10 levels above; the signed cast
  // turns that into a negative index. Target 5 against attacker 20 gives -5, clamped to 0, factor
  // 1.0.
  int64_t index = static_cast<int64_t>(static_cast<int32_t>(target->GetLevel() + 10 - attackerLevel));
  if (index < 0) index = 0;
  if (index > 20) index = 20;
  const float factor = LevelFactors[index];
  const uint8_t element = ResistingElements[kind];
  const float resistance = element == 0 ? 1.0f : target->GetElementDefenseRate(static_cast<uint16_t>(element + 5));
  const long double u = Draw();
  // The resistance rate stands on the draw's side, so a higher rate lowers the chance. With chance
  // 0.1, rate 1.0 and a target two levels above (index 12, factor 0.6), u must be below 0.6 /
  // 99.9, about 0.6 %.
  return u * resistance * static_cast<long double>(99.9f) <
         static_cast<long double>(chance) * static_cast<long double>(10.0f) * factor;
}

float TBattleMethod::RollDamageRate(float ratio, float criticalChance) {
  // The single-precision results of 1.5 - 1.4 and 0.99 - 0.9.
  constexpr float CriticalSpan = 1.5f - 1.4f;
  constexpr float HighSpan = 0.99f - 0.9f;
  // Both draws are made before the first branch, so the random sequence advances equally whatever
  // the outcome.
  const long double x = Draw();
  const long double y = Draw();
  long double threshold = criticalChance;
  // A ratio of 1.2 adds 0.1 to the critical chance.
  if (ratio > 1.0f) threshold += (static_cast<long double>(ratio) - 1.0L) * 0.5L;
  if (x < threshold) return static_cast<float>(static_cast<long double>(1.4f) + CriticalSpan * y);
  if (ratio > 1.0f) return static_cast<float>(static_cast<long double>(0.9f) + HighSpan * y);
  // Ratio 0.5 with y 0.5 gives 0.5 + 0.49 * 0.5 = 0.745.
  return static_cast<float>(ratio + (static_cast<long double>(0.99f) - ratio) * y);
}
