#include "Status/THeroStatus.h"

#include "Common/TCheckedReader.h"
#include "Global/PartialNotice.h"
#include "Global/SaveStream.h"

THeroStatus::THeroStatus() {
  LogPartialOnce("THeroStatus", "no class table yet: no class records, maximum hit points 0");
  Reset();
}

bool THeroStatus::IsExtraClass() const {
  LogPartialOnce("THeroStatus::IsExtraClass", "no class table yet; the class is set directly");
  return extraClass;
}

void THeroStatus::Reset() {
  extraClass = false;
  money = StartMoney;
  currentClassBit = StartClass;
  hitPoints = maxHitPoints;
}

void THeroStatus::Save(vornSDK::Common::IByteStream& stream) const {
  WRITE_SAVE_VALUE(uint32_t, stream, money);
  WRITE_SAVE_VALUE(uint32_t, stream, hitPoints);
  WRITE_SAVE_VALUE(uint32_t, stream, currentClassBit);
}

void THeroStatus::Load(vornSDK::Common::IByteStream& stream) {
  TCheckedReader in(stream, "save file hero status block");
  money = in.U32("money");
  hitPoints = in.U32("hit points");
  currentClassBit = in.U32("current class");
}

uint32_t THeroStatus::AddHp(uint32_t points) {
  const uint64_t sum = static_cast<uint64_t>(hitPoints) + points;
  hitPoints = sum < maxHitPoints ? static_cast<uint32_t>(sum) : maxHitPoints;
  return hitPoints;
}
