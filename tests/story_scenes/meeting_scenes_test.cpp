// The informant's meeting and the scholar's request: what each files for any
// caller, what it sets before a frame, and each played from the call to the
// map it leaves the hero on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Field/TFieldManager.h"
#include "Interface/TInterfaceManager.h"
#include "scene_worlds.h"

namespace {

using script_kit::Matches;
using script_kit::Vocabulary;
using story_test::Tally;
using story_test::WithPoses;

// Counts the sounds with this number over the whole run, whenever they played, so a test can
// demand an exact number of plays.
int Count(const script_kit::SceneRun& run, uint32_t se) {
  return static_cast<int>(std::count_if(run.sounds.begin(), run.sounds.end(), [&](const auto& s) { return s.second == se; }));
}

// The whole written form must match, arguments included: "TWaitCommand(4,20)" does not count a
// "TWaitCommand(4,40)". Tally gives the totals by command name; this splits one name by its
// arguments.
int CountWhere(const script_kit::FilingLog& log, const std::string& form) {
  int n = 0;
  for (const script_kit::LogEntry& entry : log.Pending()) n += entry.Form() == form ? 1 : 0;
  return n;
}

// The beats in filing order, in a shorthand that WithPoses prepares before Matches compares it
// with the log. Indented lines carry on the speaker above them. The script has 25 speaker beats,
// 23 page breaks and 11 page ends, and the last two make the 34 button waits and 34 clears of the
// tally. A beat added or dropped here has to agree with the counts in the first InformantMeeting
// test.
const char* const MeetingBeats = R"(
  TSetMotionCommand(0,0,1); S(E,0,1)
  camera on; TSetCameraEyeCommand(8.959,2.132,-6.498); TSetCameraTargetCommand(5.74,1.205,-5.867); barrier
  fade in; walk 0 1; set motion 0 0 1; barrier
  actor in H; actor in E
  speaker "？？？"; window in; wait for 2 #*; line ~; run-on ~; page break
  speaker "？？？"; window in; pose E 11; line ~; unpose E 13; line ~; page break
  speaker "？？？"; window in; pose H 6; run-on ~; unpose H 8; line ~; pose H 11; line ~; unpose H 13; page break
  speaker "？？？"; window in; barrier; pause 20; barrier; M(E,9,1,1); S(E,0,1); line ~; line ~; barrier; page end
    line ~; line ~; pose E 11; line ~; unpose E 13; page break
  speaker "？？？"; window in; barrier; pause 20; pose H 6; run-on ~; unpose H 8; line ~; page break
  speaker "【百里眼】のエルオ"; window in; line ~; line ~; page break
  speaker "ミルドーレ"; window in; line ~; page break
  speaker "【百里眼】のエルオ"; window in; pose E 6; run-on ~; unpose E 8; pause 20; pose E 15; line ~; unpose E 17; page end
    pose E 11; line ~; unpose E 13; line ~; page end
    barrier; pause 20; pose H 11; sound 31; pause 20; unpose H 13; plate out; window wait 20
  speaker "【百里眼】のエルオ"; window in; pose E 6; line ~; line ~; unpose E 8; page break
  speaker "ミルドーレ"; window in; line ~; page break
  speaker "【百里眼】のエルオ"; window in; line ~; barrier; pause 20; M(E,9,1,0); S(E,0,1); line ~; page break
  speaker "ミルドーレ"; window in; pose H 6; line ~; unpose H 8; page end; line ~; page break
  speaker "【百里眼】のエルオ"; window in; pose E 15; line ~; unpose E 17; line ~; page end
    line ~; pose E 11; line ~; unpose E 13; page end; line ~; line ~; page break
  speaker "ミルドーレ"; window in; pose H 11; line ~; unpose H 13; pose E 11; pause 20; unpose E 13; page break
  speaker "【百里眼】のエルオ"; window in; pose E 6; line ~; run-on ~; unpose E 8; pose E 11; line ~; unpose E 13; line ~
    barrier; M(E,5,3,1); S(E,0,1); barrier; pause 40; pose E 11; line ~; unpose E 13; page break
  speaker "ミルドーレ"; window in; pose H 6; line ~; unpose H 8; page break
  speaker "【百里眼】のエルオ"; window in; pose E 15; line ~; unpose E 17; run-on ~; pose E 11; line ~; unpose E 13; page break
  speaker "ミルドーレ"; window in; line ~; line ~; line ~; page break
  speaker "【百里眼】のエルオ"; window in; line ~; line ~; page end; barrier; pause 40; barrier; M(E,9,1,1); S(E,0,1)
    line ~; barrier; page end; line ~; line ~; line ~; page break
  speaker "ミルドーレ"; window in; pose H 6; line ~; unpose H 8; line ~; page break
  speaker "【百里眼】のエルオ"; window in; line ~; pose E 11; line ~; line ~; unpose E 13; page end
    line ~; barrier; barrier; M(E,5,3,1); S(E,0,1); barrier; page break
  speaker "ミルドーレ"; window in; line ~; page break
  speaker "【百里眼】のエルオ"; window in; line ~; line ~; line ~; page end; run-on ~; pose E 11; line ~; unpose E 13; page break
  speaker "ミルドーレ"; window in; line ~; line ~; page break
  speaker "【百里眼】のエルオ"; window in; line ~; line ~; line ~; page end
  barrier; actor out H; actor out E; barrier; window out; barrier; pause 40; fade out
  scene change "hus00f_07_00.bmap" 0 1
)";

