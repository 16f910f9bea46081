// The pause menu (0 the ordinary form, 1 the event skip form), a command of
// the main queue; it lets the field run again when it closes.
#pragma once

#include <cstdint>

#include "Event/TEventCommand.h"

class TPauseMenu : public TEventCommand {
 public:
  explicit TPauseMenu(uint8_t form);
  bool Execute() override;
  uint32_t GetChannel() const override { return EventChannelMain; }
  bool IsDone() override { return done; }
  uint8_t GetForm() const { return form; }

 private:
  uint8_t form;
};
