// What the hero's hit reception asks of the hero status: the element
// defences, the damage of a hit and the equipment's parameter sums.
#include <algorithm>

#include "Common/GameNumerics.h"
#include "Global/PartialNotice.h"
#include "Hit/THit.h"
#include "Item/TItemManager.h"
#include "Status/THeroStatus.h"

using namespace vornSDK;

namespace {

constexpr uint16_t FirstElement = 6;
constexpr uint16_t Elements = 6;
constexpr float RowFactorLimit = 2.0f;
constexpr float LevelStep = 0.0666667f;

int16_t Truncated16(double value) { return static_cast<int16_t>(TruncateToInt32(value)); }

}  // namespace

int16_t THeroStatus::GetElementDefense(uint16_t index) const {
  LogPartialOnce("THeroStatus::GetElementDefense", "the armour has no parameters yet: the values are set directly");
  return index >= FirstElement && index < FirstElement + Elements ? elementDefense[index - FirstElement] : 0;
}

void THeroStatus::SetElementDefense(uint16_t index, int16_t value) {
  if (index >= FirstElement && index < FirstElement + Elements) elementDefense[index - FirstElement] = value;
}

float THeroStatus::GetElementDefenseRate(uint16_t index) const { return PercentRate(GetElementDefense(index)); }

float THeroStatus::GetElementAttackRate(uint16_t index) const { return PercentRate(GetElementAttack(index)); }

float THeroStatus::GetFamilyRate(uint16_t index) const {
  if (index < FirstFamilyIndex || index >= ParamCount) return 1.0f;
  return PercentRate(GetEquipmentParam(index));
}

int16_t THeroStatus::GetDex() const {
  return Truncated16(LevelCurveValue(GetLevel(), currentClass.statCoefficients[1]) + GetEquipmentParam(1));
}

int16_t THeroStatus::GetCon() const {
  return Truncated16(LevelCurveValue(GetLevel(), currentClass.statCoefficients[3]) + GetEquipmentParam(3));
}

int16_t THeroStatus::GetPhysicalAttack() const {
  LogPartialOnce("THeroStatus::GetPhysicalAttack", "the attack and defence values are STR, INT, VIT and MEN alone");
  return Truncated16(LevelCurveValue(GetLevel(), currentClass.statCoefficients[0]) + GetEquipmentParam(0));
}

int16_t THeroStatus::GetMagicAttack() const {
  return Truncated16(LevelCurveValue(GetLevel(), currentClass.statCoefficients[2]) + GetEquipmentParam(2));
}

int16_t THeroStatus::GetPhysicalDefense() const {
  return Truncated16(LevelCurveValue(GetLevel(), currentClass.statCoefficients[4]) + GetEquipmentParam(4));
}

int16_t THeroStatus::GetMagicDefense() const {
  return Truncated16(LevelCurveValue(GetLevel(), currentClass.statCoefficients[5]) + GetEquipmentParam(5));
}

void THeroStatus::Heal(int32_t amount) {
  if (amount <= 0) return;
  const uint32_t room = maxHitPoints > hitPoints ? maxHitPoints - hitPoints : 0;
  const uint64_t pooled = static_cast<uint64_t>(healPool) + static_cast<uint32_t>(amount);
  healPool = pooled > room ? room : static_cast<uint32_t>(pooled);
}

int16_t THeroStatus::ApplyHit(THit& hit, float rate) {
  const float factor = hit.record != nullptr ? std::min(hit.record->damageFactor, RowFactorLimit) : 1.0f;
  return ApplyHitWithRates(hit, rate, factor);
}

int16_t THeroStatus::ApplyHitWithRates(THit& hit, float rate, float factor) {
  if (hitPoints == 0) return 0;
  LogPartialOnce("THeroStatus::ApplyHit", "the hero has no defence values yet: they count 0");
  const int16_t defence = 0;
  int16_t d = static_cast<int16_t>(hit.basePower - defence);
  if (d < 0) return 0;
  const double difference = static_cast<double>(static_cast<int64_t>(hit.GetLevel()) - static_cast<int64_t>(GetLevel()));
  const double f = std::clamp(difference * static_cast<double>(LevelStep), -1.0, 1.0);
  d = Truncated16(d * (1.0 + f));
  d = Truncated16(d * static_cast<double>(rate));
  d = Truncated16(d * static_cast<double>(factor));
  if (hit.GetAttackKind() == 1 || hit.GetAttackKind() == 2) {
    d = Truncated16(d * static_cast<double>(hit.GetPowerRate()));
    if (hit.element >= 1 && hit.element <= 6) {
      d = Truncated16(d * static_cast<double>(GetElementDefenseRate(static_cast<uint16_t>(hit.element + 5))));
    }
  }
  d = Truncated16(d * static_cast<double>(hit.damageScale));
  AddHp(-d);
  return d;
}

int16_t THeroStatus::GetEquipmentParam(uint16_t index) const {
  const TItemManager& items = *GetItemManager();
  const std::pair<uint32_t, uint32_t> slots[] = {
      {TItem::KindWeapon, 0}, {TItem::KindRing, 0}, {TItem::KindArmour, 0}, {TItem::KindArmour, 1},
      {TItem::KindArmour, 2}};
  int32_t sum = 0;
  for (const auto& [kind, part] : slots) {
    const VTL::smart_ptr<TItem> item = items.GetEquipped(kind, part);
    if (item) sum += item->GetParam(index);
  }
  return static_cast<int16_t>(sum);
}
