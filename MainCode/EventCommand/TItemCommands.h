// Main-queue commands of items. Both take effect as soon as they
// reach the front of the queue, so a run of them happens in one frame.
#pragma once

#include <cstdint>

#include "EventCommand/TGameStateCommands.h"

// Gives the player a new item of the id (by serial 0) or the item of that
// serial: into the bag, else storage, else discarded, with the item
// manager's notice shown at once.
class TGiveItemCommand : public TMainQueueCommand {
 public:
  TGiveItemCommand(uint32_t value, uint8_t bySerial) : value(value), bySerial(bySerial) {}
  bool Execute() override;
  void Describe(TCommandNote& note) const override;
  bool IsDone() override { return done || Execute(); }

 private:
  uint32_t value;
  uint8_t bySerial;
};

// The item leaves the bag, else storage; it is not deleted.
class TRemoveItemCommand : public TMainQueueCommand {
 public:
  explicit TRemoveItemCommand(uint32_t serial) : serial(serial) {}
  bool Execute() override;
  void Describe(TCommandNote& note) const override;
  bool IsDone() override { return done || Execute(); }

 private:
  uint32_t serial;
};
