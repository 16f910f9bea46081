#include "Event/TEventTrigger.h"

#include "Global/GameState.h"
#include "Global/PartialNotice.h"

TEventTrigger::TEventTrigger(TEventObject* owner) : owner(owner) {
  LogPartialOnce("TEventTrigger", "only the on/off switch and the interval; the checks never pass");
}

bool TEventTrigger::Update() {
  if (!enabled || GameOverFlag != 0) return false;
  if (interval != 0) {
    if (++intervalCounter <= interval) return false;
    intervalCounter = 0;
    return true;
  }
  return false;
}

void TEventTrigger::OnPopPointCleared(uint32_t) {}
