/*
 * Parses a pad script into ranges of held buttons and keys plus one-frame hit point settings, then
 * answers what applies on a given frame. Parse does the checking and stops at the first fault, so
 * the per-frame queries work on lists that need no further tests. Those queries scan the lists and
 * change nothing, so frames may be asked for in any order. The static word writers and name
 * lookups are the other half of the same format: what SeedLine and HitPointsWord write, Parse
 * reads.
 */
#include "support/replay/pad_script.h"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vorn_test {

namespace {

// The index is the button's bit: "UP" is bit 0, "A" bit 4, "L" bit 15. Route::PadText keeps its
// own copy of this table, and the two must agree for a written route to read back.
constexpr const char* ButtonNames[] = {"UP", "DOWN", "LEFT", "RIGHT", "A", "B", "C", "D",
                                       "E",  "F",    "G",    "H",     "I", "J", "K", "L"};

// Callers rely on this not returning: they use the checked value straight after the test.
[[noreturn]] void Fault(const std::string& source, int line, const std::string& what) {
  throw std::runtime_error(source + ":" + std::to_string(line) + ": " + what);
}

// The digits are checked first because std::stoull by itself would accept a sign, leading blanks
// or trailing text such as "12x".
uint64_t ReadFrame(const std::string& text, const std::string& source, int line) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    Fault(source, line, "not a frame number: '" + text + "'");
  }
  return std::stoull(text);
}

// Nine digits at most, so 999999999 is the largest number passed; it fits an int, and the
// std::stoi and std::stoul that follow cannot overflow.
bool AllDigits(const std::string& text) {
  return !text.empty() && text.size() <= 9 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "hp:POINT=tenth" or "hp:POINT=N".
PadScript::HitPoints ReadHitPoints(const std::string& word, const std::string& source, int line) {
  // In "hp:101=tenth" the '=' is at 6, so the point is the 3 characters after "hp:". Without an
  // '=' the value stays empty, which the check below refuses.
  const size_t equals = word.find('=');
  const std::string point = word.substr(3, equals == std::string::npos ? std::string::npos : equals - 3);
  const std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
  if (!AllDigits(point) || (value != "tenth" && !AllDigits(value))) {
    Fault(source, line, "not a hit point setting (hp:POINT=tenth or hp:POINT=N): '" + word + "'");
  }
  PadScript::HitPoints setting;
  setting.point = static_cast<uint32_t>(std::stoul(point));
  setting.tenth = value == "tenth";
  setting.value = setting.tenth ? 0 : std::stoi(value);
  // Kept because whether the enemy exists and is watched can only be told when the frame is
  // played, long after parsing.
  setting.where = source + ":" + std::to_string(line);
  return setting;
}

}  // namespace

std::string PadScript::SeedLine(uint32_t seed) { return "seed         " + std::to_string(seed); }

// The value is ignored for a tenth. A negative one would give a word that ReadHitPoints refuses,
// since it takes digits only.
std::string PadScript::HitPointsWord(uint32_t point, bool tenth, int32_t value) {
  return "hp:" + std::to_string(point) + "=" + (tenth ? std::string("tenth") : std::to_string(value));
}

int PadScript::ButtonBit(const std::string& name) {
  for (int i = 0; i < 16; ++i) {
    if (name == ButtonNames[i]) return i;
  }
  return -1;
}

int PadScript::KeyCode(const std::string& name) {
  // The virtual key codes of letters and digits equal their upper case ASCII codes. Lower case is
  // refused, as those codes belong to other keys: 'p' is 0x70, which is VK_F1.
  if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) return name[0];
  if (name == "ESCAPE") return VK_ESCAPE;
  if (name == "ENTER") return VK_RETURN;
  if (name == "SPACE") return VK_SPACE;
  if (name == "TAB") return VK_TAB;
  if (name.size() >= 2 && name[0] == 'F' && name.size() <= 3 &&
      std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // At most two digits get here, so "F12" gives VK_F1 + 11, while "F0" and "F13" fall through to
    // 0.
    const int number = std::stoi(name.substr(1));
    if (number >= 1 && number <= 12) return VK_F1 + number - 1;
  }
  return 0;
}

