// The field enemy's damage display, the experience of its defeat, its drops
// and the steals on it.
#include "Common/vornException.h"
#include "Common/vornRandom.h"
#include "EnemyBookManager/TEnemyBookManager.h"
#include "Field/TFieldManager.h"
#include "Interface/TInterfaceManager.h"
#include "Global/ItemServices.h"
#include "Status/TEnemyStatus.h"
#include "Status/TStatusManager.h"

namespace {

// The passive that multiplies the drop chances.
constexpr uint32_t DropPassive = 4;
// Table drops are tried in this order of slots; slot 3 cannot be stolen.
constexpr int DropOrder[] = {2, 0, 1};
constexpr int StealSlots[] = {0, 1};
constexpr float StealFactor = 50.0f;
// Monsters of this id range drop their family's item (1181 on) at 10 %,
// others with the special drop their family's other item (1171 on) at 2 %.
constexpr uint32_t SpecialGroupFirst = 5001;
constexpr uint32_t SpecialGroupLast = 5099;
constexpr uint32_t GroupFamilyItem = 1181;
constexpr double GroupChance = 10.0;
constexpr uint32_t SpecialFamilyItem = 1171;
constexpr double SpecialChance = 2.0;
constexpr uint8_t Families = 6;

bool Rolls(double threshold) { return DropRoll(vornSDK::Common::GetRandom().Next()) < threshold; }

double SlotThreshold(float chance, float factor) {
  return static_cast<double>(chance) * 10.0 * static_cast<double>(factor);
}

}  // namespace

void TEnemyStatus::AddDamage(const D3DXVECTOR3& position, uint32_t damage, uint8_t counted, uint32_t,
                             uint16_t delay) {
  if (counted != 0) {
    ++PendingHits;
    DamageAdded = 1;
    LastHitPosition = position;
    DamageSum += damage;
  }
  ++HitChain;
  DamageDelay = delay;
  DamageFrames = 0;
}

void TEnemyStatus::UpdateDamageDisplay() {
  if (MonsterData == nullptr || MonsterData->NoFlinch == 0 || PendingHits == 0) return;
  if (++DamageFrames > DamageDelay) FlushDamageDisplay(0);
}

void TEnemyStatus::FlushDamageDisplay(uint8_t defeated) {
  if (defeated == 0) {
    if (PendingHits != 0) GetInterfaceManager()->ShowDamage(DamageSum, PendingHits, 0);
  } else if (ExperienceGiven == 0) {
    ExperienceGiven = 1;
    const uint32_t experience = GetStatusManager()->GetHeroStatus()->GainExp(*this);
    GetInterfaceManager()->ShowDamage(DamageSum, PendingHits, experience);
  }
  DamageSum = 0;
  PendingHits = 0;
  HitChain = 0;
  Reaction7Latch = 0;
  FaintActive = 0;
  FrozenActive = 0;
}

void TEnemyStatus::DropItem(uint32_t itemId, const D3DXVECTOR3& position, const D3DXVECTOR3& normal) {
  TFieldObjectManager* objects = GetFieldManager()->GetObjectManager();
  if (objects == nullptr) VORN_THROW(vornSDK::Common::CNullPointerException, "null");
  const uint32_t serial = CreateItemSerial(itemId);
  objects->DropItem(serial, position, normal);
}

void TEnemyStatus::DropItems(const D3DXVECTOR3& position, const D3DXVECTOR3& normal) {
  if (MonsterData == nullptr) return;
  const THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  const float factor = hero.HasPassive(DropPassive) ? hero.GetPassiveValue(DropPassive) : 1.0f;
  // A monster without a book page, or one the book lacks, rolls all the same.
  TEnemyBookEntry* entry = GetEnemyBookManager()->GetEntry(MonsterData->BookNumber);
  for (const int slot : DropOrder) {
    if (MonsterData->DropItem[slot] == 0) continue;
    if (!Rolls(SlotThreshold(MonsterData->DropChance[slot], factor))) continue;
    DropItem(MonsterData->DropItem[slot], position, normal);
    if (entry != nullptr) {
      uint8_t* marks[] = {&entry->drop1, &entry->drop2, &entry->drop3};
      *marks[slot] = 1;
    }
    return;
  }
  // The roll is drawn whatever the family; families outside 1 to 6 drop
  // nothing here.
  const uint8_t family = MonsterData->Family;
  const bool hasFamily = family >= 1 && family <= Families;
  if (MonsterId >= SpecialGroupFirst && MonsterId <= SpecialGroupLast) {
    if (Rolls(GroupChance) && hasFamily) DropItem(GroupFamilyItem + family - 1, position, normal);
  } else if (MonsterData->SpecialDrop != 0) {
    if (Rolls(SpecialChance) && hasFamily) DropItem(SpecialFamilyItem + family - 1, position, normal);
  }
}

uint32_t TEnemyStatus::TrySteal(float factor) {
  if (Stolen != 0 || MonsterData == nullptr) return 0;
  for (const int slot : StealSlots) {
    if (MonsterData->DropItem[slot] == 0) continue;
    if (!Rolls(SlotThreshold(MonsterData->DropChance[slot], factor) * static_cast<double>(StealFactor))) continue;
    Stolen = 1;
    return CreateItemSerial(MonsterData->DropItem[slot]);
  }
  return 0;
}
