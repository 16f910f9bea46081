// The walk over a request's condition or reward text: ":"-joined tokens taken
// off the front of a working copy, a keyword's operands as the tokens after
// it. A missing operand reads as empty text, which is the number 0.
//
//   QuestTokens tokens(quest.clearCondition);
//   while (tokens.Next()) {
//     if (tokens.Is("Flg")) { int32_t id = tokens.Number(), value = tokens.Number(); ... }
//   }
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Common/TokenFunctions.h"

class QuestTokens {
 public:
  explicit QuestTokens(const std::string& text) : rest(text) {}

  // The next token; false when the text is used up.
  bool Next() { return SplitToken(token, rest, Separator); }
  bool Is(const char* keyword) const { return token == keyword; }
  // The next token as text ("" when none is left).
  const std::string& Text() {
    if (!SplitToken(token, rest, Separator)) token.clear();
    return token;
  }
  // The next token as a signed decimal number, as atoi reads it.
  int32_t Number() { return static_cast<int32_t>(std::atoi(Text().c_str())); }
  // The next token as a decimal floating-point number, as atof reads it.
  double Real() { return std::atof(Text().c_str()); }

 private:
  static inline const std::string Separator = ":";
  std::string token;
  std::string rest;
};
