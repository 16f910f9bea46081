#include "Status/TEnemyStatus.h"

#include "Global/PartialNotice.h"
#include "Status/TStatusManager.h"

TEnemyStatus::TEnemyStatus(uint32_t monsterId, uint16_t level, TPopPoint* popPoint, const D3DXVECTOR3& footPoint)
    : level(level), popPoint(popPoint), startPoint(footPoint) {
  LogPartialOnce("TEnemyStatus", "no status table yet: an enemy has no hit points or figures of its own");
  GetStatusManager()->GetMonsterData(monsterId);  // an unknown kind raises here
  monsterData = GetStatusManager()->GetMonsterDataTable()[monsterId];
  this->startPoint.y += monsterData->Radius;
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

float TEnemyStatus::GetElementDefenseRate(uint16_t) const { return 1.0f; }

int16_t TEnemyStatus::ApplyHit(THit&, float) {
  LogPartialOnce("TEnemyStatus::ApplyHit", "enemies take no damage yet");
  return 0;
}

uint32_t TEnemyStatus::AddHp(int32_t amount) {
  const int64_t next = static_cast<int64_t>(hp) + amount;
  hp = next < 0 ? 0 : next > maxHp ? maxHp : static_cast<uint32_t>(next);
  return hp;
}
