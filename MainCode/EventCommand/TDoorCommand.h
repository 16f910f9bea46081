// Moves a door object a frame at a time: a hinged door turns about its event
// node's vertical axis, a vertical door rises along it; then the door is
// recorded open or closed. The motion is chosen once, when the command is
// built, from the door's state then: a command built on a closed door opens
// it, one built on an open door closes it.
//
// The door's trigger is off from the first frame of an opening until the
// last frame of a closing, so a standing-open door cannot fire. Sounds play
// only while the field is not stopped; the shakes, when asked for, always.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Event/TEventCommand.h"

class TDoorCommand : public TEventCommand {
 public:
  // A frame count below 1 acts as 1 (the whole motion in one frame).
  TDoorCommand(TEventObject* door, uint8_t turn, float amount, uint16_t frameCount, uint8_t shake);

  bool Execute() override;
  uint32_t GetChannel() const override { return EventChannelObject; }
  TEventObject* GetEventObject() const override { return door; }
  bool IsDone() override { return done; }

  static constexpr uint32_t SwingOpenSe = 706;
  static constexpr uint32_t SwingCloseSe = 707;
  static constexpr uint32_t RaiseSe = 708;
  static constexpr uint32_t LowerSe = 709;
  // The lowering always takes this many frames.
  static constexpr uint16_t LowerFrames = 10;

 private:
  void SwingOpen();
  void SwingClose();
  void Raise();
  void Lower();
  void Place(const D3DXMATRIX& matrix);
  void Shake(uint16_t frames, float strength) const;

  TEventObject* door;
  uint16_t frameCount;
  uint16_t stepCounter = 0;
  float amount;
  uint8_t shake;
  void (TDoorCommand::*step)();
};
