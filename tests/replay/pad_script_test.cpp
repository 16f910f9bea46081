// The pad script's text: frames and ranges, buttons by their input.ini
// names joined by '+', keys, hit point settings, the seed, overlapping
// lines, comments, and faults named with their line.
#include <gtest/gtest.h>

#include <windows.h>

#include "support/replay/pad_script.h"

namespace {

using vorn_test::PadScript;

TEST(PadScript, LinesHoldTheirButtonsAndKeysOnTheirFrames) {
  // The lines overlap on purpose: frames 11 and 12 are each named by two of them, and a frame must
  // get the union of what its lines hold.
  const PadScript pad = PadScript::Parse(
      "# a comment line\n"
      "3            A            # the confirm button\n"
      "10-12        DOWN+L\n"
      "11           key:F2 UP\n"
      "12-13        key:ESCAPE+key:Z\n"
      "20           -\n"
      "seed         31          # the seed played under\n",
      "test.pad");
  struct Case {
    uint64_t frame;
    uint32_t buttons;
    std::vector<int> keys;
  };
  // Frame 11 joins DOWN+L (0x2 and 0x8000) from the range with UP (0x1) and F2 from its own line.
  // Keys are compared as vectors, so their order counts too; a letter key's virtual code is its
  // capital's character code.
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
  // Length is one past the last frame named: the line for frame 20 holds nothing, yet still
  // stretches the script to 21.
  EXPECT_EQ(pad.Length(), 21u) << "the seed line names no frame";
  EXPECT_TRUE(pad.HasSeed());
  EXPECT_EQ(pad.Seed(), 31u);
  EXPECT_FALSE(PadScript::Parse("3 A\n", "test.pad").HasSeed());
  // SeedLine gives the line without its line break, and parsing it back must yield the same
  // number.
  EXPECT_EQ(PadScript::Parse(PadScript::SeedLine(7) + "\n", "test.pad").Seed(), 7u) << "the route's seed line";
}

TEST(PadScript, HitPointSettingsBelongToTheirFrameAndLine) {
  const PadScript pad = PadScript::Parse(
      "# a fight ended\n"
      "30           hp:101=tenth\n"
      "31           A hp:100=0\n"
      "31           hp:102=7\n",
      "test.pad");
  EXPECT_TRUE(pad.HitPointsAt(29).empty());
  const auto thirty = pad.HitPointsAt(30);
  ASSERT_EQ(thirty.size(), 1u);
  EXPECT_EQ(thirty[0].point, 101u);
  EXPECT_TRUE(thirty[0].tenth);
  EXPECT_EQ(thirty[0].where, "test.pad:2");
  // Two lines name frame 31; their settings come back in the order written, each keeping its own
  // line in where.
  const auto next = pad.HitPointsAt(31);
  ASSERT_EQ(next.size(), 2u);
  EXPECT_EQ(PadScript::HitPointsWord(next[0].point, next[0].tenth, next[0].value), "hp:100=0");
  EXPECT_EQ(PadScript::HitPointsWord(next[1].point, next[1].tenth, next[1].value), "hp:102=7");
  EXPECT_EQ(next[1].where, "test.pad:4");
  EXPECT_EQ(pad.ButtonsAt(31), 0x10u) << "the buttons of a setting's line are held";
  EXPECT_EQ(pad.ButtonsAt(30), 0u);
  EXPECT_EQ(pad.Length(), 32u);
}

TEST(PadScript, AFaultNamesItsLine) {
  const std::pair<const char*, const char*> faults[] = {
      {"1 A\nx2 B\n", "test.pad:2: not a frame number: 'x2'"},
      {"5-3 A\n", "test.pad:1: the range ends before it starts: 5-3"},
      {"1 A\n\n4 M\n", "test.pad:3: unknown button 'M'"},
      {"1 key:F13\n", "test.pad:1: unknown key 'F13'"},
      {"7\n", "test.pad:1: nothing held is named (write - for nothing)"},
      {"1 A\n5-6 hp:101=tenth\n", "test.pad:2: a hit point setting names one frame: 5-6"},
      {"5 hp:101=half\n", "test.pad:1: not a hit point setting (hp:POINT=tenth or hp:POINT=N): 'hp:101=half'"},
      {"5 hp:=0\n", "test.pad:1: not a hit point setting (hp:POINT=tenth or hp:POINT=N): 'hp:=0'"},
      {"5 hp:100\n", "test.pad:1: not a hit point setting (hp:POINT=tenth or hp:POINT=N): 'hp:100'"},
      {"seed 31\nseed 32\n", "test.pad:2: a second seed line"},
      {"1 A\nseed\n", "test.pad:2: not a seed line (seed N)"},
      {"seed x\n", "test.pad:1: not a seed line (seed N)"},
      {"seed 31 A\n", "test.pad:1: not a seed line (seed N)"},
  };
  for (const auto& [text, message] : faults) {
    try {
      PadScript::Parse(text, "test.pad");
      // Reached only when Parse returns without throwing. It records the failure and lets the loop
      // go on, so one accepted script does not hide the remaining cases.
      ADD_FAILURE() << "no fault for " << text;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

}  // namespace
