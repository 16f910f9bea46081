// The pad script's text: frames and ranges, buttons by their input.ini
// names joined by '+', keys, overlapping lines, comments, and faults named
// with their line.
#include <gtest/gtest.h>

#include <windows.h>

#include "support/replay/pad_script.h"

namespace {

using vorn_test::PadScript;

TEST(PadScript, LinesHoldTheirButtonsAndKeysOnTheirFrames) {
  const PadScript pad = PadScript::Parse(
      "# a comment line\n"
      "3            A            # the confirm button\n"
      "10-12        DOWN+L\n"
      "11           key:F2 UP\n"
      "12-13        key:ESCAPE+key:Z\n"
      "20           -\n",
      "test.pad");
  struct Case {
    uint64_t frame;
    uint32_t buttons;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {0, 0, {}},
      {3, 0x10, {}},
      {4, 0, {}},
      {10, 0x2 | 0x8000, {}},
      {11, 0x2 | 0x8000 | 0x1, {VK_F2}},
      {12, 0x2 | 0x8000, {VK_ESCAPE, 'Z'}},
      {13, 0, {VK_ESCAPE, 'Z'}},
      {20, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pad.ButtonsAt(c.frame), c.buttons) << "frame " << c.frame;
    EXPECT_EQ(pad.KeysAt(c.frame), c.keys) << "frame " << c.frame;
  }
  EXPECT_EQ(pad.Length(), 21u);
}

TEST(PadScript, AFaultNamesItsLine) {
  const std::pair<const char*, const char*> faults[] = {
      {"1 A\nx2 B\n", "test.pad:2: not a frame number: 'x2'"},
      {"5-3 A\n", "test.pad:1: the range ends before it starts: 5-3"},
      {"1 A\n\n4 M\n", "test.pad:3: unknown button 'M'"},
      {"1 key:F13\n", "test.pad:1: unknown key 'F13'"},
      {"7\n", "test.pad:1: nothing held is named (write - for nothing)"},
  };
  for (const auto& [text, message] : faults) {
    try {
      PadScript::Parse(text, "test.pad");
      ADD_FAILURE() << "no fault for " << text;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

}  // namespace
