#include "MenuKit/FormatSignedValue.h"

#include <cstdio>

std::string FormatSignedLong(int32_t value, bool plus, uint16_t width) {
  // printf's "% +7ld" (the plus flag wins over the blank) or "% 7ld", the
  // width passed as an argument and the value printed as a long.
  const long wide = value;
  const int fieldWidth = width;
  const bool signed_ = plus && value != 0;
  const int length = signed_ ? std::snprintf(nullptr, 0, "%+*ld", fieldWidth, wide)
                             : std::snprintf(nullptr, 0, "% *ld", fieldWidth, wide);
  std::string text(static_cast<size_t>(length), '\0');
  if (signed_) {
    std::snprintf(text.data(), text.size() + 1, "%+*ld", fieldWidth, wide);
  } else {
    std::snprintf(text.data(), text.size() + 1, "% *ld", fieldWidth, wide);
  }
  return text;
}

std::string FormatSignedValue(int16_t value, bool plus, uint16_t width) { return FormatSignedLong(value, plus, width); }
