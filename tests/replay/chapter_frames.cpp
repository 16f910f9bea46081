// Plays chapter.pad on the OpenGL device and keeps the frames a player saw,
// for looking at a stretch of the chapter picture by picture:
//
//   VORN_FRAMES_DIR=/tmp/frames VORN_FRAMES="23900-25600/4 24918-24958" LIBGL_ALWAYS_SOFTWARE=1
//     SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" build/tests/replay/chapter_frames
//
// VORN_FRAMES lists ranges FIRST-LAST (inclusive) with an optional /EVERY;
// the run stops after the last frame any range names. Each kept frame is
// VORN_FRAMES_DIR/frame_NNNNN.ppm; VORN_FRAMES_DIR/trace.txt holds the run's
// story trace, to find a frame's scene by, and the run fails where that trace
// leaves the stored one's road (the drawing device must not change it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <platform/d3d8_testing.h>

#include "Item/TItem.h"
#include "chapter_game.h"
#include "frame_ranges.h"
#include "support/game/headless_game.h"
#include "support/golden_picture.h"
#include "support/replay/replay.h"

namespace {

// The frame number a trace line starts with.
uint64_t FrameOf(const std::string& line) { return std::strtoull(line.c_str(), nullptr, 10); }

}  // namespace

// Not a test: a program run by hand (GoogleTest gives it the game fixture's
// environment).
TEST(ChapterFrames, KeepsTheNamedFramesOfTheChapter) {
  const char* folderName = std::getenv("VORN_FRAMES_DIR");
  const char* rangeText = std::getenv("VORN_FRAMES");
  ASSERT_TRUE(folderName != nullptr && rangeText != nullptr) << "set VORN_FRAMES_DIR and VORN_FRAMES";
  const std::filesystem::path folder(folderName);
  std::filesystem::create_directories(folder);
  const std::vector<vorn_test::FrameRange> ranges = vorn_test::ParseFrameRanges(rangeText);
  uint64_t end = vorn_test::FramesEnd(ranges);

  vorn_test::HeadlessGame::UseGlDevice();
  SetItemSerialCounterForTesting(0);
  vorn_test::HeadlessGame game(ChapterGameOptions());
  vorn_test::EventTrace trace(vorn_test::EventTrace::Options{false, false, false, true});
  ASSERT_TRUE(game.Start()) << game.Log();
  platform::SetD3DCallLogging(false);
  const vorn_test::PadScript pad = vorn_test::PadScript::Load(std::string(REPLAY_DIR) + "/chapter.pad");
  end = std::min(end, pad.Length());
  vorn_test::Replay replay(game, pad, trace);
  int kept = 0;
  while (replay.Frame() < end) {
    const uint64_t frame = replay.Frame();
    ASSERT_TRUE(replay.RunTo(frame + 1)) << "the game stopped at frame " << frame;
    if (!vorn_test::FrameKept(ranges, frame)) continue;
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05llu.ppm", static_cast<unsigned long long>(frame));
    vorn_test::WritePicture((folder / name).string(), game.ReadBackPicture());
    ++kept;
  }
  platform::SetD3DCallLogging(true);

  std::ofstream out(folder / "trace.txt");
  for (const std::string& line : trace.Lines()) out << line << "\n";
  // The stored trace up to the last frame played is the road this run took.
  std::ifstream stored(std::string(REPLAY_DIR) + "/golden/chapter.txt");
  size_t index = 0;
  for (std::string line; std::getline(stored, line) && FrameOf(line) < end; ++index) {
    ASSERT_LT(index, trace.Lines().size()) << "the run's trace ends before the stored line " << line;
    ASSERT_EQ(trace.Lines()[index], line) << "the run leaves the stored road at its line " << index + 1;
  }
  std::printf("kept %d frames in %s\n", kept, folder.string().c_str());
  EXPECT_EQ(game.Close(), 0);
}
