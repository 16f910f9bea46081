// The two dreams: what each files for any caller, what it sets up before a
// frame runs, the turns aimed where the people stood at the call, and each
// played from the call to the town it wakes in.
#include <gtest/gtest.h>

#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Field/TFieldManager.h"
#include "Interface/TInterfaceManager.h"
#include "Loop/TTownLoop.h"
#include "scene_worlds.h"

#include <cmath>

namespace {

using script_kit::Matches;
using script_kit::Vocabulary;
using story_test::DropEvent;
using story_test::Tally;

// Checks the state that calling a dream script leaves at once, with no frame run: the log's
// readings after the call, the picture in the "dream" list and the hero. Both dreams' tests share
// it. An ASSERT in here returns from this helper alone, so the calling test carries on after such
// a failure.
void ExpectSetUpBeforeAFrame(const script_kit::FilingLog& log) {
  EXPECT_EQ(log.After().fade, 1.0f);
  EXPECT_EQ(log.After().panel, -128.0f);
  // At 0 the message window draws over the interface, which is what lets the first page show while
  // the fade level is still 1.
  EXPECT_EQ(log.After().drawOrder, 0);
  // A dream leaves the story flags as they were; comparing before with after holds without naming
  // a flag.
  EXPECT_EQ(log.After().globalFlags, log.Before().globalFlags);
  TInterfaceManager& interface = *GetInterfaceManager();
  // Must come before the dereference below, as the next size check must come before front().
  ASSERT_TRUE(interface.HasWindowList("dream"));
  const TWindowList& dream = *interface.GetWindowList("dream");
  ASSERT_EQ(dream.size(), 1u);
  const TMenuWindow& picture = dream.front();
  EXPECT_EQ(picture.frame, interface.GetSprite("title01"));
  // Place, alpha and size are compared as one vector, so a failure prints the five values
  // together.
  EXPECT_EQ(std::vector<float>({picture.x, picture.y, picture.alpha, picture.width, picture.height}),
            std::vector<float>({0, 0, 1.0f, 640, 480}));
  EXPECT_EQ(picture.extra, 0u);
  EXPECT_EQ(picture.mode, 48u);
  // Object 0 is the hero. His event object stays and can still take the motion command that opens
  // the beats; only his model is out of the scene.
  EXPECT_FALSE(GetEventManager()->GetEventObject(0)->GetCharacter()->GetModel().IsInScene());
}

// The commands Dream_00 must file, in order, in the Story vocabulary that Matches reads. Spoken
// text stands as ~, and the tests pass the dialogue to CheckDialogue separately. Page one comes
// before the slow fade in, so it is read over black. 50001 is hidden between the later fade out
// and fade in, so the figure does not vanish in view. Each of the 21 speaker beats ends in one
// page end or page break, which gives the 21 button waits and 21 clears of the tally.
const char* const FirstDreamBeats = R"(
  TSetMotionCommand(0,0,1)
  camera on; TSetCameraEyeCommand(9.693,1.654,-20.218); TSetCameraTargetCommand(4.525,0.881,-21.897); barrier; pause 20
  speaker "ミルドーレ"; window in; barrier; pause 20; line ~; page end; window out; barrier; pause 40
  slow fade in 0.005; barrier; pause 80
  walk 50001 1; set motion 50001 0 1; turn 50001 4 0 -22.3; barrier
  speaker "ミルドーレ"; window in; barrier; pause 20; line ~; line ~; page end
  barrier; turn 50002 to point 2; TMoveCameraCommand(7.349,1.33,-20.459,4.861,0.912,-22.014,80); plate out; window wait 20
  speaker "シージャ"; window in; line ~; line ~; page break
  speaker "ミルドーレ"; window in; line ~; barrier; motion 50001 11; barrier; line ~; line ~
    barrier; motion 50001 13; set motion 50001 0 1; barrier; page break
  speaker "シージャ"; window in; barrier; motion 50002 6; barrier; line ~; line ~
    barrier; motion 50002 8; set motion 50002 0 1; barrier; line ~; page break
  speaker "ミルドーレ"; window in; barrier; motion 50001 6; barrier; line ~
    barrier; motion 50001 8; set motion 50001 0 1; barrier; line ~; page break
  speaker "シージャ"; window in; line ~; page break
  speaker "ミルドーレ"; window in; line ~; barrier; motion 50001 11; barrier; line ~; line ~
    barrier; motion 50001 13; set motion 50001 0 1; barrier; page break
  speaker "シージャ"; window in; barrier; pause 20; barrier; motion 50002 9 1 1; set motion 50002 0 1; line ~; page break
  speaker "ミルドーレ"; window in; barrier; motion 50001 6; barrier; line ~
    barrier; motion 50001 8; set motion 50001 0 1; barrier; page break
  speaker "シージャ"; window in; line ~; barrier; motion 50002 6; barrier; line ~; line ~; line ~
    barrier; motion 50002 8; set motion 50002 0 1; barrier; page break
  speaker "ミルドーレ"; window in; line ~; page break
  speaker "シージャ"; window in; barrier; motion 50002 9 1 1; set motion 50002 0 1; line ~; barrier; line ~
    barrier; motion 50002 6; barrier; line ~; barrier; motion 50002 8; set motion 50002 0 1; barrier; page break
  speaker "シージャ"; window in; line ~; page break
  speaker "シージャ"; window in; line ~; page end; window out; barrier; pause 20
  fade out; barrier; TMoveCameraCommand(4.582,1.578,-23.115,4.029,1.304,-22.074,20); hide 50001; barrier
    fade in; barrier; pause 20
  speaker "ミルドーレ"; window in; line ~; page break
  speaker "シージャ"; window in; line ~; page break
  speaker "ミルドーレ"; window in; line ~; page break
  speaker "シージャ"; window in; barrier; motion 50002 6; barrier; line ~; line ~; run-on ~
    barrier; motion 50002 8; set motion 50002 0 1; barrier; line ~; page break
  speaker "ミルドーレ"; window in; barrier; motion 50001 5 2 1; set motion 50001 0 1; line ~; line ~; page break
  speaker "シージャ"; window in; run-on ~; barrier; motion 50002 6; barrier; line ~
    barrier; motion 50002 8; set motion 50002 0 1; barrier; line ~; page end; window out
  barrier; pause 80; slow fade out 0.005; barrier; pause 40; scene change "hus00f_07_00.bmap" 2 1; fade in; panel in
)";

