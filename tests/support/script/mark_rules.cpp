#include "support/script/mark_rules.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "Event/TMessageCommand.h"
#include "support/script/dialogue_check.h"

namespace script_kit {

namespace {

constexpr const char* ClosingEllipsis = ";5、;5、;5、;5。";

const std::map<std::string, MarkRules>& Table() {
  static const std::map<std::string, MarkRules> table = [] {
    std::map<std::string, MarkRules> rules;
    // The informant's long looks and the one long hold over the pendant.
    rules["Event_00"].texts = {{11, 1, nullptr, ";40"}, {12, 2, ";40"}, {17, 2, nullptr, ";80"}, {23, 5, ";15"}};
    rules["Event_00"].longPauses = {{40, {2, 11, 12, 13}}, {80, {17}}};
    // The scholar's request: a long first line, the interjection and the
    // hero's name run on into the next text, the name closed by a comma.
    rules["Event_01"].texts = {{1, 1, ";40"}, {6, 1, nullptr, ""}, {6, 2, ""}, {7, 3, nullptr, "、"}, {7, 4, ";15"}};
    rules["Event_01"].longPauses = {{40, {1}}};
    // The band leader: one long hesitation, then the usual lead-in.
    rules["Event_05"].everyOpening = ";20";
    rules["Event_05"].texts = {{1, 1, ";40"}};
    // The tavern's last scene: its closing ellipses and its silences.
    rules["Event_07"].closingEllipsis = ClosingEllipsis;
    // The 40-step holds in place of the usual 20: after the guardian's
    // victims, before the legend, after the hero's scorn, before the second
    // premise.
    rules["Event_07"].texts = {{7, 4, nullptr, ";40"}, {10, 1, ";40"}, {13, 1, nullptr, ";40"}, {22, 5, ";40"}};
    rules["Event_07"].wordlessLines = {";20、;5、;5、", ";20、;5、;5、;5。", ";20、;5、;5、;5。;40",
                                       ";20、;5、;5、;5。"};
    rules["Bar"].closingEllipsis = ClosingEllipsis;
    rules["Dain"].closingEllipsis = ClosingEllipsis;
    // The town's people break a sentence only where it outgrows a line.
    rules["Town"].breaksOnlyWhenTooLong = true;
    return rules;
  }();
  return table;
}

// A text in the steps of its type-out: a pause mark or one character.
struct Piece {
  bool mark = false;
  std::string bytes;
  int steps = 0;
};

std::vector<Piece> Pieces(const std::string& text) {
  std::vector<Piece> pieces;
  for (size_t i = 0; i < text.size();) {
    Piece piece;
    if (text[i] == ';') {
      // The mark takes every one-byte character up to the next two-byte one.
      size_t end = i + 1;
      while (end < text.size() && !IsShiftJisLeadByte(static_cast<uint8_t>(text[end]))) ++end;
      piece.mark = true;
      piece.bytes = text.substr(i, end - i);
      for (size_t d = i + 1; d < end && std::isdigit(static_cast<unsigned char>(text[d])); ++d) {
        piece.steps = piece.steps * 10 + (text[d] - '0');
      }
      i = end;
    } else {
      const size_t width = IsShiftJisLeadByte(static_cast<uint8_t>(text[i])) && i + 1 < text.size() ? 2 : 1;
      piece.bytes = text.substr(i, width);
      i += width;
    }
    pieces.push_back(piece);
  }
  return pieces;
}

bool IsPunctuation(const Piece& piece) {
  return !piece.mark && (piece.bytes == "、" || piece.bytes == "。" || piece.bytes == "…");
}

bool IsWordless(const std::vector<Piece>& pieces) {
  bool shown = false;
  for (const Piece& piece : pieces) {
    if (piece.mark) continue;
    if (!IsPunctuation(piece)) return false;
    shown = true;
  }
  return shown;
}

// Each trail of pauses and commas before "。" that follows a word, whole
// from its first mark to the full stop.
std::vector<std::string> ClosingTrails(const std::vector<Piece>& pieces) {
  std::vector<std::string> trails;
  for (size_t stop = 1; stop < pieces.size(); ++stop) {
    if (pieces[stop].mark || pieces[stop].bytes != "。") continue;
    if (!pieces[stop - 1].mark || pieces[stop - 1].steps != 5) continue;
    size_t first = stop - 1;
    while (first >= 2 && pieces[first - 1].bytes == "、" && pieces[first - 2].mark) first -= 2;
    // A lone ";5。" is a stop, not a trail; a trail from the text's start
    // or after punctuation is a silence.
    if (first == stop - 1 || first == 0 || pieces[first - 1].mark || IsPunctuation(pieces[first - 1])) continue;
    std::string trail;
    for (size_t i = first; i <= stop; ++i) trail += pieces[i].bytes;
    trails.push_back(trail);
  }
  return trails;
}

std::string Shown(const char* mark) { return *mark == '\0' ? "no mark" : "\"" + std::string(mark) + "\""; }

struct Text {
  const LogEntry* entry;
  int page;
  int text;
};

// The problems found, one a line.
class Report {
 public:
  explicit Report(const std::string& script) : script(script) {}
  void Add(const LogEntry* entry, const std::string& rule) {
    text += script + ": #" + (entry != nullptr ? std::to_string(entry->n) : std::string("-")) + " " + rule + "\n";
  }
  std::string text;

