// The scene runner: a script's event played in the headless game frame by
// frame on its manual clock, the pad answering for the player.
//
//   script_kit::FilingLog log;
//   script_kit::SceneRunner runner(game, log);
//   script_kit::RunOptions options;
//   options.answers = {1};                      // the first choice: option 1
//   const script_kit::SceneRun run = runner.Start("Bar", 50005, "", options);
//   EXPECT_TRUE(run.ended) << run.unfinished;   // "TMoveToPointCommand #12" at the cap
//   EXPECT_EQ(run.Mark("fade 0"), 40);          // the frame the fade reached 0
//
// The pad: with Confirm::Tap confirm is down for one frame whenever the
// page mark shows (a fresh press), with Confirm::Hold it is held throughout;
// each choice, when its cursor shows, gets its answer from `answers` in
// turn (0 when they run out): down pressed until the cursor stands on it,
// then confirm. `fast` holds the button that types ten steps a frame.
//
// Probes, by frame (0 is the first frame after the script ran): the first
// character typed of each text (by its entry's #n), the sound effects asked
// for, the marks "fade 0", "fade 1", "panel 0", "panel -128" when a value
// arrives there, "scene <code> <map> <entry>" when a scene change command
// has run, and "end" when the event ends.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/game/headless_game.h"
#include "support/script/filing_log.h"

namespace script_kit {

enum class Confirm { Off, Tap, Hold };

struct RunOptions {
  Confirm confirm = Confirm::Tap;
  std::vector<uint16_t> answers;
  // When the answers run out: each further choice takes its last option
  // (the way out of most menus) instead of option 0.
  bool lastWhenOut = false;
  bool fast = false;
  // While neither the page mark nor a choice's cursor shows, cancel is
  // pressed fresh every other frame: it closes the menus and screens a script
  // opens (not with `fast`, whose button it is).
  bool cancelMenus = false;
  int frameCap = 3000;
};

struct SceneRun {
  bool ended = false;
  int frames = 0;
  // At the cap: the first command filed by the run that has not finished,
  // "Class #n"; empty when the event ended.
  std::string unfinished;
  std::map<int, int> firstTyped;  // entry n of a text -> frame
  std::vector<std::pair<int, uint32_t>> sounds;
  std::vector<std::pair<int, std::string>> marks;
  // The frame of the first mark of that text, -1 when none came.
  int Mark(const std::string& what) const;
};

class SceneRunner {
 public:
  SceneRunner(vorn_test::HeadlessGame& game, FilingLog& log) : game(game), log(log) {}

  // Runs the script by name with the number and argument under the log (as
  // a trigger runs it: the event is running once commands are filed), then
  // plays it.
  SceneRun Start(const std::string& script, uint32_t number = 0, const std::string& argument = "",
                 const RunOptions& options = {});
  // Plays what is filed until the event ends or the cap.
  SceneRun Play(const RunOptions& options = {});

 private:
  uint32_t Buttons(const RunOptions& options, size_t& answered, bool& pressedLast);
  std::string FirstUnfinished() const;

  vorn_test::HeadlessGame& game;
  FilingLog& log;
};

// Plays the filed event a frame at a time (the runner's pad) until it ends
// or the cap, calling `each` after every frame with its number.
SceneRun PlayWatching(SceneRunner& runner, const RunOptions& options, const std::function<void(int)>& each);

}  // namespace script_kit
