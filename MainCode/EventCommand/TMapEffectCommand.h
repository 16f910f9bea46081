// Hit effects played at a map event: sparks at a switch, a flame from a trap.
// The command plays a list of them from the event object's background queue,
// each after its own countdown and as often as its entry says, once the
// command's delay has run out.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <list>
#include <string>

#include "Event/TEventCommand.h"

class TEventObject;

// One effect of a list, placed at an offset along the event object's axes.
struct TMapEffectEntry {
  // Plays still to come that never run out.
  static constexpr uint16_t Endless = 0xFFFF;

  uint32_t effectId = 0;
  D3DXVECTOR3 offset{0, 0, 0};
  float factor = 0;
  uint16_t playsLeft = 0;
  uint16_t interval = 0;
  uint16_t countdown = 0;
};
using TMapEffectList = std::list<TMapEffectEntry>;

// The records of a script's argument text, read to its end; a record cut
// short repeats the last field read. Simple records: ["Lv":level:] id:x:y:z:factor.
// Counted records: id:x:y:z:factor:interval:plays (the countdown starts at the interval).
TMapEffectList ReadMapEffects(std::string& arguments, std::string& field);
TMapEffectList ReadCountedMapEffects(std::string& arguments, std::string& field);

// Plays the entry at the object now; its hits take the current field's floor
// as level (1 outside a field) and start from the object's position.
void PlayMapEffect(TEventObject& object, const TMapEffectEntry& entry, uint8_t hitFlag);

class TMapEffectCommand : public TEventCommand {
 public:
  // A random delay is drawn once: 0 to delay - 1 (0 for a delay of 0).
  TMapEffectCommand(TEventObject* eventObject, bool random, uint16_t delay, const TMapEffectList& entries);

  bool Execute() override;
  uint32_t GetChannel() const override { return EventChannelObject; }
  TEventObject* GetEventObject() const override { return eventObject; }
  bool IsDone() override { return done; }
  // The object, the delay (a random one as drawn), then each entry's id,
  // offset, value, plays, interval and start delay.
  void Describe(TCommandNote& note) const override;

  uint16_t GetDelay() const { return delay; }
  const TMapEffectList& GetEntries() const { return entries; }

 private:
  TEventObject* eventObject;
  uint16_t delay;
  TMapEffectList entries;
};
