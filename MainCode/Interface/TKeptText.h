// A text sprite kept from frame to frame by a part that draws the same line
// again and again: its glyph codes are worked out again only when the string
// changes, so a steady frame queues its texts without allocating.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "dx/dx8_3d/vornText8.h"

class TKeptText {
 public:
  // The sprite of the text in the font's cache, white in every corner as a
  // new one: made on first use and anew when the font changes. An unknown
  // font raises the text sprite's CNullPointerException.
  vornSDK::DX8::CText8& Hold(uint32_t font, const std::string& text);

 private:
  std::optional<vornSDK::DX8::CText8> sprite;
};
