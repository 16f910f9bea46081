/*
 * Turns scrambled table data and separated texts into numbers. The stream readers report a failed
 * read as false, while the number parsers have no failure result.
 */
#include "Field/TableValues.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "Common/TokenFunctions.h"
#include "Common/vornTableReader.h"

bool ReadScrambledFloat(vornSDK::Common::IByteStream& stream, float& value) {
  std::uint32_t bits = 0;
  if (!vornSDK::Common::ReadScrambledU32(stream, bits)) return false;
  // Copies the bit pattern; a cast would convert the integer's value instead.
  std::memcpy(&value, &bits, sizeof value);
  return true;
}

bool ReadRunningSums(vornSDK::Common::IByteStream& stream, float* weights, int n) {
  for (int i = 0; i < n; ++i) {
    if (!ReadScrambledFloat(stream, weights[i])) return false;
  }
  // Summed in place from the front: 2, 3, 5 become 2, 5, 10.
  for (int i = 1; i < n; ++i) weights[i] += weights[i - 1];
  return true;
}

std::uint32_t ParseWholeNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10u + (text[i] - '0');
  // Negation wraps too, so "-5" gives 4294967291.
  return negative ? 0u - value : value;
}

float ParseDecimalNumber(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

bool TakeTextValue(std::string& text, std::string& value) { return SplitToken(value, text, ":"); }