// Starts a game with the dream world's own options and enters that world for each test. If SetUp
// fails, GoogleTest skips the test body but still runs TearDown, so the game is closed either way.
class FirstDream : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(script_kit::EnterWorld(game, story_test::FirstDreamWorld())) << game.Log(); }
  void TearDown() override { EXPECT_EQ(game.Close(), 0); }
  vorn_test::HeadlessGame game{story_test::FirstDreamWorld().GameOptions()};
};

TEST_F(FirstDream, AnyCallerFilesTheSameBeatsAndTheDreamIsSetUpBeforeAFrame) {
  // Taken before the call, so that the comparison further down shows the dream neither gives nor
  // takes anything this text records.
  const std::string purse = story_test::PartyAndPurse();
  script_kit::FilingLog log;
  // Number 0 and an empty argument are the baseline that the other callers' texts are compared
  // with below.
  log.Call("Dream_00", 0, "");
  EXPECT_EQ(log.Pending().size(), 280u);
  // The counts add up to the 280 above, so a beat added or dropped changes both numbers as well as
  // the beat text.
  EXPECT_EQ(Tally(log),
            "TChangeSceneCommand 2\nTClearMessageCommand 21\nTEventCameraOnCommand 1\nTMessageCommand 41\n"
            "TMessageWindowFadeCommand 42\nTMoveCameraCommand 2\nTMoveToPointCommand 1\nTPlayMotionCommand 21\n"
            "TScreenFadeCommand 5\nTSetCameraEyeCommand 1\nTSetCameraTargetCommand 1\nTSetMotionCommand 14\n"
            "TShowEventObjectCommand 1\nTSpeakerNameCommand 21\nTStatusPanelSlideCommand 1\nTTurnToPointCommand 2\n"
            "TWaitButtonCommand 21\nTWaitCommand 82\n");
  EXPECT_EQ(log.Idle().size(), 3u) << "the hero and the two figures hold their motions";
  EXPECT_TRUE(Matches(log.Pending(), Vocabulary::Story, FirstDreamBeats));
  EXPECT_EQ(script_kit::CheckDialogue(log, "Dream_00"), "");
  ExpectSetUpBeforeAFrame(log);
  EXPECT_EQ(story_test::PartyAndPurse(), purse);

  // Varies the number alone, the argument alone, then both, so a script that starts to depend on
  // either one shows which.
  for (const auto& [number, argument] : {std::pair{7u, ""}, std::pair{0u, "x"}, std::pair{7u, "x"}}) {
    DropEvent();
    // The call puts the picture in this list itself, not through a filed command, so the list is
    // emptied by hand to give the next call the same start.
    GetInterfaceManager()->GetWindowList("dream")->clear();
    script_kit::FilingLog again;
    again.Call("Dream_00", number, argument);
    EXPECT_EQ(again.Text(), log.Text()) << number << " " << argument;
  }
}