// B and D are never in together: D goes out, with a barrier after it, before B comes in, and the
// other way round. The message window stays up through these swaps and only the plate goes, so the
// next speaker starts with "plate in". "turn 50002 * * *" leaves the target's coordinates open;
// the play test below works out which way that turn must face.
const char* const RequestBeats = R"(
  TSetMotionCommand(0,0,1)
  camera on; TSetCameraEyeCommand(7.269,1.796,-2.775); TSetCameraTargetCommand(5.939,1.2,-5.526); fade in; barrier
  sound 706; turn 50001 to point 3; pause 10; turn 50002 to point 2; pause 40
  walk 0 1; set motion 0 0 1; TMoveCameraCommand(7.691,1.594,-1.289,6.38,0.809,-5.633,100); barrier
  actor in A; actor in D; speaker "【百里眼】のエルオ"; window in; barrier; line ~; pose D 11; line ~; unpose D 13; page break
  speaker "ミルドーレ"; window in; line ~; line ~; page end; barrier; plate out; actor out D; barrier; actor in B; barrier
  speaker "【雑識者】ルシーノ"; plate in; line ~; line ~; line ~; pose B 11; line ~; unpose B 13; page break
  speaker "ミルドーレ"; window in; line ~; page break
  speaker "【雑識者】ルシーノ"; window in; line ~; line ~; page end; barrier; plate out; actor out B; barrier; actor in D; barrier
  speaker "【百里眼】のエルオ"; plate in; run-on ~; pose D 6; line ~; page end; unpose D 8; line ~; page end
    barrier; plate out; actor out D; barrier; actor in B; barrier
  speaker "【雑識者】ルシーノ"; plate in; line ~; line ~; run-on ~; pose B 11; line ~; unpose B 13; page break
  speaker "ミルドーレ"; window in; pose A 6; line ~; unpose A 8; page break
  speaker "【雑識者】ルシーノ"; window in; line ~; line ~; pose B 11; line ~; unpose B 13; page break
  speaker "ミルドーレ"; window in; pose A 6; line ~; unpose A 8; page break
  speaker "【雑識者】ルシーノ"; window in; line ~; line ~; line ~; page end; line ~; page break
  speaker "ミルドーレ"; window in; line ~; page break
  speaker "【雑識者】ルシーノ"; window in; line ~; line ~; page end; line ~; line ~; line ~; pose B 11; line ~; unpose B 13
    page break
  speaker "ミルドーレ"; window in; pose A 6; line ~; unpose A 8; page break
  speaker "【雑識者】ルシーノ"; window in; line ~; line ~; pose B 11; line ~; unpose B 13; page break
  speaker "ミルドーレ"; window in; line ~; page end; barrier; plate out; actor out B; barrier; actor in D; barrier
  speaker "【百里眼】のエルオ"; plate in; line ~; line ~; barrier; M(D,5,3,1); S(D,0,1); barrier; page end
  barrier; actor out A; actor out D; barrier; window out; barrier
    turn 0 to point 1; walk 0 0; set motion 0 0 1; barrier; sound 706; barrier
  TMoveCameraCommand(7.735,2.241,-3.377,6.378,0.893,-6.949,80); barrier; pause 40; turn 50002 * * *; barrier
  actor in C; actor in D; speaker "【百里眼】のエルオ"; window in; barrier; line ~; line ~; line ~; page break
  speaker "【雑識者】ルシーノ"; window in; line ~; line ~; page break
  speaker "【百里眼】のエルオ"; window in; line ~; page end; barrier; actor out C; actor out D; barrier; window out; barrier
  pause 20; fade out; barrier; pause 40; scene change "hus00f_02_00a.bmap" 2 1; fade in; panel in
)";

