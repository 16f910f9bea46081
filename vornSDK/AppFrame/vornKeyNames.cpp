/*
 * Translates between the input names of the configuration and the numeric codes that bindings use.
 * One fixed list and a numbered run of pad buttons feed a map for each direction, built at the
 * first lookup and kept from then on. A third map holds the pad inputs alone. Lookups do not
 * insert, so an unknown name or code leaves the maps as they were.
 */
#include "AppFrame/vornKeyNames.h"

#include <cstdio>
#include <map>

#include "VTL/smart_ptr.h"

namespace vornSDK::AppFrame {
namespace {

using NameTable = std::map<std::string, int>;
using CodeTable = std::map<int, std::string>;

// Names and codes must both stay unique: the maps are filled by assignment, and a repeated one
// would replace the earlier entry in one direction. That is why code 226 has the full-width
// backslash, while the plain one belongs to 220. The punctuation follows the Japanese keyboard
// layout.
constexpr struct {
  const char* name;
  int code;
} kFixed[] = {
    {"BACKSPACE", 8}, {"ENTER", 13}, {"SHIFT", 16}, {"CTRL", 17}, {"ALT", 18}, {"SPACE", 32},
    {"LEFT", 37}, {"UP", 38}, {"RIGHT", 39}, {"DOWN", 40},
    {"0", 48}, {"1", 49}, {"2", 50}, {"3", 51}, {"4", 52}, {"5", 53}, {"6", 54}, {"7", 55}, {"8", 56}, {"9", 57},
    {"A", 65}, {"B", 66}, {"C", 67}, {"D", 68}, {"E", 69}, {"F", 70}, {"G", 71}, {"H", 72}, {"I", 73},
    {"J", 74}, {"K", 75}, {"L", 76}, {"M", 77}, {"N", 78}, {"O", 79}, {"P", 80}, {"Q", 81}, {"R", 82},
    {"S", 83}, {"T", 84}, {"U", 85}, {"V", 86}, {"W", 87}, {"X", 88}, {"Y", 89}, {"Z", 90},
    {"NUMPAD0", 96}, {"NUMPAD1", 97}, {"NUMPAD2", 98}, {"NUMPAD3", 99}, {"NUMPAD4", 100},
    {"NUMPAD5", 101}, {"NUMPAD6", 102}, {"NUMPAD7", 103}, {"NUMPAD8", 104}, {"NUMPAD9", 105},
    {"NUMPAD*", 106}, {"NUMPAD+", 107}, {"NUMPAD-", 109}, {"NUMPAD.", 110}, {"NUMPAD/", 111},
    {":", 186}, {";", 187}, {",", 188}, {"-", 189}, {".", 190}, {"/", 191}, {"@", 192},
    {"[", 219}, {"\\", 220}, {"]", 221}, {"^", 222}, {"＼", 226},
    {"PAD_UP", 10000}, {"PAD_DOWN", 10001}, {"PAD_LEFT", 10002}, {"PAD_RIGHT", 10003},
};
// Has to be changed together with the list.
static_assert(sizeof kFixed / sizeof kFixed[0] == 77, "77 fixed names");

std::string ButtonName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "PAD_BUTTON%d", number);
  return name;
}

// The returned reference stays good for later calls, because the table is not replaced once built.
const NameTable& Names() {
  static VTL::smart_ptr<NameTable> table;
  if (!table) {
    table = VTL::smart_ptr<NameTable>(new NameTable);
    for (const auto& entry : kFixed) (*table)[entry.name] = entry.code;
    // Names count from 1 and codes from 0: PAD_BUTTON3 becomes 10004 + 3 - 1 = 10006. Codes uses
    // the same formula, which keeps both directions in step.
    for (int n = 1; n <= 32; ++n) (*table)[ButtonName(n)] = InputPadButton + n - 1;
  }
  return *table;
}

const CodeTable& Codes() {
  static VTL::smart_ptr<CodeTable> table;
  if (!table) {
    table = VTL::smart_ptr<CodeTable>(new CodeTable);
    for (const auto& entry : kFixed) (*table)[entry.code] = entry.name;
    for (int n = 1; n <= 32; ++n) (*table)[InputPadButton + n - 1] = ButtonName(n);
  }
  return *table;
}

// Leaves out the keyboard, so that code 65 is "A" for GetKeyName but "NON" for GetPadButtonName.
const CodeTable& PadCodes() {
  static VTL::smart_ptr<CodeTable> table;
  if (!table) {
    table = VTL::smart_ptr<CodeTable>(new CodeTable);
    (*table)[InputPadUp] = "PAD_UP";
    (*table)[InputPadDown] = "PAD_DOWN";
    (*table)[InputPadLeft] = "PAD_LEFT";
    (*table)[InputPadRight] = "PAD_RIGHT";
    for (unsigned long n = 1; n <= 32; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "PAD_BUTTON%lu", n);
      (*table)[InputPadButton + static_cast<int>(n) - 1] = name;
    }
  }
  return *table;
}

}  // namespace

int GetKeyCode(const std::string& name) {
  const auto& names = Names();
  auto it = names.find(name);
  return it == names.end() ? InputNone : it->second;
}

std::string GetKeyName(int code) {
  const auto& codes = Codes();
  auto it = codes.find(code);
  return it == codes.end() ? "NON" : it->second;
}

std::string GetPadButtonName(int code) {
  const auto& codes = PadCodes();
  auto it = codes.find(code);
  return it == codes.end() ? "NON" : it->second;
}

// These name the logical buttons and not keyboard keys: "A" here is button 4, whatever key is
// assigned to it. A number out of range gives an empty string.
std::string GetButtonKeyName(int button) {
  static const char* const keys[16] = {"UP", "DOWN", "LEFT", "RIGHT", "A", "B", "C", "D",
                                       "E",  "F",    "G",    "H",     "I", "J", "K", "L"};
  return button >= 0 && button < 16 ? keys[button] : std::string();
}

}  // namespace vornSDK::AppFrame
