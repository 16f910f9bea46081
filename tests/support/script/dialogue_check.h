// The dialogue check: the layout rules every message of a script keeps,
// checked over a filing log. Texts, plates and choice labels are valid code
// page 932; at most four lines stand between two clears, and a choice comes
// only on an empty window (it fills the four lines); a line shows at most 70
// bytes (texts filed without a line break add up with the next, pause marks
// are not shown, a choice label counts its four leading blanks); a plate
// holds at most 42 bytes; each ";" is followed by one to three digits and
// then a two-byte character or the end of the text. Texts the game must say
// exactly (given as exempt) skip the pause rule. A script with rules of its
// own (mark_rules.h) is held to them too: the marks its scenes call for.
//
//   script_kit::FilingLog log;
//   log.Call("Bar", 50005);
//   EXPECT_EQ(script_kit::CheckDialogue(log, "Bar"), "");
//
// Each problem is one line: "<script>: #n <rule>".
#pragma once

#include <string>
#include <vector>

#include "support/script/filing_log.h"

namespace script_kit {

inline constexpr size_t LinesPerPage = 4;
inline constexpr size_t LineBytes = 70;
inline constexpr size_t PlateBytes = 42;

std::string CheckDialogue(const FilingLog& log, const std::string& script, const std::vector<std::string>& exempt = {});
// The same over a list of entries (options' lists are checked where their
// choice stands when the log is given).
std::string CheckDialogue(const std::vector<LogEntry>& entries, const std::string& script,
                          const std::vector<std::string>& exempt = {});

// Single rules, for the tests of the check itself.
bool IsValidCp932(const std::string& text);
// The bytes a text shows (pause marks left out).
size_t ShownBytes(const std::string& text);
// "" when every ";" is followed by 1-3 digits, then a two-byte character or the end.
std::string PauseMarkProblem(const std::string& text);

}  // namespace script_kit