// Each test gets a fixture object of its own and with it a new game, so nothing one test files or
// plays reaches the next.
class InformantMeeting : public testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test goes on in a world that was
  // not entered; the game's log is printed as the reason.
  void SetUp() override { ASSERT_TRUE(script_kit::EnterWorld(game, story_test::InformantWorld())) << game.Log(); }
  void TearDown() override { EXPECT_EQ(game.Close(), 0); }
  vorn_test::HeadlessGame game{story_test::InformantWorld().GameOptions()};
};

// Files the event without playing it: the log is read straight after the call, before any frame
// runs. The 461 commands are the sum of the tally's counts, so a change to the event has to change
// both.
TEST_F(InformantMeeting, AnyCallerFilesTheSameBeatsAndOnlyTheScreenIsCovered) {
  const std::string purse = story_test::PartyAndPurse();
  script_kit::FilingLog log;
  log.NameActors({"H", "E"});
  log.Call("Event_00");
  EXPECT_EQ(log.Pending().size(), 461u);
  EXPECT_EQ(Tally(log),
            "TActorMotionCommand 53\nTActorSetMotionCommand 30\nTActorSlideCommand 4\nTChangeSceneCommand 2\n"
            "TClearMessageCommand 34\nTEventCameraOnCommand 1\nTMessageCommand 70\nTMessageWindowFadeCommand 50\n"
            "TMoveToPointCommand 1\nTPlaySoundCommand 1\nTScreenFadeCommand 2\nTSetCameraEyeCommand 1\n"
            "TSetCameraTargetCommand 1\nTSetMotionCommand 2\nTSpeakerNameCommand 25\nTWaitButtonCommand 34\n"
            "TWaitCommand 149\nTWaitForCommand 1\n");
  // The four wait forms add up to the tally's 149: 115 + 7 + 3 + 24. The 7 and the 3 are the
  // script's "pause 20" and "pause 40" beats.
  EXPECT_EQ(CountWhere(log, "TWaitCommand(3,0)"), 115);
  EXPECT_EQ(CountWhere(log, "TWaitCommand(4,20)"), 7);
  EXPECT_EQ(CountWhere(log, "TWaitCommand(4,40)"), 3);
  // One for each of the 23 page breaks and one for the single "window wait 20" after the payment.
  EXPECT_EQ(CountWhere(log, "TWaitCommand(2,20)"), 24);
  // The three fade forms make the tally's 50: 25 for the speakers' "window in", 24 for the 23 page
  // breaks and the one "plate out", and 1 for the closing "window out".
  EXPECT_EQ(CountWhere(log, "TMessageWindowFadeCommand(0,1)"), 25);
  EXPECT_EQ(CountWhere(log, "TMessageWindowFadeCommand(2,0)"), 24);
  EXPECT_EQ(CountWhere(log, "TMessageWindowFadeCommand(0,0)"), 1);
  EXPECT_EQ(log.Idle().size(), 4u) << "two objects hold their motions, two actors animate";
  EXPECT_TRUE(Matches(log.Pending(), Vocabulary::Story, WithPoses(MeetingBeats)));
  EXPECT_EQ(script_kit::CheckDialogue(log, "Event_00"), "");
  // These are the changes made by the call itself, not by a command: the screen is already covered
  // and the panel away when the first frame is drawn. The fade-in among the beats lifts the cover
  // later.
  EXPECT_EQ(log.Changes(), "fade 0 -> 1\npanel 0 -> -128\n");
  // Filing must leave party and purse alone; the play test repeats the comparison after the
  // commands have run.
  EXPECT_EQ(story_test::PartyAndPurse(), purse);
  EXPECT_EQ(story_test::SameForAnyCaller("Event_00", [] {}), "");
}

