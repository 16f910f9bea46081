// One text line of a menu, kept by value in the interface manager's named text
// lists, which draw it: Shift_JIS text in a colour with an opacity, at a
// position of the 640 x 480 screen, centred in a box when the box has a width
// and a height, with a tag the owner keeps with the line.
#pragma once

#include <cstdint>
#include <string>

class TMenuText {
 public:
  TMenuText() = default;
  // By colour: no box.
  TMenuText(const std::string& text, float red, float green, float blue, float alpha, int32_t x, int32_t y,
            uint32_t tag);
  // By box: white.
  TMenuText(const std::string& text, float x, float y, float alpha, float width, float height, uint32_t tag);

  std::string text;
  float red = 1.0f, green = 1.0f, blue = 1.0f;
  float alpha = 0.0f;
  float x = 0.0f, y = 0.0f;
  float width = 0.0f, height = 0.0f;
  uint32_t tag = 0;
};
