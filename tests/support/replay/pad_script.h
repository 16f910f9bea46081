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
//
// A line names a frame or an inclusive range of frames (counted from the
// game's first frame, 0) and what is held on them: button names as the
// game's input.ini assigns them (UP DOWN LEFT RIGHT, then A to L: bit i of
// the button word is assignment i), joined by '+', and keys as "key:NAME"
// (ESCAPE, ENTER, SPACE, TAB, F1 to F12, a letter or a digit). Lines may
// overlap: what they hold adds up. Frames no line names hold nothing.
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

  uint32_t ButtonsAt(uint64_t frame) const;
  // The virtual keys held on the frame, ascending.
  std::vector<int> KeysAt(uint64_t frame) const;
  // One past the last frame any line names.
  uint64_t Length() const { return length; }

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
  uint64_t length = 0;
};

}  // namespace vorn_test
