// Main-queue commands of the game state: the two slides, runs of commands
// that take effect in one frame, the held event across a load, and the
// hooks of the game's top.
#include <gmock/gmock.h>

#include "EventCommand/ScreenSmashStarter.h"
#include "EventCommand/TGameStateCommands.h"
#include "EventCommand/TItemCommands.h"
#include "EventCommand/TNoticeSoundCommands.h"
#include "EventCommand/TSaveLoadCommands.h"
#include "EventCommand/TScreenCommands.h"
#include "Global/GameServices.h"
#include "Global/GameState.h"
#include "Item/TItemManager.h"
#include "command_fixture.h"
#include "support/exception_text.h"

namespace command_test {
namespace {

using event_test::Step;

class GameStateCommandTest : public CommandTest {
 protected:
  void TearDown() override {
    // The hooks are global, so one left in place would still be called by commands in later tests.
    GameServices = {};
    CommandTest::TearDown();
  }
  // Executions until the command reports done (at most 100).
  template <class Command>
  static int ExecutionsToDone(Command& command) {
    // The limit turns a command that does not finish into a result of 0, which no case expects, so
    // the test fails instead of hanging.
    for (int n = 1; n <= 100; ++n) {
      if (command.Execute()) return n;
    }
    return 0;
  }
  static uint32_t File(TEventCommand* command) {
    return GetEventManager()->AddCommand(smart_ptr<TEventCommand>(command));
  }
};

TEST_F(GameStateCommandTest, ScreenFadeMovesTheFadeLevelToItsEnd) {
  // At 0.05 a step, a full fade takes 1 / 0.05 = 20 executions and half of one takes 10. Direction
  // 1 runs down to 0 whatever target it is given, as the third case shows with 0.5. In the fourth
  // case the level already lies beyond the target of direction 0, so a single execution sets it to
  // 0.5.
  const struct {
    uint8_t direction;
    float target;
    float from;
    int executions;
    float end;
  } cases[] = {
      {0, 1.0f, 0.0f, 20, 1.0f}, {1, 0.0f, 1.0f, 20, 0.0f}, {1, 0.5f, 1.0f, 20, 0.0f}, {0, 0.5f, 1.0f, 1, 0.5f},
      {0, 0.5f, 0.0f, 10, 0.5f},
  };
  for (const auto& c : cases) {
    GetInterfaceManager()->fadeLevel = c.from;
    TScreenFadeCommand fade(c.direction, c.target, 0.05f, 1);
    EXPECT_EQ(ExecutionsToDone(fade), c.executions) << int(c.direction) << " " << c.target << " " << c.from;
    // Repeated steps of 0.05 do not add up exactly in floating point, so this equality holds only
    // if the last step sets the end value itself.
    EXPECT_EQ(GetInterfaceManager()->fadeLevel, c.end) << "exactly";
  }
}

TEST_F(GameStateCommandTest, StatusPanelSlidesInEightFrames) {
  // A reference to the live panel position: writing it sets where a slide begins, and reading it
  // shows where the slide ended.
  float& offset = GetInterfaceManager()->statusPanel.y;
  // The panel travels 128 in 8 frames, 16 a frame. From -10 one step would reach 6, so it stops at
  // 0 after one execution. A panel already at its end also needs one execution to report done.
  const struct {
    uint8_t show;
    float from;
    int executions;
    float end;
  } cases[] = {{0, 0.0f, 8, -128.0f}, {1, -128.0f, 8, 0.0f}, {0, -128.0f, 1, -128.0f}, {1, -10.0f, 1, 0.0f}};
  for (const auto& c : cases) {
    offset = c.from;
    TStatusPanelSlideCommand slide(c.show);
    EXPECT_EQ(ExecutionsToDone(slide), c.executions) << int(c.show) << " " << c.from;
    EXPECT_EQ(offset, c.end);
  }
}

TEST_F(GameStateCommandTest, FlagsSoundsColoursAndItemsTakeOneFrameNoticesOneEach) {
  TEventManager& manager = *GetEventManager();
  TItemRecord herb;
  herb.itemId = 1;
  herb.kind = TItem::KindPlain;
  // The give command below names item 1 by its id, so the record has to be on file before the
  // command runs.
  GetItemManager()->FileRecord(herb);
  manager.BeginEvent();
  File(new TSetGlobalFlagCommand(500, 7));
  File(new TPlaySoundCommand(31));
  File(new TScreenColorCommand(0x00ffffff));
  File(new TGiveItemCommand(1, 0));
  // An ordinary command that uses up the execution of its frame. The commands before it take
  // effect while the queue is polled, so they share frame 1 with it, and the first notice has to
  // wait for frame 2.
  event_test::File(trace, "after", EventChannelMain);
  File(new TNoticeCommand("一"));
  File(new TNoticeCommand("二"));
  File(new TNoticeCommand("三"));
  event_test::File(trace, "last", EventChannelMain);
  Hush();
  event_test::RunFrame(trace);
  EXPECT_EQ(manager.GetGlobalFlag(500), 0) << "dispatched, not yet run";
  event_test::RunFrame(trace);
  EXPECT_EQ(manager.GetGlobalFlag(500), 7);
  EXPECT_TRUE(Sounded(31));
  EXPECT_EQ(GetInterfaceManager()->GetFadeSprite().corners[0].diffuse, 0x00ffffffu);
  EXPECT_TRUE(GetItemManager()->HasItemInBag(1));
  event_test::RunUntilIdle(trace);
  EXPECT_EQ(trace.Take(), (event_test::Trace{{1, "after", Step::Executed},
                                             {1, "after", Step::Done},
                                             {5, "last", Step::Executed},
                                             {5, "last", Step::Done}}))
      << "the three run in the probe's frame; the notices take frames 2, 3 and 4";
}

TEST_F(GameStateCommandTest, TheScreenShatterStartsOnceThroughItsStarter) {
  // Static, so that a lambda without captures can reach it. It is set to 0 by hand because a
  // static keeps its value if the test runs again in the same process.
  static int starts;
  starts = 0;
  SetScreenSmashStarter(nullptr);
  TScreenSmashCommand unready;
  EXPECT_THROW(unready.IsDone(), vornSDK::Common::CNullPointerException);
  SetScreenSmashStarter([] { ++starts; });
  TScreenSmashCommand smash;
  // IsDone itself calls the starter. The queue may ask more than once, so the second call must
  // answer true without starting the effect again, and the count below stays at 1.
  EXPECT_TRUE(smash.IsDone()) << "takes effect as it reaches the front";
  EXPECT_TRUE(smash.IsDone());
  // This fixture's TearDown resets only GameServices itself, so the starter is removed here.
  SetScreenSmashStarter(nullptr);
  EXPECT_EQ(starts, 1);
}

TEST_F(GameStateCommandTest, TopHooksRunAndRaiseWhenMissing) {
  static int rests, saves;
  rests = saves = 0;
  // Both commands are built before any hook exists and are used again after they have thrown. This
  // shows that the hook is looked up on execution and that a failed attempt does not count as
  // done.
  TRestOvernightCommand rest;
  TSaveGameCommand save;
  EXPECT_THROW(rest.Execute(), vornSDK::Common::CNullPointerException);
  EXPECT_THROW(save.Execute(), vornSDK::Common::CNullPointerException);
  GameServices.restOvernight = [] { ++rests; };
  GameServices.saveGame = [] { ++saves; };
  EXPECT_TRUE(rest.Execute());
  EXPECT_TRUE(save.Execute());
  EXPECT_EQ(rests, 1);
  EXPECT_EQ(saves, 1);
}

TEST_F(GameStateCommandTest, LoadKeepsTheEventThatRunsIt) {
  static bool answer;
  GameServices.loadGame = [] {
    // The reset drops what the manager has filed, the running event included. The scene change and
    // the pause command can run afterwards only if the load command kept the event and gave it
    // back.
    GetEventManager()->Reset();
    GetEventManager()->SetGlobalFlag(9, 1);
    return answer;
  };
  for (bool loads : {true, false}) {
    answer = loads;
    TEventManager& manager = *GetEventManager();
    manager.BeginEvent();
    File(new TLoadGameCommand);
    File(new TChangeSceneCommand(SceneTown, "town.bmap", 2));
    File(new TSetPauseCommand(0));
    // Set by hand so that the pause command at the end of the event has something to clear.
    FieldStopFlag = 1;
    if (loads) {
      event_test::RunFrame(trace);
    } else {
      EXPECT_THAT(vorn_test::ExceptionText([&] { event_test::RunFrame(trace); }), testing::HasSubstr("Loadに失敗しました"));
    }
    // The flag is set inside the hook, after the reset, so it shows that the hook ran to its end
    // even when the load then reports failure.
    EXPECT_EQ(manager.GetGlobalFlag(9), 1);
    EXPECT_TRUE(manager.IsEventRunning()) << loads;
    // The event goes on with its next command in the frame after the load, and does so even when
    // the load raised an exception.
    const SceneRequest request = event_test::RunFrame(trace);
    EXPECT_EQ(request.code, SceneTown) << loads;
    EXPECT_EQ(request.mapName, "town.bmap");
    event_test::RunFrame(trace);
    EXPECT_EQ(FieldStopFlag, 0) << loads;
    event_test::RunUntilIdle(trace);
    EXPECT_FALSE(manager.IsBusy());
  }
}

}  // namespace
}  // namespace command_test
