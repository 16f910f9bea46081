/*
 * The value only picks the colour; the caller must put the number into the text itself.
 */
#include "MenuKit/MakeSignedText.h"

TMenuText MakeSignedText(int16_t value, const std::string& text, int32_t x, int32_t y, uint32_t tag) {
  if (value > 0) return TMenuText(text, 0.0f, 1.0f, 0.0f, 0.0f, x, y, tag);
  if (value < 0) return TMenuText(text, 1.0f, 0.0f, 0.0f, 0.0f, x, y, tag);
  return TMenuText(text, 1.0f, 1.0f, 1.0f, 0.0f, x, y, tag);
}