// The turn in question is the one 50001 makes after walking to point 1. It is filed with fixed
// coordinates, those of 50002 at the call, and not with a reference to the figure.
TEST_F(FirstDream, TheWalkersTurnAimsWhereSheStoodAtTheCall) {
  TEventObject& sija = *GetEventManager()->GetEventObject(50002);
  // Kept as a copy, so moving the figure below does not change the expected place.
  const D3DXVECTOR3 atCall = sija.GetFrame()->GetPosition();
  script_kit::FilingLog log;
  log.Call("Dream_00");
  // She steps aside before the turn runs; the turn keeps the old place.
  sija.GetCharacter()->SetPosition(atCall + D3DXVECTOR3(2, 0, 2));
  int turns = 0;
  for (const script_kit::LogEntry& entry : log.Pending()) {
    // Two turns are filed. The one aimed at a map point has a different number of raw values and
    // is passed over; the one kept has x at index 1 and z at index 3.
    if (entry.className != "TTurnToPointCommand" || entry.raw.size() != 4) continue;
    ++turns;
    EXPECT_FLOAT_EQ(entry.raw[1].real, atCall.x);
    EXPECT_FLOAT_EQ(entry.raw[3].real, atCall.z);
  }
  // Without this count the loop would pass even if it had found no such turn.
  EXPECT_EQ(turns, 1);
}

// Plays the dream to its end and then judges it from per-frame records: each index found below is
// a frame number into the same set of records.
TEST_F(FirstDream, PlaysOverTheBlackScreenAndWakesInTheNightStreet) {
  script_kit::FilingLog log;
  script_kit::SceneRunner runner(game, log);
  log.Call("Dream_00");
  GetEventManager()->BeginEvent();
  script_kit::RunOptions options;
  options.fast = true;
  options.frameCap = 4000;
  story_test::Frames frames;
  TEventObject* milldore = GetEventManager()->GetEventObject(50001);
  int hiddenFrom = -1;
  const script_kit::SceneRun run = story_test::PlayWatching(runner, options, [&](int frame) {
    frames.Take();
    // Take has just added this frame, so back() is the current map. The map test comes before the
    // pointer is used, because the dream's objects need not outlive the change to the street.
    if (hiddenFrom < 0 && frames.map.back() == "dream_00.bmap" && !milldore->IsVisible()) hiddenFrom = frame;
  });
  // Goes on recording after the run, so that the street's clearing, 20 frames of fade and 8 of
  // panel, can be read at the end of the test.
  frames.Follow(game, 40);
  // Index 10 is page one's first line: set motion is 0, camera on, eye and target are 1 to 3, then
  // barrier 4, pause 5, speaker 6, window in 7, barrier 8, pause 9. A command filed ahead of it
  // shifts this index.
  const int pageOne = run.firstTyped.at(log.Pending().at(10).n);
  EXPECT_EQ(frames.fade.at(pageOne), 1.0f) << "page 1 over the black screen";
  EXPECT_EQ(frames.drawOrder.at(pageOne), 0) << "the window over the interface";
  const int slowStart = frames.First([&](size_t f) { return frames.fade[f] < 1.0f; });
  const int slowEnd = frames.First([&](size_t f) { return frames.fade[f] == 0.0f; });
  // Steps of 0.005 need about 200 frames to go from 1 to 0. The count includes both the first
  // frame below 1 and the first at exactly 0, and comes to 201.
  EXPECT_EQ(slowEnd - slowStart + 1, 201) << "the slow fade in";
  // Also fails if the figure was never hidden, since hiddenFrom then stays at -1.
  EXPECT_GT(hiddenFrom, pageOne);
  const int woke = frames.First([&](size_t f) { return frames.map[f] == "hus00f_07_00.bmap"; });
  // Stops here if the street was never reached, before woke is used as an index.
  ASSERT_GE(woke, 0) << run.unfinished;
  EXPECT_NEAR(frames.hero.at(woke).x, 8.3f, 1e-3) << "entry 2";
  EXPECT_NEAR(frames.hero.at(woke).z, -7.4f, 1e-3) << "entry 2";
  EXPECT_FALSE(frames.dreamAt.at(woke)) << "the dream's picture is gone";
  EXPECT_EQ(frames.Clearing(woke), "fade 20, then panel 8");
}

