// The girl who runs off, unnamed and named: what each files, that the young
// man comes back once she has reached her first point (not her last), that
// in the named form his figure leaves only once his page is cleared and the
// window only once he is out, and the square's entry each leaves the hero at.
#include <gtest/gtest.h>

#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Field/TFieldManager.h"
#include "dx/dx8_3d/vornFrame.h"
#include "handover_world.h"

namespace {

using handover_test::OfClass;
using script_kit::Matches;
using script_kit::Vocabulary;

// The same text stands written out in the pose line of UnnamedBeats, so a change to one has to be
// made in both.
const char* const Silence = ";20・;5・;5・;5・;5・;5・;5・;5・;5・;5・;5・;5。";

// The beats are matched against the pending log in filing order. The waits write #* for the number
// of the entry they wait for; the test works out those numbers from the log and checks them
// separately.
const char* const UnnamedBeats = R"(
  TSetMotionCommand(0,0,1); S(G,0,1); camera on
  TSetCameraEyeCommand(47.221,1.789,-108.713); TSetCameraTargetCommand(40.955,1.2,-109.965); barrier
  slow fade in 0.005; TMoveCameraCommand(39.517,3.132,-108.615,32.34,0.877,-115.867,200); barrier
  actor in G; actor in Y; speaker "？？？"; window in
  pose G 11; line ";20・;5・;5・;5・;5・;5・;5・;5・;5・;5・;5・;5。"; unpose G 13; page end
  barrier; actor out G; actor out Y; barrier; window out; barrier
  turn 50001 to point 1
  TMoveToPointCommand(50001,1,1,2); TMoveToPointCommand(50001,2,1,2); TMoveToPointCommand(50001,3,1,2)
  set motion 50001 0 1
  TWaitForCommand(Y,#*); wait for 2 #*; actor in Y; speaker "？？？"; window in
  line ~; page end
  barrier; actor out Y; barrier; window out; barrier
  TPlayMusicCommand(""); TScreenFadeCommand(0,1,0.005,0)
  scene change "twn00f_00_00a.bmap" 4000 1; fade in; panel in
)";

// Here the girl has two runs, not three, and the young man's line ends with a button wait and a
// clear in place of a page end. The last two waits hang on that clear and on his slide out.
const char* const NamedBeats = R"(
  TSetMotionCommand(0,0,1); S(G,0,1); camera on
  TSetCameraEyeCommand(27.6,1.31,-57.759); TSetCameraTargetCommand(26.308,1.152,-70.059); barrier
  slow fade in 0.005; TMoveCameraCommand(26.506,1.762,-71.243,23.118,1.035,-78.854,200); barrier
  actor in G; actor in Y; speaker "ニスティ"; window in
  line ~; line ~; page end
  barrier; actor out G; actor out Y; barrier; window out; barrier
  turn 50001 to point 1
  TMoveToPointCommand(50001,1,1,2); TMoveToPointCommand(50001,2,1,2)
  set motion 50001 0 1
  TWaitForCommand(Y,#*); wait for 2 #*; actor in Y; speaker "アレン"; window in
  line ~; wait button; clear
  TWaitForCommand(Y,#*); actor out Y; wait for 2 #*; window out; barrier
  TPlayMusicCommand(""); TScreenFadeCommand(0,1,0.005,0)
  scene change "twn00f_00_00a.bmap" 4001 1; fade in; panel in
)";

// "#n" of the entry, as a wait names it.
std::string Ref(const script_kit::LogEntry& entry) { return "#" + std::to_string(entry.n); }

class RunawayScenes : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(script_kit::EnterWorld(game, handover_test::RunawayWorld())) << game.Log(); }
  void TearDown() override { EXPECT_EQ(game.Close(), 0); }

  // Plays the scene, noting the frame the girl's first run ended and the
  // frame the young man's second slide-in began.
  struct Played {
    script_kit::SceneRun run;
    // Both stay -1 until the command is first seen done. The first belongs to the girl's first
    // TMoveToPointCommand, the second to her last one: point 3 in the unnamed scene, point 2 in
    // the named one.
    int firstRunDone = -1, lastRunDone = -1;
  };
  // Must be called while the scene's commands are still pending, because the runs to watch are
  // taken from the pending log before the first frame is played. The scene needs at least one
  // TMoveToPointCommand, as front() and back() are read unchecked.
  Played Play(script_kit::SceneRunner& runner, const script_kit::FilingLog& log) {
    const std::vector<script_kit::LogEntry> runs = OfClass(log.Pending(), "TMoveToPointCommand");
    Played played;
    script_kit::RunOptions options;
    options.fast = true;
    played.run = script_kit::PlayWatching(runner, options, [&](int frame) {
      // The command is looked up by its serial on every frame rather than kept as a pointer, since
      // the manager may no longer hold it; a null result just means there is nothing to note in
      // this frame.
      const TEventCommand* first = GetEventManager()->GetCommand(runs.front().serial);
      const TEventCommand* last = GetEventManager()->GetCommand(runs.back().serial);
      // The test for a negative value keeps the first frame in which the command was done; later
      // frames, where it may still be done, don't overwrite it.
      if (played.firstRunDone < 0 && first != nullptr && first->GetDoneFlag()) played.firstRunDone = frame;
      if (played.lastRunDone < 0 && last != nullptr && last->GetDoneFlag()) played.lastRunDone = frame;
    });
    return played;
  }

