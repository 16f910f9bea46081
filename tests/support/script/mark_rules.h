// The pause marks a script's own scenes call for, beyond their syntax: the
// mark a text opens or ends with, the pages that hold a long pause, the one
// form of a closing ellipsis and the wordless lines said exactly. Each
// script's rules are data (MarkRulesOf); the dialogue check applies them to
// every script that has some.
//
// Pages are counted by name plates: each TSpeakerNameCommand starts the
// next page (1 the first), texts by message within their page (1 the first).
#pragma once

#include <string>
#include <vector>

#include "support/script/filing_log.h"

namespace script_kit {

// A text at a page's place. Marks are compared whole: opens is the pause
// mark the text begins with ("" none), ends the pause mark it ends with
// ("" none) or a character it ends with, with no pause after it.
struct TextMarks {
  int page;
  int text;
  const char* opens = nullptr;  // nullptr: not ruled
  const char* ends = nullptr;
};

// The pages that hold a pause of these many steps, all of them and only them.
struct PausePages {
  int steps;
  std::vector<int> pages;
};

struct MarkRules {
  const char* everyOpening = nullptr;  // each text opens with it unless its TextMarks say otherwise
  std::vector<TextMarks> texts;
  std::vector<PausePages> longPauses;
  // A trail of pauses and commas after a word, closed by ";5。", takes this
  // form.
  const char* closingEllipsis = nullptr;
  // The texts of pauses and punctuation alone, in filing order, exactly.
  std::vector<std::string> wordlessLines;
  // A line without a lead-in mark carries on the sentence of the line
  // before, and only because the two would not fit one window line.
  bool breaksOnlyWhenTooLong = false;
};

// The rules of a script by its registered name; nullptr when it has none.
const MarkRules* MarkRulesOf(const std::string& script);

// The problems of the message texts and plates of entries against rules,
// one a line as "<script>: #n <rule>" (#- for a rule no entry breaks alone).
std::string MarkProblems(const std::vector<LogEntry>& entries, const std::string& script, const MarkRules& rules);

// The pause mark a text begins or ends with (";40"), "" when none.
std::string LeadingMark(const std::string& text);
std::string TrailingMark(const std::string& text);

}  // namespace script_kit
