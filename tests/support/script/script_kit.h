// The scripts' test kit, all of it (link vorn_script_kit). How a script's
// test goes:
//
//   script_kit::ScriptWorld world;                     // the map the script expects
//   world.figures = {script_kit::Figure(50005, {3, 0, 4})};  // people of the figure npc01
//   world.points = {{3001, {0, 0, 5}, {0, 0, 1}}};     // event points
//   vorn_test::HeadlessGame game(world.GameOptions());
//   ASSERT_TRUE(script_kit::EnterWorld(game, world)) << game.Log();
//
//   script_kit::FilingLog log;                         // observes the filing
//   log.NameActors({"H", "T"});                        // actors in the order made
//   GetEventManager()->SetGlobalFlag(4, 1);            // the branch under test
//   log.Call("Dain", 50005);                           // or a runner's Start
//   EXPECT_EQ(log.Count("TGiveItemCommand"), 1u);       // pinned tallies
//   EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Talk, R"(
//     talk opening 50005 "【七術】のシェスティ" turn barrier
//     line ~; line ~; page end
//     yes/no "話を聞きますか？"
//     talk closing
//   )"));                                              // every other branch: a transcript
//   EXPECT_TRUE(script_kit::Matches(log.Option(12, 0), ...));  // the choice #12's "はい" list
//   EXPECT_EQ(script_kit::CheckDialogue(log, "Dain"), "");     // every message
//   EXPECT_EQ(log.Changes(), "flag 9004 0 -> 1\n");            // direct writes
//
//   script_kit::SceneRunner runner(game, log);         // played frame by frame
//   script_kit::RunOptions options;
//   options.answers = {0};
//   const script_kit::SceneRun run = runner.Start("Dain", 50005, "", options);
//   EXPECT_TRUE(run.ended) << run.unfinished;
//
// Keep each test to one game (a start costs about a second): put several
// calls, with the flags set between them, into one test of a table.
#pragma once

#include "support/script/dialogue_check.h"
#include "support/script/filing_log.h"
#include "support/script/scene_runner.h"
#include "support/script/script_world.h"
#include "support/script/transcript.h"
