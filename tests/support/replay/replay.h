// A run of the game played from a pad script and observed by an event trace,
// frame by frame from the first frame after the start.
//
//   vorn_test::HeadlessGame game;
//   ASSERT_TRUE(game.Start());
//   vorn_test::EventTrace trace;
//   vorn_test::Replay replay(game, vorn_test::PadScript::Load(file), trace);
//   replay.RunTo(600);    // frames 0 to 599
//   ...                   // what the pad cannot do yet
//   replay.RunToEnd();
//   EXPECT_TRUE(vorn_test::MatchesGoldenLines(trace.Lines(), golden));
#pragma once

#include <cstdint>
#include <vector>

#include "support/replay/event_trace.h"
#include "support/replay/pad_script.h"

class TCharacter;

namespace vorn_test {

class HeadlessGame;

// The field enemy spawned on the event point of the current map (its
// status's start), else null.
TCharacter* FieldEnemyOn(uint32_t point);
// The hit points of the setting given to the field enemy spawned on its event
// point (its status's start), which the scripted fight's watcher must watch;
// anything else raises std::runtime_error naming the setting's line.
void SetWatchedEnemyHp(const PadScript::HitPoints& setting);

class Replay {
 public:
  // The game's shared random generator starts from the pad's seed, or from
  // `seed` when the pad names none (the game seeds it from the wall clock).
  static constexpr uint32_t DefaultSeed = 20261216;
  Replay(HeadlessGame& game, PadScript pad, EventTrace& trace, uint32_t seed = DefaultSeed);
  // Lets every key still held go.
  ~Replay();
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;

  // Plays the frames before `end` on the started game: each frame's hit
  // point settings are made and its buttons held and its keys pressed
  // (released once no longer named) before it runs, then the trace observes it. False when the game ended or stopped
  // running frames first.
  bool RunTo(uint64_t end);
  bool RunToEnd() { return RunTo(pad.Length()); }
  // The next frame to play.
  uint64_t Frame() const { return frame; }

 private:
  HeadlessGame& game;
  PadScript pad;
  EventTrace& trace;
  uint64_t frame = 0;
  std::vector<int> held;
};

}  // namespace vorn_test