// The commands Dream_01 must file. One speaker can hold the window for several pages, hence 25
// clears for 19 speaker names. 50001 is hidden as the close shots begin and shown again with the
// one-frame move back to the wide shot. Most close shots keep one eye position and swing only the
// target. The last move takes 240 frames; the fade out starts 80 frames into it and needs about
// 200 more, so the view stops rising roughly 40 frames before black.
const char* const SecondDreamBeats = R"(
  TSetMotionCommand(0,0,1)
  camera on; TSetCameraEyeCommand(8.658,2.266,-23.785); TSetCameraTargetCommand(4.72,0.866,-22.275)
  barrier; pause 40; slow fade in 0.005; barrier
  walk 50003 2; set motion 50003 0 1; turn 50003 to point 2; pause 80
    turn 50001 5.4 0 -22.2; pause 20; turn 50002 5.4 0 -22.2; pause 40
  speaker "シージャ"; window in; line ~; page end; barrier; plate out; window wait 20
  speaker "カル"; window in; line ~; page end; barrier; motion 50003 11; barrier; line ~
    barrier; motion 50003 13; set motion 50003 0 1; barrier; page end; plate out; window wait 20
  speaker "シージャ"; window in; run-on ~; barrier; motion 50002 9 1 1; set motion 50002 0 1; line ~; barrier; page end
    line ~; barrier; motion 50002 11; barrier; line ~; barrier; motion 50002 13; set motion 50002 0 1; barrier
    page end; plate out; window wait 20
  speaker "カル"; window in; barrier; pause 20; barrier; motion 50003 5 2 1; set motion 50003 0 1; line ~; line ~; line ~
    page end; barrier; motion 50003 11; barrier; line ~; barrier; motion 50003 13; set motion 50003 0 1; barrier; page end
    barrier; hide 50001; TMoveCameraCommand(4.286,1.618,-23.012,3.917,1.252,-21.96,1); plate out; window wait 20
  speaker "シージャ"; window in; line ~; page end; barrier; plate out; window wait 20
  speaker "カル"; window in; barrier; TMoveCameraCommand(4.286,1.618,-23.012,5.136,1.452,-22.348,40); line ~; page end
    line ~; line ~; page end; barrier; plate out; window wait 20
  speaker "シージャ"; window in; barrier; TMoveCameraCommand(4.286,1.618,-23.012,3.917,1.252,-21.96,40); line ~; page end
    plate out; window wait 20
  speaker "ミルドーレ"; window in; line ~; page end; barrier; plate out; window wait 20
  speaker "カル"; window in; TMoveCameraCommand(4.286,1.618,-23.012,5.136,1.452,-22.348,40); barrier
    turn 50003 3.3 0 -22.6; barrier; line ~; barrier; motion 50003 11; barrier; line ~
    barrier; motion 50003 13; set motion 50003 0 1; barrier; page end; plate out; window wait 20
  speaker "ミルドーレ"; window in; barrier; TMoveCameraCommand(4.286,1.618,-23.012,5.136,1.252,-22.348,20); barrier; line ~
    barrier; TMoveCameraCommand(4.286,1.618,-23.012,5.136,1.452,-22.348,20); barrier; line ~; page end
    plate out; window wait 20
  speaker "カル"; window in; barrier; motion 50003 5 2 1; set motion 50003 0 1; line ~; barrier; pause 20
    barrier; motion 50003 11; barrier; line ~; barrier; motion 50003 13; set motion 50003 0 1; barrier; page end
    plate out; window wait 20
  speaker "シージャ"; window in; line ~; line ~; line ~; page end; barrier; turn 50003 3.8 0 -21.5
    plate out; window wait 20
  speaker "カル"; window in; line ~; line ~; barrier; motion 50003 11; barrier; line ~
    barrier; motion 50003 13; set motion 50003 0 1; barrier; TMoveCameraCommand(4.286,1.618,-23.012,3.917,1.252,-21.96,40)
    page end; barrier; plate out; window wait 20
  speaker "シージャ"; window in; pause 20; barrier; motion 50002 9 1 1; set motion 50002 0 1; line ~; barrier; page end
    plate out; window wait 20
  speaker "カル"; window in; line ~; line ~; page end; plate out; window wait 20
  speaker "シージャ"; window in; line ~; line ~; page end; barrier; turn 50002 3.3 0 -22.6; turn 50001 3.8 0 -21.5
    barrier; line ~; page end; plate out; window wait 20
  speaker "ミルドーレ"; window in; barrier; line ~; page end
    TMoveCameraCommand(4.286,1.618,-23.012,3.387,0.952,-22.323,40); barrier; plate out; window wait 20
  speaker "カル"; window in; line ~; page end; line ~; line ~; page end; barrier
  TMoveCameraCommand(8.02,3.284,-25.873,3.999,0.152,-21.642,1); show 50001; barrier; plate out; window wait 20
  speaker "シージャ"; window in; barrier; turn 50002 to point 3; line ~; page end; barrier
  window out; TMoveCameraCommand(10.281,5.045,-28.252,3.999,0.152,-21.642,240); pause 80; slow fade out 0.005
    barrier; pause 120; scene change "hus00f_07_00.bmap" 2 1; fade in; panel in
)";

