/*
 * Checks the texts a script files by walking its entries in order while keeping count of how full
 * the message window is. Checker holds two counters, the lines ended since the last clear and the
 * bytes shown on the open line; messages raise them, a clear resets them and a choice fills the
 * window. Given a log, the walk goes down into the option lists where their choice stands. Scripts
 * with mark rules get a second pass, whose problems are appended.
 */
#include "support/script/dialogue_check.h"

#include <algorithm>
#include <cctype>

#include "Event/TMessageCommand.h"
#include "support/script/mark_rules.h"

namespace script_kit {

namespace {

constexpr size_t LabelIndent = 4;

bool IsLead(uint8_t byte) { return IsShiftJisLeadByte(byte); }

// Lead bytes that code page 932 assigns (rows 0x85, 0x86, 0xEB, 0xEC and
// the user-defined 0xF0-0xF9 hold no characters).
bool IsAssignedLead(uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x84) || (byte >= 0x87 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xEA) ||
         (byte >= 0xED && byte <= 0xEE) || (byte >= 0xFA && byte <= 0xFC);
}

bool IsTrail(uint8_t byte) { return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC); }

// The texts of an entry that the window shows: a message's text, a plate,
// a choice's question and labels.
struct Shown {
  std::vector<std::string> texts;
  bool plate = false;
};

Shown ShownTexts(const LogEntry& entry) {
  Shown shown;
  for (const auto& argument : entry.raw) {
    if (argument.kind == TCommandNote::Kind::Text) shown.texts.push_back(argument.text);
  }
  shown.plate = entry.className == "TSpeakerNameCommand";
  return shown;
}

bool IsExempt(const std::string& text, const std::vector<std::string>& exempt) {
  return std::find(exempt.begin(), exempt.end(), text) != exempt.end();
}

// One Checker serves one walk: its counters start at an empty window and its problems grow in
// entry order. It holds exempt by reference, so that list must outlive it.
class Checker {
 public:
  Checker(const FilingLog* log, std::string script, const std::vector<std::string>& exempt)
      : log(log), script(std::move(script)), exempt(exempt) {}

  void Walk(const std::vector<LogEntry>& entries) {
    for (const LogEntry& entry : entries) Check(entry);
  }
  std::string problems;

 private:
  void Problem(const LogEntry& entry, const std::string& rule) {
    problems += script + ": #" + std::to_string(entry.n) + " " + rule + "\n";
  }

  void CheckTexts(const LogEntry& entry) {
    const Shown shown = ShownTexts(entry);
    for (const std::string& text : shown.texts) {
      if (!IsValidCp932(text)) Problem(entry, "is not valid code page 932");
      // The plate limit counts raw bytes, pause marks included, unlike the line limit, which goes
      // by ShownBytes.
      if (shown.plate && text.size() > PlateBytes) {
        Problem(entry, "plate of " + std::to_string(text.size()) + " bytes (at most 42)");
      }
      if (!IsExempt(text, exempt)) {
        const std::string mark = PauseMarkProblem(text);
        if (!mark.empty()) Problem(entry, mark);
      }
    }
  }

  void Check(const LogEntry& entry) {
    CheckTexts(entry);
    if (entry.className == "TClearMessageCommand") {
      lines = 0;
      lineBytes = 0;
    } else if (entry.className == "TMessageCommand") {
      // Argument 0 is the text and a nonzero argument 1 ends the line; at() throws when a message
      // notes fewer. Texts of 40 and 35 shown bytes with no break between them make a line of 75,
      // reported at the second.
      lineBytes += ShownBytes(entry.raw.at(0).text);
      if (lineBytes > LineBytes) Problem(entry, "line of " + std::to_string(lineBytes) + " shown bytes (at most 70)");
      if (entry.raw.at(1).number != 0) {
        ++lines;
        lineBytes = 0;
        if (lines > LinesPerPage) Problem(entry, "line " + std::to_string(lines) + " before a clear (at most 4)");
      }
    } else if (entry.className == "TChoiceCommand") {
      if (lines != 0 || lineBytes != 0) Problem(entry, "choice on a window that is not empty");
      for (size_t i = 0; i < entry.raw.size(); ++i) {
        // Argument 0 is the question and gets no indent; the others are labels, so a label of 67
        // shown bytes counts as 71 and is reported.
        const size_t shown = ShownBytes(entry.raw[i].text) + (i > 0 ? LabelIndent : 0);
        if (shown > LineBytes) Problem(entry, "choice line of " + std::to_string(shown) + " shown bytes (at most 70)");
      }
      // With the window counted as full, the next message that ends a line is a problem unless a
      // clear comes first.
      lines = LinesPerPage;
      lineBytes = 0;
      if (log != nullptr) CheckOptions(entry);
    }
  }

