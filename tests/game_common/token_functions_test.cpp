// The token functions: the sequences of tokens a field gives, the empty source,
// whole multi-byte separators and the empty separator.
#include "Common/TokenFunctions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Takes the source by value because SplitToken cuts each token off the string it is given. The
// loop ends only when a call answers false, so a true answer has to shorten the source.
std::vector<std::string> AllTokens(std::string source, const std::string& separator) {
  std::vector<std::string> tokens;
  std::string token;
  while (SplitToken(token, source, separator)) tokens.push_back(token);
  EXPECT_TRUE(source.empty());
  return tokens;
}

using Tokens = std::vector<std::string>;

TEST(TokenFunctions, SequencesOfTokens) {
  struct Case {
    const char* source;
    const char* separator;
    Tokens tokens;
  };
  // An empty token comes from a leading or doubled separator, not from a trailing one: after "a"
  // is cut from "a:" nothing is left, and an empty source ends the sequence.
  const Case cases[] = {
      {"a:b:c", ":", {"a", "b", "c"}},
      {":a", ":", {"", "a"}},
      {"a:", ":", {"a"}},
      {"a::b", ":", {"a", "", "b"}},
      {"", ":", {}},
      {"ab", ":", {"ab"}},
      {"1<>2<>", "<>", {"1", "2"}},
      {"1<>2<", "<>", {"1", "2<"}},
      {"a:b", "::", {"a:b"}},
      {"a:b", "", {"a:b"}},
      // Byte-wise: the second byte of a Shift_JIS character may be a separator.
      {"表:x", "\x5C", {"\x95", ":x"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AllTokens(c.source, c.separator), c.tokens) << '"' << c.source << "\" by \"" << c.separator << '"';
  }
}

TEST(TokenFunctions, EmptySourceLeavesTheTokenAlone) {
  std::string token = "old", source;
  EXPECT_FALSE(SplitToken(token, source, ":"));
  EXPECT_EQ(token, "old");
  // The answer and the token part ways here: the answer is empty while the token keeps its earlier
  // value.
  EXPECT_EQ(PopToken(token, source, ":"), "");
  EXPECT_EQ(token, "old");
  EXPECT_TRUE(source.empty());
}

TEST(TokenFunctions, PopTokenAnswersACopyOfTheToken) {
  std::string token = "old", source = "12:34";
  EXPECT_EQ(PopToken(token, source, ":"), "12");
  EXPECT_EQ(token, "12");
  EXPECT_EQ(source, "34");
  // No separator follows "34", so the whole rest is the last token.
  EXPECT_EQ(PopToken(token, source, ":"), "34");
  EXPECT_TRUE(source.empty());
  EXPECT_EQ(PopToken(token, source, ":"), "");
  EXPECT_EQ(token, "34");
}

}  // namespace