 private:
  const std::string& script;
};

std::vector<Text> NumberedTexts(const std::vector<LogEntry>& entries, std::map<int, const LogEntry*>& pageStarts) {
  std::vector<Text> texts;
  int page = 0, text = 0;
  for (const LogEntry& entry : entries) {
    if (entry.className == "TSpeakerNameCommand") {
      ++page;
      text = 0;
      pageStarts[page] = &entry;
    } else if (entry.className == "TMessageCommand") {
      texts.push_back({&entry, page, ++text});
    }
  }
  return texts;
}

// The window lines of one page, in order, each measured whole: its run-on
// texts and the text that ends it. A line that opens without a lead-in mark
// carries on the line before; a clear or a choice starts afresh.
void CheckBreaks(const std::vector<LogEntry>& entries, Report& report) {
  bool lineBefore = false;
  size_t bytesBefore = 0, bytes = 0;
  const LogEntry* opening = nullptr;  // the first text of the line being typed
  for (const LogEntry& entry : entries) {
    if (entry.className == "TClearMessageCommand" || entry.className == "TChoiceCommand") {
      lineBefore = false;
      bytes = 0;
      opening = nullptr;
    }
    if (entry.className != "TMessageCommand") continue;
    if (opening == nullptr) opening = &entry;
    bytes += ShownBytes(entry.raw.at(0).text);
    if (entry.raw.at(1).number == 0) continue;  // the line goes on
    const size_t together = bytesBefore + bytes;
    if (lineBefore && LeadingMark(opening->raw.at(0).text).empty() && together <= LineBytes) {
      report.Add(opening, "a sentence of " + std::to_string(together) + " shown bytes broken over two lines");
    }
    lineBefore = true;
    bytesBefore = bytes;
    bytes = 0;
    opening = nullptr;
  }
}

void CheckText(const Text& t, const MarkRules& rules, Report& report) {
  const std::string& said = t.entry->raw.at(0).text;
  const std::string where = "page " + std::to_string(t.page) + " text " + std::to_string(t.text);
  const auto rule = std::find_if(rules.texts.begin(), rules.texts.end(),
                                 [&](const TextMarks& m) { return m.page == t.page && m.text == t.text; });
  const char* opens = rule != rules.texts.end() && rule->opens != nullptr ? rule->opens : rules.everyOpening;
  if (opens != nullptr && LeadingMark(said) != opens) report.Add(t.entry, where + " opens with " + Shown(opens));
  if (rule != rules.texts.end() && rule->ends != nullptr) {
    const std::string ends = rule->ends;
    const bool pauseMark = !ends.empty() && ends[0] == ';';
    const bool kept = pauseMark ? TrailingMark(said) == ends
                                : TrailingMark(said).empty() && said.size() >= ends.size() &&
                                      said.compare(said.size() - ends.size(), ends.size(), ends) == 0;
    if (!kept) report.Add(t.entry, where + " ends with " + Shown(rule->ends));
  }
  if (rules.closingEllipsis == nullptr) return;
  for (const std::string& trail : ClosingTrails(Pieces(said))) {
    if (trail != rules.closingEllipsis) {
      report.Add(t.entry, "closing ellipsis \"" + trail + "\", not \"" + rules.closingEllipsis + "\"");
    }
  }
}

void CheckLongPauses(const std::vector<Text>& texts, const std::map<int, const LogEntry*>& pageStarts,
                     const MarkRules& rules, Report& report) {
  std::map<int, std::set<int>> pagesOfPause;
  for (const Text& t : texts) {
    for (const Piece& piece : Pieces(t.entry->raw.at(0).text)) {
      if (piece.mark) pagesOfPause[piece.steps].insert(t.page);
    }
  }
  auto start = [&](int page) {
    const auto found = pageStarts.find(page);
    return found != pageStarts.end() ? found->second : nullptr;
  };
  for (const PausePages& pause : rules.longPauses) {
    const std::set<int> wanted(pause.pages.begin(), pause.pages.end());
    const std::set<int>& held = pagesOfPause[pause.steps];
    const std::string steps = std::to_string(pause.steps);
    for (const int p : wanted) {
      if (held.count(p) == 0) report.Add(start(p), "page " + std::to_string(p) + " holds no pause of " + steps);
    }
    for (const int p : held) {
      if (wanted.count(p) == 0) {
        report.Add(start(p), "page " + std::to_string(p) + " holds a pause of " + steps + " of its own");
      }
    }
  }
}

void CheckWordless(const std::vector<Text>& texts, const MarkRules& rules, Report& report) {
  std::vector<const Text*> wordless;
  for (const Text& t : texts) {
    if (IsWordless(Pieces(t.entry->raw.at(0).text))) wordless.push_back(&t);
  }
  for (size_t i = 0; i < std::max(wordless.size(), rules.wordlessLines.size()); ++i) {
    const LogEntry* entry = i < wordless.size() ? wordless[i]->entry : nullptr;
    const std::string said = entry != nullptr ? "\"" + entry->raw.at(0).text + "\"" : "nothing";
    const std::string wanted = i < rules.wordlessLines.size() ? "\"" + rules.wordlessLines[i] + "\"" : "nothing";
    if (said != wanted) report.Add(entry, "wordless line " + std::to_string(i + 1) + " " + said + ", not " + wanted);
  }
}

}  // namespace

const MarkRules* MarkRulesOf(const std::string& script) {
  const auto found = Table().find(script);
  return found == Table().end() ? nullptr : &found->second;
}

std::string LeadingMark(const std::string& text) {
  const std::vector<Piece> pieces = Pieces(text);
  return !pieces.empty() && pieces.front().mark ? pieces.front().bytes : "";
}

std::string TrailingMark(const std::string& text) {
  const std::vector<Piece> pieces = Pieces(text);
  return !pieces.empty() && pieces.back().mark ? pieces.back().bytes : "";
}

std::string MarkProblems(const std::vector<LogEntry>& entries, const std::string& script, const MarkRules& rules) {
  Report report(script);
  std::map<int, const LogEntry*> pageStarts;
  const std::vector<Text> texts = NumberedTexts(entries, pageStarts);
  if (rules.breaksOnlyWhenTooLong) CheckBreaks(entries, report);
  for (const Text& t : texts) CheckText(t, rules, report);
  for (const TextMarks& m : rules.texts) {
    const bool found =
        std::any_of(texts.begin(), texts.end(), [&](const Text& t) { return t.page == m.page && t.text == m.text; });
    if (!found) report.Add(nullptr, "page " + std::to_string(m.page) + " has no text " + std::to_string(m.text));
  }
  CheckLongPauses(texts, pageStarts, rules, report);
  if (!rules.wordlessLines.empty()) CheckWordless(texts, rules, report);
  return report.text;
}

}  // namespace script_kit