  // Each option's list goes on from the full window; the main list goes on
  // from the fullest an option leaves.
  void CheckOptions(const LogEntry& choice) {
    bool anyList = false;
    size_t mostLines = 0, mostBytes = 0;
    for (uint16_t option = 0; option < 3; ++option) {
      const std::vector<LogEntry> list = log->Option(choice.n, option);
      if (list.empty()) continue;
      anyList = true;
      lines = LinesPerPage;
      lineBytes = 0;
      // A choice inside this list comes back here through Check and moves the counters, so the
      // maxima are locals of each call.
      Walk(list);
      // The maxima are taken apart and may come from different options: 2 lines with 10 open bytes
      // and 1 line with 30 go on as 2 lines and 30 bytes.
      mostLines = std::max(mostLines, lines);
      mostBytes = std::max(mostBytes, lineBytes);
    }
    lines = anyList ? mostLines : LinesPerPage;
    lineBytes = anyList ? mostBytes : 0;
  }

  const FilingLog* log;
  std::string script;
  const std::vector<std::string>& exempt;
  size_t lines = 0;
  size_t lineBytes = 0;
};

// The entries in the order the window may show them: each choice followed
// by its options' lists.
void AppendWithOptions(const FilingLog& log, const std::vector<LogEntry>& entries, std::vector<LogEntry>& out) {
  for (const LogEntry& entry : entries) {
    out.push_back(entry);
    if (entry.className != "TChoiceCommand") continue;
    for (uint16_t option = 0; option < 3; ++option) AppendWithOptions(log, log.Option(entry.n, option), out);
  }
}

}  // namespace

bool IsValidCp932(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    if (IsLead(byte)) {
      if (!IsAssignedLead(byte) || i + 1 >= text.size() || !IsTrail(static_cast<uint8_t>(text[i + 1]))) return false;
      ++i;
    } else if (byte < 0x20 || byte == 0x7F || byte == 0x80 || byte == 0xA0 || byte >= 0xFD) {
      // Control characters, line breaks and tabs among them, are refused, while a one-byte kana
      // such as 0xB1 passes.
      return false;
    }
  }
  return true;
}

// For "ab;12" followed by one two-byte character the result is 4: the three bytes of the mark add
// nothing.
size_t ShownBytes(const std::string& text) {
  size_t shown = 0;
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<uint8_t>(text[i]);
    if (byte == ';') {
      // The mark takes every one-byte character up to the next two-byte one.
      ++i;
      while (i < text.size() && !IsLead(static_cast<uint8_t>(text[i]))) ++i;
      continue;
    }
    const size_t width = IsLead(byte) && i + 1 < text.size() ? 2 : 1;
    shown += width;
    i += width;
  }
  return shown;
}

std::string PauseMarkProblem(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    if (IsLead(byte)) {
      ++i;
      continue;
    }
    if (byte != ';') continue;
    size_t digits = 0;
    while (i + 1 + digits < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1 + digits]))) ++digits;
    const size_t next = i + 1 + digits;
    if (digits < 1 || digits > 3) return "pause mark without 1 to 3 digits";
    if (next < text.size() && !IsLead(static_cast<uint8_t>(text[next]))) {
      return "pause mark followed by a one-byte character";
    }
    // The loop's own ++i then lands on next: a mark at 3 with two digits has next 6 and leaves i
    // at 5.
    i = next - 1;
  }
  return "";
}

std::string CheckDialogue(const FilingLog& log, const std::string& script, const std::vector<std::string>& exempt) {
  Checker checker(&log, script, exempt);
  checker.Walk(log.Pending());
  const MarkRules* rules = MarkRulesOf(script);
  if (rules == nullptr) return checker.problems;
  std::vector<LogEntry> said;
  AppendWithOptions(log, log.Pending(), said);
  return checker.problems + MarkProblems(said, script, *rules);
}

std::string CheckDialogue(const std::vector<LogEntry>& entries, const std::string& script,
                          const std::vector<std::string>& exempt) {
  // Without a log the options cannot be looked up, so a choice just leaves the window full and the
  // mark rules see only the entries given.
  Checker checker(nullptr, script, exempt);
  checker.Walk(entries);
  const MarkRules* rules = MarkRulesOf(script);
  return rules == nullptr ? checker.problems : checker.problems + MarkProblems(entries, script, *rules);
}

}  // namespace script_kit