// The same frame as the first dream's, on the second dream's own world and options.
class SecondDream : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(script_kit::EnterWorld(game, story_test::SecondDreamWorld())) << game.Log(); }
  void TearDown() override { EXPECT_EQ(game.Close(), 0); }
  vorn_test::HeadlessGame game{story_test::SecondDreamWorld().GameOptions()};
};

TEST_F(SecondDream, AnyCallerFilesTheSameBeatsAndTheTurnsAimWhereTheyStoodAtTheCall) {
  const std::string purse = story_test::PartyAndPurse();
  script_kit::FilingLog log;
  log.Call("Dream_01", 0, "");
  EXPECT_EQ(log.Pending().size(), 290u);
  // These add up to the 290 above. Eight turns are filed here against two in the first dream,
  // which is why the places in the beat text matter more.
  EXPECT_EQ(Tally(log),
            "TChangeSceneCommand 2\nTClearMessageCommand 25\nTEventCameraOnCommand 1\nTMessageCommand 40\n"
            "TMessageWindowFadeCommand 38\nTMoveCameraCommand 10\nTMoveToPointCommand 1\nTPlayMotionCommand 16\n"
            "TScreenFadeCommand 3\nTSetCameraEyeCommand 1\nTSetCameraTargetCommand 1\nTSetMotionCommand 12\n"
            "TShowEventObjectCommand 2\nTSpeakerNameCommand 19\nTStatusPanelSlideCommand 1\nTTurnToPointCommand 8\n"
            "TWaitButtonCommand 25\nTWaitCommand 85\n");
  // One more than in the first dream, which has two figures where this one has 50001, 50002 and
  // 50003 besides the hero.
  EXPECT_EQ(log.Idle().size(), 4u);
  // The turns' places are those of the point and the two at the call.
  EXPECT_TRUE(Matches(log.Pending(), Vocabulary::Story, SecondDreamBeats));
  EXPECT_EQ(script_kit::CheckDialogue(log, "Dream_01"), "");
  ExpectSetUpBeforeAFrame(log);
  EXPECT_EQ(story_test::PartyAndPurse(), purse);
  // Last, because it calls the script again; the lambda empties the picture's list between calls,
  // as the first dream's loop does by hand.
  EXPECT_EQ(story_test::SameForAnyCaller("Dream_01", [] { GetInterfaceManager()->GetWindowList("dream")->clear(); }), "");
}

