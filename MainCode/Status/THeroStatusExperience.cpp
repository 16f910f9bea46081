/*
 * Reports a gain of 0 whatever status is passed.
 */
#include "Global/PartialNotice.h"
#include "Status/THeroStatus.h"

uint32_t THeroStatus::GainExp(const TCharStatus&) {
  LogPartialOnce("THeroStatus::GainExp", "the hero gains no experience yet");
  return 0;
}