PadScript PadScript::Parse(const std::string& text, const std::string& source) {
  PadScript script;
  std::istringstream lines(text);
  std::string line;
  // Blank and comment lines are counted too, so that a fault names the line an editor shows.
  for (int number = 1; std::getline(lines, line); ++number) {
    if (const size_t comment = line.find('#'); comment != std::string::npos) line.erase(comment);
    std::istringstream words(line);
    std::string frames;
    if (!(words >> frames)) continue;
    if (frames == "seed") {
      std::string value, more;
      if (!(words >> value) || !AllDigits(value) || (words >> more)) Fault(source, number, "not a seed line (seed N)");
      if (script.seeded) Fault(source, number, "a second seed line");
      script.seeded = true;
      script.seed = static_cast<uint32_t>(std::stoul(value));
      continue;
    }
    Range range;
    const size_t dash = frames.find('-');
    // "500-899" splits into 500 and 899. A lone "-" or "1-2-3" leaves a part that is empty or
    // holds a dash, and ReadFrame refuses it.
    range.from = ReadFrame(frames.substr(0, dash), source, number);
    range.to = dash == std::string::npos ? range.from : ReadFrame(frames.substr(dash + 1), source, number);
    if (range.to < range.from) Fault(source, number, "the range ends before it starts: " + frames);
    std::string held;
    bool any = false;
    while (words >> held) {
      any = true;
      // Holds nothing but counts as named, so the line still adds a range and can lengthen the
      // script.
      if (held == "-") continue;
      if (held.rfind("hp:", 0) == 0) {
        if (range.to != range.from) Fault(source, number, "a hit point setting names one frame: " + frames);
        PadScript::HitPoints setting = ReadHitPoints(held, source, number);
        setting.frame = range.from;
        script.hitPoints.push_back(std::move(setting));
        continue;
      }
      std::istringstream parts(held);
      // "DOWN+A" sets bits 1 and 4, the word 18. Keys and buttons may be mixed in one word or
      // spread over several on the line.
      for (std::string part; std::getline(parts, part, '+');) {
        if (part.rfind("key:", 0) == 0) {
          const int key = KeyCode(part.substr(4));
          if (key == 0) Fault(source, number, "unknown key '" + part.substr(4) + "'");
          range.keys.push_back(key);
        } else if (const int bit = ButtonBit(part); bit >= 0) {
          range.buttons |= 1u << bit;
        } else {
          Fault(source, number, "unknown button '" + part + "'");
        }
      }
    }
    if (!any) Fault(source, number, "nothing held is named (write - for nothing)");
    // Lines may come in any order, hence the maximum; "500-899" makes the length at least 900. A
    // line with only a hit point setting counts as well.
    script.length = std::max(script.length, range.to + 1);
    script.ranges.push_back(std::move(range));
  }
  return script;
}

PadScript PadScript::Load(const std::filesystem::path& file) {
  // Binary mode leaves a carriage return at the end of a line; it does no harm, as reading by
  // words skips it as white space.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("no pad script at " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.filename().string());
}

uint32_t PadScript::ButtonsAt(uint64_t frame) const {
  uint32_t word = 0;
  for (const Range& range : ranges) {
    if (frame >= range.from && frame <= range.to) word |= range.buttons;
  }
  return word;
}

std::vector<PadScript::HitPoints> PadScript::HitPointsAt(uint64_t frame) const {
  std::vector<HitPoints> settings;
  for (const HitPoints& setting : hitPoints) {
    if (setting.frame == frame) settings.push_back(setting);
  }
  return settings;
}

std::vector<int> PadScript::KeysAt(uint64_t frame) const {
  std::vector<int> keys;
  for (const Range& range : ranges) {
    if (frame >= range.from && frame <= range.to) keys.insert(keys.end(), range.keys.begin(), range.keys.end());
  }
  // Replay::RunTo searches this list by halves, so it must be ascending, and a key named by two
  // overlapping lines must appear once.
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

}  // namespace vorn_test
