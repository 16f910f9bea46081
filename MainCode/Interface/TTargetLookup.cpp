// The target label's reading of the enemy statuses, which come with the status
// manager; until it is built no character is found and the label keeps its
// last line.
#include "Global/PartialNotice.h"
#include "Interface/TTargetLabel.h"

bool FindTargetInfo(uint32_t, TTargetInfo&) {
  LogPartialOnce("TTargetLabel readings", "no enemy statuses yet");
  return false;
}
