// An event object's body in the hit system: attacks that pass its filter
// strike it, which sets its hit byte until it is rearmed with hits left. The
// hit manager registers it under its owner id and books contacts there.
#pragma once

#include <cstdint>

#include "Global/PartialNotice.h"
#include "Hit/THit.h"

class TEventHit {
 public:
  // Filter modes of AcceptsHit.
  static constexpr uint8_t ModeEffectHit = 1;
  static constexpr uint8_t ModeElement = 2;

  // Filter mode 1: only hit-table rows carrying the filter value; 2: only
  // attributes (0-6) whose bit is set in the filter value.
  TEventHit(uint8_t side, uint32_t effectId, uint16_t hitsLeft, uint8_t filterMode, uint32_t filterValue)
      : side(side), effectId(effectId), hitsLeft(hitsLeft), filterMode(filterMode), filterValue(filterValue) {}
  virtual ~TEventHit() = default;

  // The key under which the object is registered and booked.
  uint32_t GetOwnerId() const { return ownerId; }
  uint32_t GetId() const { return ownerId; }
  void SetOwnerId(uint32_t id) { ownerId = id; }
  // Hits of this side pass the object by.
  uint32_t GetSide() const { return side; }
  // Mode 1: hits of the one effect-hit row; mode 2: hits of an element the
  // filter marks; no other mode takes a hit.
  bool AcceptsHit(const THit& hit) const {
    if (hit.record == nullptr) return false;
    if (filterMode == ModeEffectHit) return hit.record->effectRecord == 1 && hit.record->key == filterValue;
    if (filterMode == ModeElement) return hit.record->element < 32 && (filterValue & (1u << hit.record->element)) != 0;
    return false;
  }
  // The geometric test of the hit volume against the object's body; the
  // trigger that owns the body gives it its shape.
  virtual bool HitCheckBody(THit& hit) {
    (void)hit;
    return false;
  }
  // Unless already struck: the contact's sound and effect, then the hit byte.
  virtual void ReceiveHit(THit& hit) {
    (void)hit;
    if (this->hit != 0) return;
    LogPartialOnce("TEventHit::ReceiveHit", "a struck event object plays no contact sound or effect yet");
    MarkHit();
  }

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
  uint32_t ownerId = 0;
};
