// The item and equipment menu, run by the event manager outside the channels
// while it is open.
#pragma once

#include "Event/TEventCommand.h"

class TMainMenu : public TEventCommand {
 public:
  TMainMenu();
  bool Execute() override;
  uint32_t GetChannel() const override { return EventChannelMain; }
  bool IsDone() override { return done; }
};
