/*
 * Turns a transcript of idioms into a list of expected command forms and compares it with what was
 * logged. Expand cuts the text into lines, takes written-out forms through ExpandForm, and
 * otherwise looks up the leading words in the chosen vocabulary's table, whose entry appends its
 * forms to one output list. Matches walks that list and the log side by side, with FormMatches
 * deciding each pair. Each table holds the common idioms plus those of one vocabulary, so
 * "gesture" can expand differently in each. A bad transcript raises an exception, while a
 * differing log comes back as a failed assertion.
 */
#include "support/script/transcript.h"

#include <cctype>
#include <functional>
#include <map>
#include <stdexcept>

namespace script_kit {

namespace {

using Args = std::vector<std::string>;
using Forms = std::vector<std::string>;

std::string Trim(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// Splits at the separator outside double quotes.
std::vector<std::string> SplitOutsideQuotes(const std::string& text, const std::string& separators) {
  std::vector<std::string> parts;
  std::string current;
  bool quoted = false;
  for (const char c : text) {
    // The quote toggles the state and is also kept in the part. Later steps rely on that: a quoted
    // text is recognised by its leading quote, and it can never equal a bare option word.
    if (c == '"') quoted = !quoted;
    if (!quoted && separators.find(c) != std::string::npos) {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  // The last part is added even when it is empty, so "a,,b" gives three parts and an empty text
  // gives one. FormMatches needs this to compare argument counts by position.
  parts.push_back(current);
  return parts;
}

// Words, numbers, quoted texts, #n, ~ and *; parentheses and commas only separate.
Args Tokens(const std::string& line) {
  Args tokens;
  // Empty parts from runs of separators are dropped here, but an empty quoted text survives
  // because its two quotes are still in the part.
  for (const std::string& part : SplitOutsideQuotes(line, " \t,()")) {
    if (!part.empty()) tokens.push_back(part);
  }
  return tokens;
}

// Joins without spaces, for example TWaitCommand(4,30), because forms are compared as text.
std::string Form(const std::string& name, const Args& args) {
  std::string form = name + "(";
  for (size_t i = 0; i < args.size(); ++i) form += (i > 0 ? "," : "") + args[i];
  return form + ")";
}

// The index counts the tokens after the idiom's name, filler words included. The idiom parameter
// is the whole transcript line, so the exception shows where the argument is missing.
std::string Arg(const Args& args, size_t index, const std::string& idiom) {
  if (index >= args.size()) throw std::invalid_argument("transcript: \"" + idiom + "\" lacks an argument");
  return args[index];
}

// Compares whole tokens, so an option may stand anywhere among the arguments, and a speaker
// written as "turn" in quotes does not switch on the option turn.
bool HasWord(const Args& args, const std::string& word) {
  for (const std::string& arg : args) {
    if (arg == word) return true;
  }
  return false;
}

std::string Fade(int kind, int in) { return Form("TMessageWindowFadeCommand", {std::to_string(kind), std::to_string(in)}); }
std::string Wait(int channel, const std::string& frames) {
  return Form("TWaitCommand", {std::to_string(channel), frames});
}
const std::string BarrierForm = "TWaitCommand(3,0)";
const std::string WaitButtonForm = "TWaitButtonCommand()";
const std::string ClearForm = "TClearMessageCommand()";
// The wildcard covers the text only. The flag 1 still has to match, so a run-on line, which has
// flag 0, does not pass as one of these.
const std::string AnyLine = "TMessageCommand(~,1)";

// Appends one any-text line per count, so "3" gives three forms and "0" none. A count that does
// not start with a number makes std::stoi throw as well.
void Lines(Forms& out, const std::string& count, const std::string& idiom) {
  const int n = std::stoi(count);
  if (n < 0 || n > 4) throw std::invalid_argument("transcript: \"" + idiom + "\": 0 to 4 lines");
  for (int i = 0; i < n; ++i) out.push_back(AnyLine);
}

using Idiom = std::function<void(const Args&, Forms&, const std::string&)>;
using IdiomTable = std::map<std::string, Idiom>;

void Common(IdiomTable& t) {
  t["barrier"] = [](const Args&, Forms& o, const std::string&) { o.push_back(BarrierForm); };
  t["pause"] = t["hold"] = [](const Args& a, Forms& o, const std::string& i) { o.push_back(Wait(4, Arg(a, 0, i))); };
  t["window wait"] = [](const Args& a, Forms& o, const std::string& i) { o.push_back(Wait(2, Arg(a, 0, i))); };
  t["wait for"] = t["wait-for"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(Form("TWaitForCommand", {Arg(a, 0, i), Arg(a, 1, i)}));
  };
  // In "object 7 waits 30" the filler word "waits" is argument 1, so the frames are read from
  // index 2 and the result is TWaitCommand(7,30).
  t["object"] = [](const Args& a, Forms& o, const std::string& i) {  // object N waits M
    o.push_back(Form("TWaitCommand", {Arg(a, 0, i), Arg(a, 2, i)}));
  };
  t["speaker"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(Form("TSpeakerNameCommand", {Arg(a, 0, i)}));
  };
  t["line"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(Form("TMessageCommand", {Arg(a, 0, i), "1"}));
  };
  t["run-on"] = t["continued line"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(Form("TMessageCommand", {Arg(a, 0, i), "0"}));
  };
  t["window in"] = t["window open"] = [](const Args&, Forms& o, const std::string&) { o.push_back(Fade(0, 1)); };
  t["window out"] = t["window close"] = [](const Args&, Forms& o, const std::string&) { o.push_back(Fade(0, 0)); };
  t["plate in"] = [](const Args&, Forms& o, const std::string&) { o.push_back(Fade(2, 1)); };
  t["plate out"] = [](const Args&, Forms& o, const std::string&) { o.push_back(Fade(2, 0)); };
  t["window only in"] = [](const Args&, Forms& o, const std::string&) { o.push_back(Fade(1, 1)); };
  t["page end"] = [](const Args&, Forms& o, const std::string&) {
    o.push_back(WaitButtonForm);
    o.push_back(ClearForm);
  };
  t["wait button"] = [](const Args&, Forms& o, const std::string&) { o.push_back(WaitButtonForm); };
  t["clear"] = [](const Args&, Forms& o, const std::string&) { o.push_back(ClearForm); };
  t["plate change"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(Fade(2, 0));
    o.push_back(Wait(2, "20"));
    o.push_back(Form("TSpeakerNameCommand", {Arg(a, 0, i)}));
    o.push_back(Fade(0, 1));
  };
  t["set motion"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(Form("TSetMotionCommand", {Arg(a, 0, i), Arg(a, 1, i), Arg(a, 2, i)}));
  };
  // Count and loop are optional: "motion 5 12" gives TPlayMotionCommand(5,12,1,0). To set the
  // loop, the count before it must be written too.
  t["motion"] = [](const Args& a, Forms& o, const std::string& i) {
    const std::string count = a.size() > 2 ? a[2] : "1";
    const std::string loop = a.size() > 3 ? a[3] : "0";
    o.push_back(Form("TPlayMotionCommand", {Arg(a, 0, i), Arg(a, 1, i), count, loop}));
  };
  t["wait motion"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(Form("TWaitMotionCommand", {Arg(a, 0, i)}));
  };
  // Both spellings end at index 3. "turn 0 to point 9" has the tokens 0, to, point, 9 and gives
  // two arguments, while "turn 0 1 2 3" gives all four.
  t["turn"] = [](const Args& a, Forms& o, const std::string& i) {  // turn N to point P | turn N x y z
    if (HasWord(a, "point")) {
      o.push_back(Form("TTurnToPointCommand", {Arg(a, 0, i), Arg(a, 3, i)}));
    } else {
      o.push_back(Form("TTurnToPointCommand", {Arg(a, 0, i), Arg(a, 1, i), Arg(a, 2, i), Arg(a, 3, i)}));
    }
  };
  t["walk"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(Form("TMoveToPointCommand", {Arg(a, 0, i), Arg(a, 1, i), "3", "4"}));
  };
  t["show"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(Form("TShowEventObjectCommand", {Arg(a, 0, i), "1"}));
  };
  t["hide"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(Form("TShowEventObjectCommand", {Arg(a, 0, i), "0"}));
  };
  t["actor in"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(Form("TActorSlideCommand", {Arg(a, 0, i), "1"}));
  };
  t["actor out"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(Form("TActorSlideCommand", {Arg(a, 0, i), "0"}));
  };
  t["to idle"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(Form("TActorSetMotionCommand", {Arg(a, 0, i), "0", "1"}));
  };
  t["fade out"] = [](const Args&, Forms& o, const std::string&) { o.push_back("TScreenFadeCommand(0,1,0.05,1)"); };
  t["fade in"] = [](const Args&, Forms& o, const std::string&) { o.push_back("TScreenFadeCommand(1,0,0.05,0)"); };
  t["slow fade out"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(Form("TScreenFadeCommand", {"0", "1", Arg(a, 0, i), "1"}));
  };
  t["slow fade in"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(Form("TScreenFadeCommand", {"1", "0", Arg(a, 0, i), "0"}));
  };
  t["fade colour"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(Form("TScreenColorCommand", {Arg(a, 0, i)}));
  };
  t["panel in"] = [](const Args&, Forms& o, const std::string&) { o.push_back("TStatusPanelSlideCommand(1)"); };
  t["panel out"] = [](const Args&, Forms& o, const std::string&) { o.push_back("TStatusPanelSlideCommand(0)"); };
  t["stop field"] = [](const Args&, Forms& o, const std::string&) { o.push_back("TSetPauseCommand(1)"); };
  t["release field"] = [](const Args&, Forms& o, const std::string&) { o.push_back("TSetPauseCommand(0)"); };
  t["music out"] = [](const Args&, Forms& o, const std::string&) { o.push_back("TFadeOutMusicCommand(\"\")"); };
  t["sound"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(Form("TPlaySoundCommand", {Arg(a, 0, i)}));
  };
  t["ambient sound"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(Form("TPlaySoundFileCommand", {Arg(a, 0, i)}));
  };
  t["smash"] = [](const Args&, Forms& o, const std::string&) { o.push_back("TScreenSmashCommand()"); };
  t["camera on"] = [](const Args&, Forms& o, const std::string&) { o.push_back("TEventCameraOnCommand()"); };
  t["camera off"] = [](const Args&, Forms& o, const std::string&) { o.push_back("TEventCameraOffCommand()"); };
  // One idiom stands for two logged commands, and the second takes its arguments in another order
  // than they are written: scene change "M" 2 1 gives TChangeSceneCommand(1,"M",2).
  t["scene change"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back("TChangeSceneCommand(3,\"\",0)");
    o.push_back(Form("TChangeSceneCommand", {Arg(a, 2, i), Arg(a, 0, i), Arg(a, 1, i)}));
  };
  // All three options must be written, an unused one as "", or Arg throws. The wait that follows
  // accepts any serial, so a transcript need not know the number the choice was given.
  t["choice"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(Form("TChoiceCommand", {Arg(a, 0, i), Arg(a, 1, i), Arg(a, 2, i), Arg(a, 3, i)}));
    o.push_back("TWaitForCommand(4,#*)");
  };
  t["yes/no"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(Form("TChoiceCommand", {Arg(a, 0, i), "\"はい\"", "\"いいえ\"", "\"\""}));
    o.push_back("TWaitForCommand(4,#*)");
  };
}

void Story(IdiomTable& t) {
  t["gesture"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(Form("TActorMotionCommand", {Arg(a, 0, i), Arg(a, 1, i), "1", "0"}));
  };
  t["page break"] = [](const Args&, Forms& o, const std::string&) {
    o.push_back(WaitButtonForm);
    o.push_back(ClearForm);
    o.push_back(Fade(2, 0));
    o.push_back(Wait(2, "20"));
  };
  // The lambda captures a copy of the table as it is at this moment. "page end" from Common and
  // "page break" just above must therefore already be in it; an idiom added later would not be
  // found, and at() would throw.
  t["page"] = [t](const Args& a, Forms& o, const std::string& i) {
    o.push_back(Form("TSpeakerNameCommand", {Arg(a, 0, i)}));
    o.push_back(Fade(0, 1));
    o.push_back(BarrierForm);
    Lines(o, Arg(a, 1, i), i);
    t.at(HasWord(a, "break") ? "page break" : "page end")({}, o, i);
  };
}

void Frame(IdiomTable& t) {
  // Here the motion form ends in 1 and is followed at once by the return to motion 0, whereas
  // "pose" ends in 0 and leaves that return to "unpose".
  t["gesture"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(BarrierForm);
    o.push_back(Form("TActorMotionCommand", {Arg(a, 0, i), Arg(a, 1, i), Arg(a, 2, i), "1"}));
    o.push_back(Form("TActorSetMotionCommand", {Arg(a, 0, i), "0", "1"}));
  };
  t["pose"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(BarrierForm);
    o.push_back(Form("TActorMotionCommand", {Arg(a, 0, i), Arg(a, 1, i), "1", "0"}));
    o.push_back(BarrierForm);
  };
  t["unpose"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(BarrierForm);
    o.push_back(Form("TActorMotionCommand", {Arg(a, 0, i), Arg(a, 1, i), "1", "0"}));
    o.push_back(Form("TActorSetMotionCommand", {Arg(a, 0, i), "0", "1"}));
    o.push_back(BarrierForm);
  };
  t["page"] = [](const Args& a, Forms& o, const std::string& i) {
    Lines(o, Arg(a, 0, i), i);
    o.push_back(WaitButtonForm);
    o.push_back(ClearForm);
  };
  // Unlike "page", this adds no clear. The clear that begins "epilogue" supplies it when the two
  // are used one after the other.
  t["last page"] = [](const Args& a, Forms& o, const std::string& i) {
    Lines(o, Arg(a, 0, i), i);
    o.push_back(WaitButtonForm);
  };
  t["opening"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(Form("TSpeakerNameCommand", {Arg(a, 0, i)}));
    o.push_back(Fade(0, 1));
    o.push_back(BarrierForm);
  };
  t["prologue"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back("TSetMotionCommand(0,0,1)");
    o.push_back(BarrierForm);
    // Three wildcards stand for the coordinates. A turn to a numbered point logs only two
    // arguments, so it fails the count check in FormMatches.
    o.push_back("TTurnToPointCommand(0,*,*,*)");
    o.push_back(Form("TActorSlideCommand", {Arg(a, 0, i), "1"}));
    o.push_back(Form("TActorSlideCommand", {Arg(a, 1, i), "1"}));
  };
  t["epilogue"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(ClearForm);
    o.push_back(BarrierForm);
    o.push_back(Form("TActorSlideCommand", {Arg(a, 0, i), "0"}));
    o.push_back(Form("TActorSlideCommand", {Arg(a, 1, i), "0"}));
    o.push_back(BarrierForm);
    o.push_back(Fade(0, 0));
  };
}

void Talk(IdiomTable& t) {
  t["gesture"] = [](const Args& a, Forms& o, const std::string& i) {
    o.push_back(BarrierForm);
    o.push_back(Form("TActorMotionCommand", {"T", Arg(a, 0, i), "1", "0"}));
    // "gesture 11 and back" finds the word "back" and adds the return to motion 0 before the
    // closing barrier; "and" has no effect. The actor is fixed as T, so the log must use that
    // name.
    if (HasWord(a, "back")) o.push_back("TActorSetMotionCommand(T,0,1)");
    o.push_back(BarrierForm);
  };
  t["page"] = [](const Args& a, Forms& o, const std::string& i) {
    Lines(o, Arg(a, 0, i), i);
    o.push_back(WaitButtonForm);
    o.push_back(ClearForm);
  };
  // The option words may be written in any order, but the forms always come out in the order
  // below. The speaker's number and name are read by position and must come first.
  t["talk opening"] = [](const Args& a, Forms& o, const std::string& i) {
    const std::string speaker = Arg(a, 0, i);
    o.push_back("TSetMotionCommand(0,0,1)");
    if (HasWord(a, "stance")) {
      o.push_back("TActorSetMotionCommand(H,0,1)");
      o.push_back("TActorSetMotionCommand(T,0,1)");
    }
    if (HasWord(a, "turn")) o.push_back("TTurnToPointCommand(0,*,*,*)");
    // Each "motion" takes the token after it, so "motion 12" for speaker 50005 gives
    // TPlayMotionCommand(50005,12,1,0). The bound k + 1 keeps that look ahead inside the list.
    for (size_t k = 0; k + 1 < a.size(); ++k) {
      if (a[k] == "motion") o.push_back(Form("TPlayMotionCommand", {speaker, a[k + 1], "1", "0"}));
    }
    o.push_back(BarrierForm);
    o.push_back("TActorSlideCommand(H,1)");
    o.push_back("TActorSlideCommand(T,1)");
    o.push_back(Form("TSpeakerNameCommand", {Arg(a, 1, i)}));
    o.push_back(Fade(0, 1));
    // A barrier is the default ending, so writing "barrier" only makes the transcript clearer;
    // "wait-for" replaces it.
    o.push_back(HasWord(a, "wait-for") ? "TWaitForCommand(2,#*)" : BarrierForm);
  };
  t["talk closing"] = [](const Args& a, Forms& o, const std::string&) {
    o.push_back(BarrierForm);
    o.push_back("TActorSlideCommand(H,0)");
    o.push_back("TActorSlideCommand(T,0)");
    o.push_back(BarrierForm);
    // The word picks the first argument of the closing fade: 2 for "plate", 1 for "window" and 0
    // for neither. "only" is not looked at.
    if (HasWord(a, "plate")) {
      o.push_back(Fade(2, 0));
    } else if (HasWord(a, "window")) {
      o.push_back(Fade(1, 0));
    } else {
      o.push_back(Fade(0, 0));
    }
    if (HasWord(a, "barrier")) o.push_back(BarrierForm);
  };
}

const IdiomTable& TableOf(Vocabulary vocabulary) {
  // Built on the first call and shared, unchanged, by later ones. Common has to fill every table
  // before the vocabularies add theirs, because Story's "page" copies the table with "page end" in
  // it.
  static const std::map<Vocabulary, IdiomTable> tables = [] {
    std::map<Vocabulary, IdiomTable> made;
    for (const Vocabulary v : {Vocabulary::Story, Vocabulary::Frame, Vocabulary::Talk}) Common(made[v]);
    Story(made[Vocabulary::Story]);
    Frame(made[Vocabulary::Frame]);
    Talk(made[Vocabulary::Talk]);
    return made;
  }();
  return tables.at(vocabulary);
}

// Decides where an idiom's name can end: digits, quotes, "~", "*", "#" and capitals stop the run.
// The hyphen and slash are allowed for names such as "run-on" and "yes/no".
bool IsWord(const std::string& token) {
  if (token.empty()) return false;
  for (const char c : token) {
    if (!std::islower(static_cast<unsigned char>(c)) && c != '-' && c != '/') return false;
  }
  return true;
}

// A log form written out, or one of the short forms.
bool ExpandForm(const std::string& line, Forms& out) {
  // The capital first letter and closing parenthesis tell a log form from an idiom. On false
  // nothing has been appended, so the caller can go on to the idiom lookup with the same list.
  const size_t open = line.find('(');
  if (open == std::string::npos || line.back() != ')' || !std::isupper(static_cast<unsigned char>(line[0]))) {
    return false;
  }
  const std::string name = line.substr(0, open);
  const std::string args = line.substr(open);
  static const std::map<std::string, std::string> shortForms = {
      {"M", "TActorMotionCommand"}, {"S", "TActorSetMotionCommand"}, {"F", "TMessageWindowFadeCommand"}};
  const auto found = shortForms.find(name);
  std::string inner = args.substr(1, args.size() - 2);
  std::string packed;
  // Spaces around the arguments are trimmed so that the result is spelled like a logged form:
  // "M(T, 11, 1, 0)" becomes TActorMotionCommand(T,11,1,0). Commas inside quoted texts do not
  // split.
  for (const std::string& part : SplitOutsideQuotes(inner, ",")) packed += (packed.empty() ? "" : ",") + Trim(part);
  out.push_back((found != shortForms.end() ? found->second : name) + "(" + packed + ")");
  return true;
}

}  // namespace

std::vector<std::string> Expand(Vocabulary vocabulary, const std::string& transcript) {
  const IdiomTable& table = TableOf(vocabulary);
  Forms forms;
  for (std::string raw : SplitOutsideQuotes(transcript, "\n;")) {
    const size_t comment = raw.find("//");
    if (comment != std::string::npos) raw = raw.substr(0, comment);
    const std::string line = Trim(raw);
    // ExpandForm has already appended its form when it returns true, so such a line is finished
    // here.
    if (line.empty() || ExpandForm(line, forms)) continue;
    const Args tokens = Tokens(line);
    // The longest run of leading words that names an idiom.
    size_t words = 0;
    while (words < tokens.size() && IsWord(tokens[words])) ++words;
    bool done = false;
    // Tries the longest name first, as "page end" would otherwise be taken for "page" with the
    // argument "end". In "talk closing plate only" the four-word and three-word names are unknown,
    // so "talk closing" is found and the remaining words become its arguments.
    for (size_t count = words; count > 0 && !done; --count) {
      std::string name;
      for (size_t k = 0; k < count; ++k) name += (k > 0 ? " " : "") + tokens[k];
      const auto idiom = table.find(name);
      if (idiom == table.end()) continue;
      idiom->second(Args(tokens.begin() + static_cast<long>(count), tokens.end()), forms, line);
      done = true;
    }
    // A misspelt idiom stops the expansion instead of being skipped, so it cannot quietly shorten
    // the expected list.
    if (!done) throw std::invalid_argument("transcript: no idiom \"" + line + "\"");
  }
  return forms;
}

// Wildcards count only on the expected side. The class names must be equal and the argument counts
// the same before single arguments are compared.
bool FormMatches(const std::string& actual, const std::string& expected) {
  if (actual == expected) return true;
  const size_t a = actual.find('('), e = expected.find('(');
  if (a == std::string::npos || e == std::string::npos || actual.substr(0, a) != expected.substr(0, e)) return false;
  // Takes what lies between the first parenthesis and the last character, which is why the length
  // is reduced by the two parentheses.
  const auto actualArgs = SplitOutsideQuotes(actual.substr(a + 1, actual.size() - a - 2), ",");
  const auto expectedArgs = SplitOutsideQuotes(expected.substr(e + 1, expected.size() - e - 2), ",");
  if (actualArgs.size() != expectedArgs.size()) return false;
  for (size_t i = 0; i < actualArgs.size(); ++i) {
    const std::string& have = actualArgs[i];
    const std::string& want = expectedArgs[i];
    if (have == want || want == "*") continue;
    // "~" asks for a quoted text and "#*" for a serial, so a number in either place is still a
    // difference; only "*" takes anything.
    if (want == "~" && !have.empty() && have.front() == '"') continue;
    if (want == "#*" && !have.empty() && have.front() == '#') continue;
    return false;
  }
  return true;
}

testing::AssertionResult Matches(const std::vector<LogEntry>& entries, Vocabulary vocabulary,
                                 const std::string& transcript) {
  const Forms expected = Expand(vocabulary, transcript);
  size_t first = 0;
  while (first < entries.size() && first < expected.size() && FormMatches(entries[first].Form(), expected[first])) {
    ++first;
  }
  // Both lists must be used up. If three forms match but the log holds five entries, the result is
  // a failure at entry 3, counted from 0, with "(nothing more)" as the expected side.
  if (first == entries.size() && first == expected.size()) return testing::AssertionSuccess();
  std::string message = "the log differs at entry " + std::to_string(first) + ":\n";
  message += "  logged:   " + (first < entries.size() ? entries[first].Line() : std::string("(nothing more)")) + "\n";
  message += "  expected: " + (first < expected.size() ? expected[first] : std::string("(nothing more)")) + "\n";
  message += "the log:\n" + FilingLog::Text(entries) + "expected:\n";
  for (const std::string& form : expected) message += "  " + form + "\n";
  return testing::AssertionFailure() << message;
}

}  // namespace script_kit
