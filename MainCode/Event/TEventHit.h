// An event object's body in the hit system: attacks that pass its filter
// strike it, which sets its hit byte until it is rearmed with hits left.
#pragma once

#include <cstdint>

class TEventHit {
 public:
  // Filter mode 1: only hit-table rows carrying the filter value; 2: only
  // attributes (0-6) whose bit is set in the filter value.
  TEventHit(uint8_t side, uint32_t effectId, uint16_t hitsLeft, uint8_t filterMode, uint32_t filterValue)
      : side(side), effectId(effectId), hitsLeft(hitsLeft), filterMode(filterMode), filterValue(filterValue) {}
  virtual ~TEventHit() = default;

  uint8_t IsHit() const { return hit; }
  // Struck (a switched-off body counts as struck).
  void MarkHit() { hit = 1; }
  // Clears the hit byte while hits are left.
  void Rearm() {
    if (hitsLeft != 0) hit = 0;
  }

  uint8_t side;
  uint32_t effectId;
  uint16_t hitsLeft;
  uint8_t filterMode;
  uint32_t filterValue;

 private:
  uint8_t hit = 0;
};
