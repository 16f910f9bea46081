// Reading the field tables' values: floats stored as the four bytes of a
// scrambled u32, running sums of weight groups, and the whole and decimal
// numbers of the ":"-separated texts.
#pragma once

#include <cstdint>
#include <string>

#include "Common/vornByteStream.h"

bool ReadScrambledFloat(vornSDK::Common::IByteStream& stream, float& value);
// Reads n floats and replaces each by the sum of it and those before it.
bool ReadRunningSums(vornSDK::Common::IByteStream& stream, float* weights, int n);

// Leading blanks, an optional sign, the digits up to the first other
// character (wrapping at 32 bits); no digits give 0.
std::uint32_t ParseWholeNumber(const std::string& text);
// A decimal number with optional fraction and exponent; no number gives 0.
float ParseDecimalNumber(const std::string& text);

// Takes the next ":"-separated value off the text into `value`; false when the
// text is empty (value untouched).
bool TakeTextValue(std::string& text, std::string& value);
