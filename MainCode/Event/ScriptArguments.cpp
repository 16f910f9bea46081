/*
 * Splits script arguments at colons and converts the fields to numbers.
 */
#include "Event/ScriptArguments.h"

#include <cstdlib>

#include "Common/TokenFunctions.h"

bool NextScriptField(std::string& field, std::string& arguments) { return SplitToken(field, arguments, ":"); }

uint32_t ScriptNumber(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
  bool negative = false;
  // Steps over one sign at most, so "+-5" stops at the second and gives 0.
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  uint32_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    // Unsigned arithmetic wraps: "4294967296" ends as 0.
    value = value * 10u + static_cast<uint32_t>(text[at] - '0');
  }
  return negative ? 0u - value : value;
}

float ScriptFloat(const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }
