/*
 * Queues requests for allies in two lists of the field manager, one for summoned monsters and one
 * for won-over enemies, after a partial notice in the log.
 */
#include "Field/TFieldManager.h"
#include "Global/PartialNotice.h"

void TFieldManager::SummonAlly(uint32_t masterId, uint32_t monsterId, uint16_t level, uint32_t lifetime,
                               const D3DXVECTOR3* position, const D3DXVECTOR3* direction) {
  LogPartialOnce("TFieldManager::SummonAlly", "summons are recorded; no monster is spawned yet");
  // Position and direction are dereferenced untested, so callers must pass both.
  summonRequests.push_back({masterId, monsterId, level, lifetime, *position, *direction});
}

void TFieldManager::ConvertToAlly(uint32_t masterId, const vornSDK::VTL::smart_ptr<TEnemyStatus>& status,
                                  uint32_t control, const D3DXVECTOR3& position, const D3DXVECTOR3& direction) {
  LogPartialOnce("TFieldManager::ConvertToAlly", "won-over enemies are recorded; no ally is spawned yet");
  conversionRequests.push_back({masterId, status, control, position, direction});
}
