// A thousand talks on the tavern's one map: the event manager lets go of
// each talk's finished commands once newer ones have been filed, so its
// serial map stays within its bound however long the hero stays, while a
// talk's own commands can still be looked up by the scripts' test kit.
#include <gtest/gtest.h>

#include <platform/d3d8_testing.h>

#include <algorithm>

#include "Event/TEventCommand.h"
#include "Event/TEventManager.h"
#include "support/script/script_kit.h"
#include "tavern_world.h"

namespace {

using TavernTalks = tavern_test::TavernWorldTest;

constexpr int Talks = 1000;
constexpr uint32_t Ruby = 50017;

// The recording device keeps every call it is given unless told not to; on
// again for the other tests, whatever this one's end.
struct CallLogOff {
  CallLogOff() { platform::SetD3DCallLogging(false); }
  ~CallLogOff() { platform::SetD3DCallLogging(true); }
};

TEST_F(TavernTalks, AThousandTalksOnOneMapKeepTheCommandMapBounded) {
  const CallLogOff callLogOff;
  script_kit::RunOptions options;
  options.fast = true;
  const uint32_t firstSerial = TEventCommand::PeekNextSerial();
  size_t mostFiled = 0;
  for (int talk = 0; talk < Talks; ++talk) {
    script_kit::FilingLog log;
    script_kit::SceneRunner runner(game, log);
    const script_kit::SceneRun run = runner.Start("Bar", Ruby, "", options);
    ASSERT_TRUE(run.ended) << "talk " << talk << " stopped at " << run.unfinished;
    // The talk just played is still filed, each of its commands.
    for (const script_kit::LogEntry& entry : log.Pending()) {
      ASSERT_NE(GetEventManager()->GetCommand(entry.serial), nullptr) << "talk " << talk << " " << entry.Line();
    }
    mostFiled = std::max(mostFiled, GetEventManager()->GetFiledCount());
  }
  const uint32_t built = TEventCommand::PeekNextSerial() - firstSerial;
  ASSERT_GT(built, 3 * TEventManager::FinishedCommandsKept) << "the talks file enough to reach the bound";
  // At most the kept finished ones, as many again before they are let go,
  // and the commands of the talk that runs.
  const size_t perTalk = built / Talks + 1;
  EXPECT_LE(mostFiled, 2 * TEventManager::FinishedCommandsKept + perTalk);
  EXPECT_EQ(GetEventManager()->GetCommand(firstSerial), nullptr) << "the first talk's commands are let go";
  EXPECT_FALSE(GetEventManager()->IsEventRunning());
}

}  // namespace
