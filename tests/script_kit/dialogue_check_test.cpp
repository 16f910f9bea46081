// The dialogue check's rules over logs written by hand.
#include <gtest/gtest.h>

#include "support/script/dialogue_check.h"

namespace {

using script_kit::CheckDialogue;
using script_kit::LogEntry;

// Builds an entry the way a command would leave it in the log: the texts first, then the line flag
// as a number. A negative lineFlag adds no flag, for commands that take none.
LogEntry Text(const std::string& className, std::vector<std::string> texts, int lineFlag = -1) {
  // The count runs on through all tests of the program, so no test can expect a particular entry
  // number; they check the "#" alone.
  static int n = 0;
  LogEntry entry;
  entry.className = className;
  entry.n = n++;
  for (const std::string& text : texts) {
    TCommandNote::Argument argument;
    argument.kind = TCommandNote::Kind::Text;
    argument.text = text;
    entry.raw.push_back(argument);
  }
  if (lineFlag >= 0) {
    TCommandNote::Argument flag;
    flag.number = lineFlag;
    entry.raw.push_back(flag);
  }
  return entry;
}

// Flag 1 ends the window line with this text, while the 0 of RunOn lets the next text continue on
// the same line.
LogEntry Line(const std::string& text) { return Text("TMessageCommand", {text}, 1); }
LogEntry RunOn(const std::string& text) { return Text("TMessageCommand", {text}, 0); }
LogEntry Clear() { return Text("TClearMessageCommand", {}); }

// Each of these characters takes two bytes in code page 932, so Full(35) is exactly the 70 bytes
// that a window line may show.
std::string Full(size_t twoByte) {
  std::string text;
  for (size_t i = 0; i < twoByte; ++i) text += "あ";
  return text;
}

struct Case {
  const char* name;
  std::vector<LogEntry> entries;
  const char* rule;  // "" passes
};

TEST(DialogueCheck, EachRuleRejectsNamingTheScriptTheEntryAndTheRule) {
  // Most cases come in pairs on either side of a limit: four lines before a clear, 70 shown bytes
  // in a line, 42 on a plate. The run-on case adds 60 and 11 bytes to reach 71. A choice label
  // counts with 4 bytes of blanks, so 66 just fits and 67 is reported as 71.
  const std::vector<Case> cases = {
      {"four lines pass", {Line("a"), Line("b"), Line("c"), Line("d"), Clear(), Line("e")}, ""},
      {"a fifth line", {Line("a"), Line("b"), Line("c"), Line("d"), Line("e")}, "line 5 before a clear"},
      {"70 bytes pass", {Line(Full(35))}, ""},
      {"71 bytes", {Line(Full(35) + "a")}, "line of 71 shown bytes"},
      {"a run-on adds up", {RunOn(Full(30)), Line(Full(5) + "a")}, "line of 71 shown bytes"},
      {"pause marks are not shown", {Line(";20" + Full(35) + ";20")}, ""},
      {"42-byte plate", {Text("TSpeakerNameCommand", {Full(21)})}, ""},
      {"43-byte plate", {Text("TSpeakerNameCommand", {Full(21) + "a"})}, "plate of 43 bytes"},
      {"unassigned row", {Line("\x85\x40")}, "is not valid code page 932"},
      {"cut-off character", {Line("a\x82")}, "is not valid code page 932"},
      {"mark before a one-byte character", {Line(";20A")}, "pause mark followed by a one-byte character"},
      {"mark without digits", {Line("あ;")}, "pause mark without 1 to 3 digits"},
      {"mark of four digits", {Line(";2000あ")}, "pause mark without 1 to 3 digits"},
      {"mark before a full-width digit", {Line(";15３００")}, ""},
      {"choice on an empty window", {Line("a"), Clear(), Text("TChoiceCommand", {"Q", "はい", "いいえ", ""})}, ""},
      {"choice after a line", {Line("a"), Text("TChoiceCommand", {"Q", "はい", "いいえ", ""})},
       "choice on a window that is not empty"},
      {"a label of 66 bytes and its blanks", {Text("TChoiceCommand", {"Q", Full(33), "b", ""})}, ""},
      {"a label of 67 bytes", {Text("TChoiceCommand", {"Q", Full(33) + "a", "b", ""})}, "choice line of 71"},
  };
  for (const Case& c : cases) {
    const std::string problems = CheckDialogue(c.entries, "Kit");
    if (std::string(c.rule).empty()) {
      EXPECT_EQ(problems, "") << c.name;
      continue;
    }
    EXPECT_NE(problems.find(c.rule), std::string::npos) << c.name << ": " << problems;
    // rfind with start 0 matches at the very beginning or not at all, so this checks that the
    // report opens with the script's name and an entry number.
    EXPECT_EQ(problems.rfind("Kit: #", 0), 0u) << c.name << ": " << problems;
  }
}

TEST(DialogueCheck, ExactTextsSkipThePauseRuleOnly) {
  // The semicolon has no digits after it, which breaks the pause rule. Listing the exact text
  // exempts it from that rule, but its bytes must still be valid code page 932.
  const std::vector<LogEntry> entries = {Line("%s;A")};
  EXPECT_NE(CheckDialogue(entries, "Kit"), "");
  EXPECT_EQ(CheckDialogue(entries, "Kit", {"%s;A"}), "");
  EXPECT_NE(CheckDialogue({Line("\x85\x40")}, "Kit", {"\x85\x40"}), "") << "still valid code page 932";
}

// A script's own mark rules, by its name: the band leader's scene opens on
// a long hesitation and every later text on the usual lead-in; the
// tavern's closing ellipses take four marks, its silences and a lone stop
// are not ellipses.
TEST(DialogueCheck, AScriptsOwnMarksAreHeldByItsName) {
  const LogEntry plate = Text("TSpeakerNameCommand", {"？？？"});
  // A plate begins a new page and the texts are counted within it. In the last case the second
  // plate makes the unmarked text page 2 text 1, which is why the rule names that place.
  const std::vector<Case> cases = {
      {"openings kept", {plate, Line(";40あ"), Line(";20い"), plate, RunOn(";20う")}, ""},
      {"the first lead-in shortened", {plate, Line(";20あ"), Line(";20い")}, "page 1 text 1 opens with \";40\""},
      {"a later text without its lead-in",
       {plate, Line(";40あ"), plate, Line("い")},
       "page 2 text 1 opens with \";20\""},
  };
  for (const Case& c : cases) {
    const std::string problems = CheckDialogue(c.entries, "Event_05");
    if (std::string(c.rule).empty()) {
      EXPECT_EQ(problems, "") << c.name;
    } else {
      EXPECT_NE(problems.find(c.rule), std::string::npos) << c.name << ": " << problems;
    }
  }
  EXPECT_EQ(CheckDialogue({Line(";20あ;5、;5、;5、;5。;20"), Line(";20、;5、;5、;5。"), Line("、;5、;5、;5。"),
                           Line(";20Ｚ;5Ｚ;5。")},
                          "Bar"),
            "");
  // Two commas and the full stop make three marks, one short of the four this script's closing
  // ellipses need. The same text passes under the name Kit.
  EXPECT_NE(CheckDialogue({Line(";20あ;5、;5、;5。")}, "Bar").find("closing ellipsis"), std::string::npos);
  EXPECT_EQ(CheckDialogue({Line(";20あ;5、;5、;5。")}, "Kit"), "") << "a script without rules of its own";
}

// The town's people break a sentence only where it outgrows the window
// line: each line is measured whole, its run-on texts with the text that ends
// it.
TEST(DialogueCheck, ASentenceGoesOnInTheNextLineOnlyWhenTheWholeLineIsFull) {
  // A break is justified when the line and the one after it come to more than 70 shown bytes: 40 +
  // 32 = 72 passes, 40 + 30 = 70 would have fitted and is reported. Run-ons count on both sides,
  // so 24 + 22 + 32 = 78 passes and 40 + 10 + 10 = 60 does not. A lead-in or a clear starts a new
  // sentence, and then short lines may follow each other.
  const std::vector<Case> cases = {
      {"72 bytes need the break", {Line(";20" + Full(20)), Line(Full(16))}, ""},
      {"70 bytes do not", {Line(";20" + Full(20)), Line(Full(15))}, "a sentence of 70 shown bytes broken"},
      {"a line begun with a run-on counts whole",
       {RunOn(";20" + Full(12)), Line(Full(11)), Line(Full(16))},
       ""},
      {"so does the line after it", {Line(";20" + Full(20)), RunOn(Full(5)), Line(Full(5))},
       "a sentence of 60 shown bytes broken"},
      {"a lead-in starts a sentence", {Line(";20" + Full(5)), Line(";20" + Full(5))}, ""},
      {"a clear starts afresh", {Line(";20" + Full(5)), Clear(), Line(Full(5))}, ""},
  };
  for (const Case& c : cases) {
    const std::string problems = CheckDialogue(c.entries, "Town");
    if (std::string(c.rule).empty()) {
      EXPECT_EQ(problems, "") << c.name;
    } else {
      EXPECT_NE(problems.find(c.rule), std::string::npos) << c.name << ": " << problems;
    }
  }
}

TEST(DialogueCheck, ShownBytesLeaveOutPauseMarks) {
  // Four two-byte characters make 8. The marks between them, whether of one digit or two, add
  // nothing.
  EXPECT_EQ(script_kit::ShownBytes(";20、;5、;5、;15あ"), 8u);
  EXPECT_EQ(script_kit::ShownBytes("abc;20"), 3u);
}

}  // namespace
