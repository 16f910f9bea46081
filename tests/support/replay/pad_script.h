// A scripted pad read from a text file kept with a test: which buttons and
// which keyboard keys are held on each frame of a run.
//
//   # the title: the prologue skipped, then a new game
//   201          C
//   383          A
//   500-899      DOWN
//   900-940      DOWN+A          # several buttons at once
//   1200         key:F2          # a keyboard key, held on the frames named
//   1300         -               # nothing held: the script's last frame
//   1400         hp:101=tenth    # before the frame, the watched enemy of
//   1500         hp:100=0        # event point 101 left a tenth of its hit points
//   seed         31              # the random generator's seed the script was played under
//
// A line names a frame or an inclusive range of frames (counted from the
// game's first frame, 0) and what is held on them: button names as the
// game's input.ini assigns them (UP DOWN LEFT RIGHT, then A to L: bit i of
// the button word is assignment i), joined by '+', and keys as "key:NAME"
// (ESCAPE, ENTER, SPACE, TAB, F1 to F12, a letter or a digit). Lines may
// overlap: what they hold adds up. Frames no line names hold nothing.
// "hp:POINT=tenth" or "hp:POINT=N" on a line of one frame sets the hit points
// of the field enemy spawned on the event point, before the frame runs, to a
// tenth of its maximum or to N: only the enemy a scripted fight watches (the
// replay refuses any other), so that a fight ends as if fought out. A line
// "seed N" (at most one) names the seed of the game's shared random
// generator the script was played under, which a replay starts it from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vorn_test {

class PadScript {
 public:
  // A fault in the text raises std::runtime_error naming the source and line.
  static PadScript Parse(const std::string& text, const std::string& source);
  static PadScript Load(const std::filesystem::path& file);

  // A hit point setting of a line: the point the enemy was spawned on, and a
  // tenth of its maximum or the value.
  struct HitPoints {
    uint64_t frame = 0;
    uint32_t point = 0;
    bool tenth = false;
    int32_t value = 0;
    std::string where;  // the source and line, for the faults it meets in a game
  };

  uint32_t ButtonsAt(uint64_t frame) const;
  // The settings before the frame, in the script's order.
  std::vector<HitPoints> HitPointsAt(uint64_t frame) const;
  // The word of a setting, as a line writes it ("hp:101=tenth").
  static std::string HitPointsWord(uint32_t point, bool tenth, int32_t value);
  // The virtual keys held on the frame, ascending.
  std::vector<int> KeysAt(uint64_t frame) const;
  // One past the last frame any line names.
  uint64_t Length() const { return length; }
  // Whether a "seed" line names the seed, and the seed.
  bool HasSeed() const { return seeded; }
  uint32_t Seed() const { return seed; }
  // The line that names the seed.
  static std::string SeedLine(uint32_t seed);

  // A button's bit by its name; -1 for no such button.
  static int ButtonBit(const std::string& name);
  // A key's virtual key code by its name; 0 for no such key.
  static int KeyCode(const std::string& name);

 private:
  struct Range {
    uint64_t from = 0, to = 0;
    uint32_t buttons = 0;
    std::vector<int> keys;
  };
  std::vector<Range> ranges;
  std::vector<HitPoints> hitPoints;
  uint64_t length = 0;
  bool seeded = false;
  uint32_t seed = 0;
};

}  // namespace vorn_test