// Plays the filed event to its end, taking a sample each frame, then checks the order of slide and
// text, the sounds and the state after the map change.
TEST_F(InformantMeeting, PlaysWithThePaymentsSoundAndLeavesTheNightStreetBlack) {
  const std::string purse = story_test::PartyAndPurse();
  script_kit::FilingLog log;
  log.NameActors({"H", "E"});
  // The runner is tied to the log before the call, and the event begins only after the call has
  // filed its commands.
  script_kit::SceneRunner runner(game, log);
  log.Call("Event_00");
  GetEventManager()->BeginEvent();
  uint32_t eruoIn = 0;
  for (const script_kit::LogEntry& entry : log.Pending()) {
    // Keeps the serial of E's slide in, so that this one command can be followed among all the
    // others while the event plays.
    if (entry.Form() == "TActorSlideCommand(E,1)") eruoIn = entry.serial;
  }
  script_kit::RunOptions options;
  options.fast = true;
  // Bounds the run, so an event that never finishes ends in a failed check and not in an endless
  // test.
  options.frameCap = 4000;
  story_test::Frames frames;
  int eruoArrived = -1;
  const script_kit::SceneRun run = story_test::PlayWatching(runner, options, [&](int frame) {
    frames.Take();
    // The manager may already have dropped a finished command, so a null result counts as done
    // just as the done flag does. Only the first such frame is kept.
    const TEventCommand* slide = GetEventManager()->GetCommand(eruoIn);
    if (eruoArrived < 0 && (slide == nullptr || slide->GetDoneFlag())) eruoArrived = frame;
  });
  // Samples 30 more frames after the run, so that the checks on the black screen also cover time
  // spent on the new map.
  frames.Follow(game, 30);
  EXPECT_GE(run.firstTyped.begin()->second, eruoArrived) << "nothing typed before E has slid in";
  // Without this the check above would pass with eruoArrived still at -1, when the slide was never
  // seen to finish.
  EXPECT_GT(eruoArrived, 0);
  // The script asks for the window 25 times, but between speakers it only fades the plate, so the
  // sound belongs to the first opening and the last closing.
  EXPECT_EQ(Count(run, 9), 2) << "the window opens and closes once";
  // Matches the 34 button waits in the filed commands.
  EXPECT_EQ(Count(run, 23), 34) << "one confirm a page end";
  EXPECT_EQ(Count(run, 31), 1) << "the payment";
  // First gives the index of the first sampled frame on the new map; a negative result means the
  // hero never got there, and the run's unfinished commands are printed.
  const int arrived = frames.First([&](size_t f) { return frames.map[f] == "hus00f_07_00.bmap"; });
  ASSERT_GE(arrived, 0) << run.unfinished;
  // The meeting's beats end at the scene change with no fade in or panel in after it, so each
  // sampled frame from the arrival on must still be covered. Compare the request, which ends by
  // clearing the screen.
  for (size_t f = static_cast<size_t>(arrived); f < frames.fade.size(); ++f) {
    EXPECT_EQ(frames.fade[f], 1.0f) << f;
    EXPECT_EQ(frames.panel[f], -128.0f) << f;
  }
  // The payment is a sound only: after the whole scene has played, party and purse are as they
  // were.
  EXPECT_EQ(story_test::PartyAndPurse(), purse);
}

// The same set-up as InformantMeeting, but in the scholar's world, with its own game options.
class ScholarsRequest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(script_kit::EnterWorld(game, story_test::ScholarWorld())) << game.Log(); }
  void TearDown() override { EXPECT_EQ(game.Close(), 0); }
  vorn_test::HeadlessGame game{story_test::ScholarWorld().GameOptions()};
};

