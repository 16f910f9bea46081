// Signed values as the stat and resistance lines show them: right-aligned in
// `width` characters as printf's "% ld" writes them, or "% +ld" when `plus` is
// set and the value is not 0 (so 0 never gets a sign). A value longer than the
// width is written whole.
#pragma once

#include <cstdint>
#include <string>

std::string FormatSignedValue(int16_t value, bool plus, uint16_t width);
// The same for a 32-bit value (durabilities, levels, differences).
std::string FormatSignedLong(int32_t value, bool plus, uint16_t width);
