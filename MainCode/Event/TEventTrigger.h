// The trigger of an event object: asked once a pass by the event manager
// whether its event starts now. For now it is switched on and off and fires
// on its interval; its volume, button, flag, hit and watch checks come with
// the map events, and until then its check never passes.
#pragma once

#include <cstdint>

class TEventObject;

class TEventTrigger {
 public:
  // The owner is not owned: it owns the trigger.
  explicit TEventTrigger(TEventObject* owner);
  virtual ~TEventTrigger() = default;

  // One pass; true when the event starts in it. A disabled trigger and any
  // trigger while the game is over answer false.
  bool Update();
  void Enable() { enabled = true; }
  void Disable() { enabled = false; }
  bool IsEnabled() const { return enabled; }
  // Fires every interval + 1 passes (0: no timed firing).
  void SetInterval(uint16_t passes) { interval = passes; }
  // Non-zero for a damage floor, which never starts an event.
  uint8_t GetDamageFloor() const { return damageFloor; }
  void SetDamageFloor(uint8_t attribute) { damageFloor = attribute; }
  void OnPopPointCleared(uint32_t popPointId);

  TEventObject* GetOwner() const { return owner; }

 private:
  TEventObject* owner;
  bool enabled = true;
  uint8_t damageFloor = 0;
  uint16_t interval = 0;
  uint16_t intervalCounter = 0;
};
