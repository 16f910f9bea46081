#include "Status/TEnemyStatus.h"

#include "Global/PartialNotice.h"

uint8_t TEnemyStatus::IsTargetFound() const {
  LogPartialOnce("TEnemyStatus::IsTargetFound", "enemies do not look for targets yet; the flag is set directly");
  return targetFound;
}