// The same check as for the meeting: 311 commands, the sum of the tally. The 16 slides are 8
// entrances and 8 exits, so no actor is left in when the scene changes. The 40 window fades are 20
// for the speakers, 14 for page breaks, 4 for "plate out" and 2 for "window out".
TEST_F(ScholarsRequest, AnyCallerFilesTheSameBeatsAndOnlyTheScreenIsCovered) {
  script_kit::FilingLog log;
  log.NameActors({"A", "B", "C", "D"});
  log.Call("Event_01");
  EXPECT_EQ(log.Pending().size(), 311u);
  EXPECT_EQ(Tally(log),
            "TActorMotionCommand 21\nTActorSetMotionCommand 11\nTActorSlideCommand 16\nTChangeSceneCommand 2\n"
            "TClearMessageCommand 23\nTEventCameraOnCommand 1\nTMessageCommand 47\nTMessageWindowFadeCommand 40\n"
            "TMoveCameraCommand 2\nTMoveToPointCommand 2\nTPlaySoundCommand 2\nTScreenFadeCommand 3\n"
            "TSetCameraEyeCommand 1\nTSetCameraTargetCommand 1\nTSetMotionCommand 3\nTSpeakerNameCommand 20\n"
            "TStatusPanelSlideCommand 1\nTTurnToPointCommand 4\nTWaitButtonCommand 23\nTWaitCommand 88\n");
  EXPECT_EQ(log.Idle().size(), 5u);
  ASSERT_EQ(log.Actors().size(), 4u);
  // Actors with the same value here are never in together in the beats: B and D take turns, and A
  // has gone out before C comes in.
  EXPECT_EQ(std::vector<int>({log.Actors()[0].second, log.Actors()[1].second, log.Actors()[2].second,
                              log.Actors()[3].second}),
            std::vector<int>({1, 0, 1, 0}));
  EXPECT_TRUE(Matches(log.Pending(), Vocabulary::Story, WithPoses(RequestBeats)));
  EXPECT_EQ(script_kit::CheckDialogue(log, "Event_01"), "");
  EXPECT_EQ(log.Changes(), "fade 0 -> 1\npanel 0 -> -128\n");
  EXPECT_EQ(story_test::SameForAnyCaller("Event_01", [] {}), "");
}

// Proves that the last turn aims at a point fixed when the event was called. Lucino is moved
// between the call and the play, so a turn that looked him up when it ran would face another way
// and fail.
TEST_F(ScholarsRequest, PlaysIntoTheNextTownAndEruoTurnsWhereLucinoStoodAtTheCall) {
  script_kit::FilingLog log;
  log.NameActors({"A", "B", "C", "D"});
  script_kit::SceneRunner runner(game, log);
  TEventObject& lucino = *GetEventManager()->GetEventObject(50001);
  // A copy taken before the call; the later SetPosition cannot change it.
  const D3DXVECTOR3 atCall = lucino.GetFrame()->GetPosition();
  log.Call("Event_01");
  GetEventManager()->BeginEvent();
  // He steps aside before エルオ's turn runs.
  lucino.GetCharacter()->SetPosition(atCall + D3DXVECTOR3(-3, 0, 3));
  TEventObject& eruo = *GetEventManager()->GetEventObject(50002);
  script_kit::RunOptions options;
  options.fast = true;
  options.frameCap = 4000;
  story_test::Frames frames;
  // Overwritten on each frame of the old map, so they end with the last sample before the scene
  // change, after the turn has run.
  D3DXVECTOR3 facing(0, 0, 0), eruoAt(0, 0, 0);
  const script_kit::SceneRun run = story_test::PlayWatching(runner, options, [&](int) {
    frames.Take();
    // The eruo reference holds only while the object exists. Testing the map and the object first
    // keeps the sampler from reading it once the old field's objects are gone; Take has to run
    // before this, so that map.back() is the current frame.
    if (frames.map.back() != "hus00f_02_00a.bmap" && GetEventManager()->HasEventObject(50002)) {
      facing = eruo.GetCharacter()->GetDirection();
      eruoAt = eruo.GetFrame()->GetPosition();
    }
  });
  // The run may end before the screen has cleared; the further frames give the fade and the panel
  // time to finish for the Clearing check.
  frames.Follow(game, 40);
  EXPECT_EQ(Count(run, 706), 2);
  // The expected direction is flat, from where エルオ last stood to where Lucino stood at the call,
  // scaled to length 1 so that it compares with the sampled direction.
  D3DXVECTOR3 toward(atCall.x - eruoAt.x, 0, atCall.z - eruoAt.z);
  const float length = std::sqrt(toward.x * toward.x + toward.z * toward.z);
  EXPECT_NEAR(facing.x, toward.x / length, 1e-3);
  EXPECT_NEAR(facing.z, toward.z / length, 1e-3);
  const int woke = frames.First([&](size_t f) { return frames.map[f] == "hus00f_02_00a.bmap"; });
  ASSERT_GE(woke, 0) << run.unfinished;
  // The scene change in the beats names entry 2, and the hero must stand there from the first
  // frame on the new map.
  EXPECT_NEAR(frames.hero.at(woke).x, 26.0f, 1e-3) << "entry 2";
  EXPECT_NEAR(frames.hero.at(woke).z, -26.0f, 1e-3) << "entry 2";
  // Fade and panel clear one after the other, in the order of the script's closing "fade in; panel
  // in".
  EXPECT_EQ(frames.Clearing(woke), "fade 20, then panel 8");
}

}  // namespace