// Measures the closing shot from the camera's height and the fade level, each search starting from
// the frame the one before it found.
TEST_F(SecondDream, TheViewRisesBeforeTheScreenGoesBlackAndStaysBlackBeforeTheChange) {
  script_kit::FilingLog log;
  script_kit::SceneRunner runner(game, log);
  log.Call("Dream_01");
  GetEventManager()->BeginEvent();
  script_kit::RunOptions options;
  options.fast = true;
  options.frameCap = 5000;
  story_test::Frames frames;
  std::vector<float> eyeY;
  const script_kit::SceneRun run = story_test::PlayWatching(runner, options, [&](int) {
    frames.Take();
    // One height for each Take, so an index into eyeY and one into the frames mean the same frame
    // while the run lasts. Follow below extends only the frames, so the loop is also bounded by
    // eyeY.size().
    eyeY.push_back(GetEventManager()->GetCameraFrame()->GetPosition().y);
  });
  frames.Follow(game, 40);
  const int woke = frames.First([&](size_t f) { return frames.map[f] == "hus00f_07_00.bmap"; });
  ASSERT_GE(woke, 0) << run.unfinished;
  // The rise starts from the wide shot's height.
  int riseStart = -1, riseEnd = -1;
  for (size_t f = 1; f < eyeY.size() && static_cast<int>(f) < woke; ++f) {
    // The wide shot stands at 3.284 and the earlier eye positions are lower, so the first crossing
    // of 3.2841 belongs to the last move. That move climbs 1.761 in 240 frames, about 0.007 a
    // frame on average, far more than the 0.0001 margin.
    if (riseStart < 0 && eyeY[f - 1] <= 3.2841f && eyeY[f] > 3.2841f) riseStart = static_cast<int>(f);
    if (riseStart >= 0 && riseEnd < 0 && std::fabs(eyeY[f] - 5.045f) < 1e-3f) riseEnd = static_cast<int>(f);
  }
  // Looks only after the rise has begun, because the dream also opens with the screen covered. The
  // sign is tested first: -1 cast to size_t would be a huge number.
  const int fadeStart = frames.First([&](size_t f) { return riseStart >= 0 && f > static_cast<size_t>(riseStart) && frames.fade[f] > 0.0f; });
  const int black = frames.First([&](size_t f) { return fadeStart >= 0 && f > static_cast<size_t>(fadeStart) && frames.fade[f] == 1.0f; });
  // The frame of the first of the two scene change commands, the one with code 3 that leaves the
  // dream.
  const int change = run.Mark("scene 3,\"\",0");
  ASSERT_GE(riseStart, 0);
  // Both end frames count, hence the + 1.
  EXPECT_EQ(riseEnd - riseStart + 1, 240) << "the rise";
  EXPECT_EQ(fadeStart - riseStart, 80) << "the fade starts 80 frames into the rise";
  EXPECT_GT(black, riseEnd) << "the rise ends before the screen is black";
  // The pause of 120 frames runs out first, and the change comes on the frame after it.
  EXPECT_EQ(change - black, 121) << "black 120 frames, then the hand-over";
}

}  // namespace
