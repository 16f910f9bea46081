// The one message window of the events and the menus.
#pragma once

#include <cstdint>

class TMessageWindow {
 public:
  TMessageWindow();
  virtual ~TMessageWindow() = default;

  // Texts still waiting to be shown; 0 when nothing waits.
  uint32_t GetPendingCount() const { return 0; }
};

// Made on first use.
TMessageWindow* GetMessageWindow();
void ReleaseMessageWindow();
