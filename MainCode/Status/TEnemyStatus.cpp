#include "Status/TEnemyStatus.h"

#include "Common/GameNumerics.h"
#include "Global/PartialNotice.h"
#include "Status/TStatusManager.h"

TEnemyStatus::TEnemyStatus(uint32_t monsterId, uint16_t level, TPopPoint* popPoint, const D3DXVECTOR3& footPoint)
    : level(level), popPoint(popPoint), startPoint(footPoint) {
  GetStatusManager()->GetMonsterData(monsterId);  // an unknown kind raises here
  monsterData = GetStatusManager()->GetMonsterDataTable()[monsterId];
  this->startPoint.y += monsterData->BodyRadius;
  points.push_back(this->startPoint);
}

uint8_t TEnemyStatus::IsTargetFound() const {
  LogPartialOnce("TEnemyStatus::IsTargetFound", "enemies do not look for targets yet; the flag is set directly");
  return targetFound;
}

void TEnemyStatus::SetTargetFound(bool found, TCharacter* character) {
  targetFound = found ? 1 : 0;
  target = character;
}

int16_t TEnemyStatus::Scaled(uint32_t coefficient) const {
  return static_cast<int16_t>(LevelCurveValue(level, static_cast<double>(coefficient)));
}

int16_t TEnemyStatus::GetPhysicalAttack() const { return monsterData ? Scaled(monsterData->PhysicalAttack) : 0; }
int16_t TEnemyStatus::GetPhysicalDefense() const { return monsterData ? Scaled(monsterData->PhysicalDefense) : 0; }
int16_t TEnemyStatus::GetMagicAttack() const { return monsterData ? Scaled(monsterData->MagicAttack) : 0; }
int16_t TEnemyStatus::GetMagicDefense() const { return monsterData ? Scaled(monsterData->MagicDefense) : 0; }
int16_t TEnemyStatus::GetDex() const { return monsterData ? Scaled(monsterData->Dex) : 0; }
int16_t TEnemyStatus::GetCon() const { return monsterData ? Scaled(monsterData->Con) : 0; }

float TEnemyStatus::GetElementAttackRate(uint16_t) const { return 1.0f; }

float TEnemyStatus::GetElementDefenseRate(uint16_t index) const {
  if (!monsterData || index < FirstElementIndex || index >= FirstElementIndex + 6) return 1.0f;
  return monsterData->ElementDefense[index - FirstElementIndex];
}

float TEnemyStatus::GetFamilyRate(uint16_t) const { return 1.0f; }

int16_t TEnemyStatus::ApplyHit(THit&, float) {
  LogPartialOnce("TEnemyStatus::ApplyHit", "enemies take no damage yet");
  return 0;
}

uint32_t TEnemyStatus::AddHp(int32_t amount) {
  hp = AddClamped(hp, amount, maxHp);
  return hp;
}
