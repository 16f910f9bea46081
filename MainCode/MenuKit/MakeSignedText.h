// A text line coloured by the sign of the value it shows: green above 0, red
// below 0, white at 0; invisible (alpha 0) until its screen reveals it, no box.
// The item panels and the monster book's resistance lines are made with it.
#pragma once

#include <cstdint>
#include <string>

#include "MenuKit/TMenuText.h"

TMenuText MakeSignedText(int16_t value, const std::string& text, int32_t x, int32_t y, uint32_t tag);
