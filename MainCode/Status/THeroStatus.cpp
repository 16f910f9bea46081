#include "Status/THeroStatus.h"

#include "Common/GameNumerics.h"
#include "Common/TCheckedReader.h"
#include "Common/vornRandom.h"
#include "Global/PartialNotice.h"
#include "Global/SaveStream.h"
#include "Item/TItemManager.h"
#include "Status/HeroStatusTables.h"

using namespace vornSDK;

THeroStatus::THeroStatus() {
  LoadHeroStatusTables();
  Reset();
}

bool THeroStatus::IsExtraClass() const {
  LogPartialOnce("THeroStatus::IsExtraClass", "no class table yet; the class is set directly");
  return extraClass;
}

void THeroStatus::Reset() {
  extraClass = false;
  classSkillCountdown = 0;
  money = StartMoney;
  currentClass.classBit = StartClass;
  hitPoints = maxHitPoints;
  attackElement = 0;
  levelUpPending = 0;
  levelUpMessages.clear();
  classSkillCharge = 0;
}

void THeroStatus::Save(vornSDK::Common::IByteStream& stream) const {
  WRITE_SAVE_VALUE(uint32_t, stream, money);
  WRITE_SAVE_VALUE(uint32_t, stream, hitPoints);
  WRITE_SAVE_VALUE(uint32_t, stream, currentClass.classBit);
}

void THeroStatus::Load(vornSDK::Common::IByteStream& stream) {
  TCheckedReader in(stream, "save file hero status block");
  money = in.U32("money");
  hitPoints = in.U32("hit points");
  currentClass.classBit = in.U32("current class");
}

void THeroStatus::AddMoney(uint32_t amount) {
  const uint64_t sum = static_cast<uint64_t>(money) + amount;
  money = sum > MaxMoney ? MaxMoney : static_cast<uint32_t>(sum);
}

void THeroStatus::AddRecovery(uint32_t amount) {
  const uint64_t room = maxHitPoints > hitPoints + static_cast<uint64_t>(healPool)
                            ? maxHitPoints - hitPoints - static_cast<uint64_t>(healPool)
                            : 0;
  healPool += static_cast<uint32_t>(amount < room ? amount : room);
}

uint32_t THeroStatus::AddHp(int32_t amount) {
  hitPoints = AddClamped(hitPoints, amount, maxHitPoints);
  return hitPoints;
}

int16_t THeroStatus::GetElementAttack(uint32_t index) const {
  LogPartialOnce("THeroStatus::GetElementAttack", "the items have no parameters yet: the values are set directly");
  return index >= FirstElementIndex && index < FirstElementIndex + ElementCount
             ? elementAttack[index - FirstElementIndex]
             : 0;
}

void THeroStatus::SetElementAttack(uint32_t index, int16_t value) {
  if (index >= FirstElementIndex && index < FirstElementIndex + ElementCount) {
    elementAttack[index - FirstElementIndex] = value;
  }
}

void THeroStatus::ChooseAttackElement() {
  std::vector<uint8_t> best;
  int16_t highest = 0;
  for (uint32_t k = 0; k < ElementCount; ++k) {
    const int16_t value = GetElementAttack(FirstElementIndex + k);
    if (best.empty() || value > highest) {
      highest = value;
      best.clear();
    }
    if (value == highest) best.push_back(static_cast<uint8_t>(k + 1));
  }
  attackElement = best[Common::GetRandom().Next() % best.size()];
}

bool THeroStatus::HasPassive(uint32_t id) const {
  const TPassiveRecord& record = GetPassiveRecord(id);
  const ClassTable& classes = GetClassTable();
  for (const auto& [classBit, required] : record.classRequirements) {
    const auto found = classes.find(classBit);
    if (found != classes.end() && found->second.level >= required) return true;
  }
  return false;
}

float THeroStatus::GetPassiveValue(uint32_t id) const { return GetPassiveRecord(id).value; }

const TPassiveRecord& THeroStatus::GetPassiveRecord(uint32_t id) const {
  // An id the table lacks is added empty on first use: never in force, 0.0.
  TPassiveRecord& record = GetPassiveTable()[id];
  record.id = id;
  return record;
}

void THeroStatus::SetPassive(uint32_t id, bool inForce, float value) {
  TPassiveRecord& record = GetPassiveTable()[id];
  record.id = id;
  record.value = value;
  record.classRequirements.clear();
  if (!inForce) return;
  const uint32_t classBit = currentClass.classBit;
  ClassTable& classes = GetClassTable();
  if (classes.find(classBit) == classes.end()) classes[classBit] = currentClass;
  record.classRequirements[classBit] = 1;
}

bool THeroStatus::PayClassSkillCost(uint8_t grade, bool allow) {
  const uint32_t classBit = currentClass.classBit;
  if ((classBit == GuardCounterClass || classBit == DownCounterClass) && !allow) return false;
  const VTL::smart_ptr<TItem> weapon = GetItemManager()->GetEquipped(TItem::KindWeapon, 0);
  const VTL::smart_ptr<TItem> ring = GetItemManager()->GetEquipped(TItem::KindRing, 0);
  if (!weapon || !ring) return false;
  // Both costs are taken as 16-bit values.
  const auto weaponCost = static_cast<uint16_t>(GrownCost(currentClass.weaponCost, grade, currentClass.costGrowth));
  const auto ringCost = static_cast<uint16_t>(GrownCost(currentClass.ringCost, grade, currentClass.costGrowth));
  if (weapon->GetDurability() < weaponCost || ring->GetDurability() < ringCost) return false;
  weapon->AddDurability(-static_cast<int32_t>(weaponCost));
  ring->AddDurability(-static_cast<int32_t>(ringCost));
  return true;
}
