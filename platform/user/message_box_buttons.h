// Internal to the message boxes: the buttons of each box style.
#pragma once

#include <windows.h>

#include <vector>

namespace platform {

struct MessageBoxButton {
  int id;
  const char* utf8Label;
};

// The style's buttons from left to right; empty for an unknown style.
std::vector<MessageBoxButton> MessageBoxButtons(UINT style);

// The answer of a box closed without a button: Cancel when there is one, the
// only button of a one-button box, else none (0).
int ClosedMessageBoxAnswer(UINT style);

}  // namespace platform
