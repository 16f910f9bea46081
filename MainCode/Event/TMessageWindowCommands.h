// The message window's plain commands: fading the window and its name plate,
// clearing the lines, naming the speaker, waiting for the confirm button and
// putting the window back beneath a town's interface. All run in the window's
// queue (channel 2).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "Event/TEventCommand.h"

// Steps of 0.1 a frame; 10 frames from closed to open or back. Sound 9 plays
// when the window starts to open from closed or to close from open.
class TMessageWindowFadeCommand : public TEventCommand {
 public:
  enum Mode : uint32_t { WindowAndPlate = 0, WindowOnly = 1, PlateOnly = 2 };
  // Another mode changes nothing and is done at once.
  TMessageWindowFadeCommand(uint32_t mode, uint8_t direction) : direction(direction), mode(mode) {}

  bool Execute() override;
  void Describe(TCommandNote& note) const override;
  uint32_t GetChannel() const override { return EventChannelMessage; }
  bool IsDone() override { return done; }

 private:
  // One step of an opacity; true when it has reached its end.
  bool StepOpacity(float& opacity, bool withSound) const;

  uint8_t direction;  // 1 in, 0 out
  uint32_t mode;
};

// Empties the four lines and puts typing back on line 0 (done at once).
class TClearMessageCommand : public TEventCommand {
 public:
  bool Execute() override;
  uint32_t GetChannel() const override { return EventChannelMessage; }
  bool IsDone() override { return Execute(); }
};

// The name centred on the 256-pixel plate at 6 pixels a byte (done at once).
// A name wider than the plate starts at its left edge.
class TSpeakerNameCommand : public TEventCommand {
 public:
  explicit TSpeakerNameCommand(std::string name) : name(std::move(name)) {}
  bool Execute() override;
  void Describe(TCommandNote& note) const override;
  uint32_t GetChannel() const override { return EventChannelMessage; }
  bool IsDone() override { return Execute(); }

 private:
  std::string name;
};

// The window drawn beneath a town's interface again (done at once): queued
// last by a script that drew it over the interface, so that a keeper's menu
// opened later on the same map covers the window it leaves open.
class TWindowBeneathInterfaceCommand : public TEventCommand {
 public:
  bool Execute() override;
  uint32_t GetChannel() const override { return EventChannelMessage; }
  bool IsDone() override { return Execute(); }
};

// Blinks the page mark until the confirm button 0x10 is down (held from
// before counts), then plays sound 23 and hides the mark.
class TWaitButtonCommand : public TEventCommand {
 public:
  bool Execute() override;
  uint32_t GetChannel() const override { return EventChannelMessage; }
  bool IsDone() override { return done; }

 private:
  uint16_t blinkCounter = 0;
};
