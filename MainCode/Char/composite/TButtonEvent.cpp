#include "Char/composite/TButtonEvent.h"

#include "Global/PartialNotice.h"

void TButtonEvent::AddAttackQueue() {
  LogPartialOnce("TButtonEvent::AddAttackQueue", "the attack buttons are not read yet: nothing is queued");
}

uint16_t TButtonEvent::PopAttackQueue() {
  if (queue.empty()) return 0;
  const uint16_t input = queue.front();
  queue.pop_front();
  return input;
}

uint16_t TButtonEvent::FindDualAttack() const {
  for (uint16_t input : queue) {
    if ((input & 0xff) == 3) return input;
  }
  return 0;
}

bool TButtonEvent::IsCheckPressed() const {
  LogPartialOnce("TButtonEvent::IsCheckPressed", "the check button is not read yet: never pressed");
  return false;
}