  // The square's entry the scene left the hero at, once the map is up.
  void ExpectOnTheSquareAt(const D3DXVECTOR3& entry) {
    // Gives the new map up to 60 frames to bring in object 41. If it never comes, the loop simply
    // ends and the checks below decide the result.
    for (int frame = 0; frame < 60 && !GetEventManager()->HasEventObject(41); ++frame) game.Step();
    ASSERT_EQ(GetFieldManager()->GetCurrentField()->mapFile, "twn00f_00_00a.bmap");
    const D3DXVECTOR3 at = GetEventManager()->GetEventObject(0)->GetFrame()->GetPosition();
    // Only x and z are compared, each within 0.3; the height is left out.
    EXPECT_NEAR(at.x, entry.x, 0.3f);
    EXPECT_NEAR(at.z, entry.z, 0.3f);
  }

  vorn_test::HeadlessGame game{handover_test::RunawayWorld().GameOptions()};
};

TEST_F(RunawayScenes, UnnamedTheGirlAnswersWithDotsRunsOffAndHeCallsOnceSheReachesHerFirstPoint) {
  script_kit::FilingLog log;
  log.NameActors({"G", "Y"});
  script_kit::SceneRunner runner(game, log);
  log.Call("Event_60");
  // Nothing has run yet at this point: the call only filed the commands, and they start with
  // BeginEvent further down. That is why the whole scene can be compared as one pending list.
  EXPECT_TRUE(Matches(log.Pending(), Vocabulary::Frame, UnnamedBeats));
  ASSERT_EQ(log.Actors().size(), 2u);
  EXPECT_EQ(log.Actors()[0].second, 0) << "the girl's figure stands on the right";
  EXPECT_EQ(log.Actors()[1].second, 1) << "his on the left";
  const std::vector<script_kit::LogEntry> pending = log.Pending();
  const std::vector<script_kit::LogEntry> waits = OfClass(pending, "TWaitForCommand");
  // Both waits must name this first run. Naming the last one would hold the young man back until
  // the girl had gone her whole way.
  const std::string firstRun = Ref(OfClass(pending, "TMoveToPointCommand").front());
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(waits[0].arguments, "Y," + firstRun);
  EXPECT_EQ(waits[1].arguments, "2," + firstRun);
  EXPECT_EQ(OfClass(pending, "TMessageCommand").front().raw.at(0).text, Silence);
  EXPECT_EQ(log.Changes(), "fade 0 -> 1\npanel 0 -> -128\n") << "no flag, only the covered screen";
  EXPECT_EQ(script_kit::CheckDialogue(log, "Event_60", {"？？？", Silence}), "");

  GetEventManager()->BeginEvent();
  const Played played = Play(runner, log);
  EXPECT_TRUE(played.run.ended) << played.run.unfinished;
  // firstTyped is keyed by the entry's log number, not by its serial. at() throws when the line
  // was never typed, which fails the test instead of comparing a made-up frame.
  const int called = played.run.firstTyped.at(OfClass(pending, "TMessageCommand").back().n);
  // The same frame is allowed, since the wait may end and the line begin within it. The line must
  // still come strictly before the end of her last run.
  EXPECT_GE(called, played.firstRunDone) << "his line waits for her first run";
  EXPECT_LT(called, played.lastRunDone) << "but not for her whole way";
  ExpectOnTheSquareAt({38.5f, 0, -35});
}

TEST_F(RunawayScenes, NamedSheSaysSheGoesAloneAndHisFigureLeavesAfterHisPageTheWindowAfterHim) {
  script_kit::FilingLog log;
  log.NameActors({"G", "Y"});
  script_kit::SceneRunner runner(game, log);
  log.Call("Event_61");
  EXPECT_TRUE(Matches(log.Pending(), Vocabulary::Frame, NamedBeats));
  const std::vector<script_kit::LogEntry> pending = log.Pending();
  const std::vector<script_kit::LogEntry> waits = OfClass(pending, "TWaitForCommand");
  const std::vector<script_kit::LogEntry> clears = OfClass(pending, "TClearMessageCommand");
  const std::vector<script_kit::LogEntry> slides = OfClass(pending, "TActorSlideCommand");
  const std::string firstRun = Ref(OfClass(pending, "TMoveToPointCommand").front());
  ASSERT_EQ(waits.size(), 4u);
  EXPECT_EQ(waits[0].arguments, "Y," + firstRun);
  EXPECT_EQ(waits[1].arguments, "2," + firstRun);
  // The order at the end is a chain: the clear finishes, then his figure slides out, then the
  // window goes. The third wait therefore names the last clear and the fourth the last slide,
  // which is his way out.
  EXPECT_EQ(waits[2].arguments, "Y," + Ref(clears.back())) << "out once his page is cleared";
  EXPECT_EQ(waits[3].arguments, "2," + Ref(slides.back())) << "the window once he is out";
  EXPECT_EQ(log.Changes(), "fade 0 -> 1\npanel 0 -> -128\n");
  EXPECT_EQ(script_kit::CheckDialogue(log, "Event_61", {"ニスティ", "アレン"}), "");

  GetEventManager()->BeginEvent();
  const Played played = Play(runner, log);
  EXPECT_TRUE(played.run.ended) << played.run.unfinished;
  const int called = played.run.firstTyped.at(OfClass(pending, "TMessageCommand").back().n);
  EXPECT_GE(called, played.firstRunDone);
  EXPECT_LT(called, played.lastRunDone);
  // Scene change 4001 puts the hero 3 units further along z than the 4000 of the unnamed scene, at
  // -32 instead of -35.
  ExpectOnTheSquareAt({38.5f, 0, -32});
}

}  // namespace
