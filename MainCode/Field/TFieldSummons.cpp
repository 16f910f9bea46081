#include "Field/TFieldManager.h"
#include "Global/PartialNotice.h"

void TFieldManager::SummonAlly(uint32_t masterId, uint32_t monsterId, uint16_t level, uint32_t lifetime,
                               const D3DXVECTOR3* position, const D3DXVECTOR3* direction) {
  LogPartialOnce("TFieldManager::SummonAlly", "summons are recorded; no monster is spawned yet");
  summonRequests.push_back({masterId, monsterId, level, lifetime, *position, *direction});
}
