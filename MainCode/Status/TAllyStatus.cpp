#include "Status/TAllyStatus.h"

#include "Common/GameNumerics.h"
#include "Common/vornException.h"
#include "Global/PartialNotice.h"

TAllyStatus::TAllyStatus(uint32_t masterId, uint32_t monsterId, uint32_t level, uint32_t lifetime)
    : masterId(masterId), monsterId(monsterId), level(level), hasLifetime(lifetime != 0), timeLeft(lifetime) {
  LogPartialOnce("TAllyStatus", "hire terms and the save record only; no monster data, no level values");
}

void TAllyStatus::SetHireInfo(uint8_t leave, uint8_t hire, uint16_t contract, uint8_t follow, int32_t offset,
                              uint32_t flagId, uint8_t areaByte) {
  leaveWithMap = leave;
  hireByte = hire;
  contractCount = contract;
  levelFollowsHero = follow;
  levelOffset = offset;
  hireFlagId = flagId;
  area = areaByte;
  hired = 1;
}

void TAllyStatus::Save(vornSDK::Common::IByteStream& stream) const {
  uint8_t bytes[29];
  uint8_t* p = bytes;
  auto put = [&p](uint64_t value, int size) {
    for (int i = 0; i < size; ++i) *p++ = static_cast<uint8_t>(value >> (8 * i));
  };
  put(monsterId, 4);
  put(level, 4);
  put(hitPoints, 4);
  put(hireByte, 1);
  put(contractCount, 2);
  put(levelFollowsHero, 1);
  put(static_cast<uint32_t>(levelOffset), 4);
  put(hireFlagId, 4);
  put(area, 1);
  put(tenthValue, 4);
  if (!stream.Write(bytes, sizeof bytes)) VORN_THROW(vornSDK::Common::CRuntimeException, "TAllyStatus::Save");
}

bool TAllyStatus::PassDay() {
  LogPartialOnce("TAllyStatus::PassDay", "the level does not follow the hero yet");
  hitPoints = maxHitPoints;
  if (contractCount > 0) --contractCount;
  return contractCount == 0;
}

uint32_t TAllyStatus::AddHp(int32_t amount) {
  hitPoints = AddClamped(hitPoints, amount, maxHitPoints);
  return hitPoints;
}
