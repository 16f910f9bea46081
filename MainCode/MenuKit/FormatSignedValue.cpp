#include "MenuKit/FormatSignedValue.h"

#include <cstdlib>

std::string FormatSignedValue(int16_t value, bool plus, uint16_t width) {
  // The sign position of printf's blank and plus flags: '-', '+' or a blank.
  const long wide = value;
  std::string text(1, wide < 0 ? '-' : (plus && wide != 0 ? '+' : ' '));
  text += std::to_string(std::labs(wide));
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}
