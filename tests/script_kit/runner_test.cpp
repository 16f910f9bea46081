// The scene runner: a walk whose motion never moves fails at the cap naming
// the walk; a choice answered 1 runs option 1's list.
#include <gtest/gtest.h>

#include "Event/TChoiceCommand.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindowCommands.h"
#include "Event/TScriptManager.h"
#include "Event/niseScript/Talk/StoryIdioms.h"
#include "Event/niseScript/Talk/TalkIdioms.h"
#include "EventCommand/TCharacterCommands.h"
#include "EventCommand/TNoticeSoundCommands.h"
#include "kit_world.h"
#include "support/script/scene_runner.h"

namespace {

using namespace niseScript;

using KitRunner = kit_test::KitWorldTest;

// The registered script files a walk for figure 50005 to point 8 that can't finish, so the runner
// has to give up on its own. The run then reports ended as false, a frame count equal to the cap,
// and the command that was still waiting.
TEST_F(KitRunner, AWalkWhoseMotionNeverMovesFailsAtTheCapNamingTheWalk) {
  TScriptManager::Register("KitStuck", [](uint32_t, std::string) {
    ScriptRun run("KitStuck");
    story::Line("a");
    // Motion 0 stands: the figure never gets there.
    File(new TMoveToPointCommand(FindObject(50005), 8, 0, 0));
  });
  script_kit::FilingLog log;
  script_kit::SceneRunner runner(game, log);
  script_kit::RunOptions options;
  // Start would otherwise use the default options; a small cap keeps a run that can never end
  // short.
  options.frameCap = 200;
  const script_kit::SceneRun run = runner.Start("KitStuck", 0, "", options);
  EXPECT_FALSE(run.ended);
  EXPECT_EQ(run.frames, 200);
  EXPECT_EQ(run.unfinished, "TMoveToPointCommand #1");
}

// Options count from 0 in the order Yes, No, so the answer 1 means No. Flag 300 tells the two
// lists apart: Yes would leave 1 in it, No leaves 2.
TEST_F(KitRunner, AChoiceAnsweredOneRunsOptionOnesList) {
  TScriptManager::Register("KitChoice", [](uint32_t, std::string) {
    ScriptRun run("KitChoice");
    TChoiceCommand& choice = talk::YesNoChoice("行きますか？");
    AddAnswer(choice, Yes, new TSetGlobalFlagCommand(300, 1));
    AddAnswer(choice, No, new TSetGlobalFlagCommand(300, 2));
    AddAnswer(choice, No, new TClearMessageCommand());
    story::Line(";20そうか。");
    story::PageEnd();
  });
  script_kit::FilingLog log;
  script_kit::SceneRunner runner(game, log);
  script_kit::RunOptions options;
  options.answers = {1};
  const script_kit::SceneRun run = runner.Start("KitChoice", 0, "", options);
  EXPECT_TRUE(run.ended) << run.unfinished;
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(300), 2);
  // No was given two commands and Yes one, so the size also shows that the log files the commands
  // under the right option.
  EXPECT_EQ(log.Option(0, 1).size(), 2u);
  EXPECT_EQ(run.firstTyped.size(), 1u) << "the line after the choice";
  // The end can't come before the frame in which the line after the choice began to be typed.
  EXPECT_GE(run.Mark("end"), run.firstTyped.begin()->second);
}

TEST_F(KitRunner, SlowFadesTakeTheFramesTheirFloatStepsAddUpTo) {
  // The step is static so that the lambda can read it without a capture. The script reads it when
  // it runs, so each round sets it before Start.
  static float step = 0;
  TScriptManager::Register("KitSlowFade", [](uint32_t, std::string) {
    ScriptRun run("KitSlowFade");
    story::CoverScreen();
    story::SlowFadeIn(step);
  });
  // The fade's first frame is frame 1; 0.01 and 0.005 do not reach 0 in 100 and 200 steps.
  for (const auto& [slow, frames] : {std::pair{0.01f, 101}, std::pair{0.005f, 201}}) {
    step = slow;
    script_kit::FilingLog log;
    script_kit::SceneRunner runner(game, log);
    const script_kit::SceneRun run = runner.Start("KitSlowFade");
    EXPECT_TRUE(run.ended) << run.unfinished;
    // The expected frame depends on float rounding: exact decimals would reach 0 after 1 / 0.01 =
    // 100 steps, while the float sum needs one more. Changing the fade's type or its order of
    // subtraction can move this number.
    EXPECT_EQ(run.Mark("fade 0"), frames) << slow;
  }
}

}  // namespace
