// The tavern's last scene: what it files for any caller and sets before a
// frame, and the road from the demon's retreat through the scene, played
// from the long dark to the ending, with the timing of its walks, turns,
// exchanges of speakers and the last line on the black screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Event/niseScript/Talk/StoryIdioms.h"
#include "Event/TEventActor.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Field/TFieldManager.h"
#include "GameData/SaveFile.h"
#include "Interface/TInterfaceManager.h"
#include "Loop/TLoadingLoop.h"
#include "Loop/TTownLoop.h"
#include "Screen/TEndingLoop.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "field_steps.h"
#include "scene_worlds.h"

namespace {

using script_kit::Matches;
using script_kit::Vocabulary;
using story_test::Tally;

constexpr uint32_t Lucino = 50001, Eruo = 50002;

// The speaker changes while one figure goes and another comes: no window
// wait, and only the plate comes back.
std::string Exchange(const std::string& leaving, const std::string& coming, const std::string& plate) {
  return "plate out; actor out " + leaving + "; barrier; actor in " + coming + "; barrier; speaker \"" + plate +
         "\"; plate in\n";
}

const std::string MilldorePlate = "ミルドーレ", EruoPlate = "【百里眼】のエルオ", LucinoPlate = "【雑識者】ルシーノ";

const std::string SetUpBeats = "TSetMotionCommand(0,0,1)\n";

const std::string ArrivalBeats = R"(
  camera on; TSetCameraEyeCommand(7.269,1.796,-2.775); TSetCameraTargetCommand(5.939,1.2,-5.526); barrier
  pause 200; fade in; barrier
  sound 706; turn 50001 to point 3; pause 10; turn 50002 to point 2; pause 40
  walk 0 1; set motion 0 0 1; TMoveCameraCommand(7.691,1.594,-1.289,6.38,0.809,-5.633,100); barrier
  actor in E1; opening "【百里眼】のエルオ"; page 1; barrier
  actor in L0; plate change "【雑識者】ルシーノ"
  line ~; line ~; run-on ~; pose L0 11; line ~; unpose L0 13; wait button; clear; barrier
)" + Exchange("E1", "H", MilldorePlate) + R"(
  page 1; barrier; window close; actor out H; actor out L0; barrier; fade out; barrier
)";

const std::string TowerBeats = R"(
  TMoveCameraCommand(8.045,2.901,-9.408,5.689,0.503,-6.305,1); barrier; pause 80; fade in; barrier; pause 40
  actor in H; actor in L0; opening "【雑識者】ルシーノ"; pause 20
  pose L0 6; line ~; unpose L0 8; wait button; clear
  plate change "ミルドーレ"; page 1
  plate change "【雑識者】ルシーノ"; pose L0 6; line ~; line ~; unpose L0 8; wait button; clear; barrier
)" + Exchange("L0", "E0", EruoPlate) + R"(
  line ~; line ~; gesture E0 5 3; barrier; wait button; clear
  line ~; line ~; pose E0 6; line ~; unpose E0 8; wait button; clear; barrier
)" + Exchange("H", "L1", LucinoPlate) + R"(
  line ~; pose L1 11; line ~; unpose L1 13; wait button; clear
  plate change "【百里眼】のエルオ"; pose E0 15; line ~; unpose E0 17; wait button; clear
  barrier; actor out L1; actor out E0; barrier; plate out; barrier
)";

const std::string KingdomBeats = R"(
  TMoveCameraCommand(7.072,2.901,-2.663,5.689,0.503,-6.305,1); barrier; pause 40
  actor in H; actor in L0; speaker "【雑識者】ルシーノ"; plate in
  line ~; run-on ";20、;5、;5、"; pose L0 11; line ~; unpose L0 13; wait button; clear
  plate change "ミルドーレ"; pose H 6; line ~; line ~; unpose H 8; wait button; clear
  plate change "【雑識者】ルシーノ"; page 2
  plate change "ミルドーレ"; line ~; pose H 6; line ~; unpose H 8; wait button; clear
  plate change "【雑識者】ルシーノ"; pose L0 6; line ~; unpose L0 8; line ~; wait button; clear
  pose L0 11; line ~; line ~; unpose L0 13; wait button; clear
  plate change "ミルドーレ"; line ";20、;5、;5、;5。"; wait button; clear
  plate change "【雑識者】ルシーノ"; page 2
  pose L0 6; line ~; line ~; line ~; line ~; unpose L0 8; wait button; clear
  page 3
)";

const std::string ApologyBeats = R"(
  plate change "ミルドーレ"; pose H 6; line ";20、;5、;5、;5。;40"; unpose H 8; wait button; clear
  plate change "【雑識者】ルシーノ"; run-on ~; gesture L0 9 1; line ~; barrier; line ~; line ~; wait button; clear
  run-on ~; pose L0 6; line ~; line ~; unpose L0 8; wait button; clear
  plate change "ミルドーレ"; line ";20、;5、;5、;5。"; wait button; clear
)";

const std::string StrangerBeats = R"(
  plate change "【雑識者】ルシーノ"; page 2; page 3; page 3
  plate change "ミルドーレ"; page 1
  plate change "【雑識者】ルシーノ"; page 3
  pose L0 6; line ~; unpose L0 8; line ~; wait button; clear
  page 1
  run-on ~; gesture L0 9 1; line ~; barrier; line ~; wait button; clear
)";

const std::string RoomBeats = R"(
  plate change "ミルドーレ"; page 1
  plate change "【雑識者】ルシーノ"; line ~; line ~; pose L0 11; line ~; unpose L0 13; wait button; clear
  plate change "ミルドーレ"; pose H 6; line ~; unpose H 8; wait button; clear
  page 1; barrier
)" + Exchange("L0", "E0", EruoPlate) + R"(
  gesture E0 5 3; line ~; barrier; pause 20; line ~; wait button; clear
  plate change "ミルドーレ"; page 2
  barrier; actor out H; actor out E0; barrier; window close; barrier
  turn 0 to point 1; walk 0 0; set motion 0 0 1; barrier; sound 706; barrier
  TMoveCameraCommand(7.735,2.241,-3.377,6.378,0.893,-6.949,80); barrier; pause 40
)";

const std::string TwoAloneBeats = R"(
  turn 50002 * * *; barrier; actor in L1; actor in E0; opening "【百里眼】のエルオ"
  line ~; pose E0 11; line ~; unpose E0 13; wait button; clear
  plate change "【雑識者】ルシーノ"; page 1
  plate change "【百里眼】のエルオ"; page 3; barrier
  turn 50001 * * *; barrier
  plate change "【雑識者】ルシーノ"; page 3
  plate change "【百里眼】のエルオ"; pose E0 15; line ~; unpose E0 17; wait button; clear
  plate change "【雑識者】ルシーノ"; page 3
)";

const std::string ClosingBeats = R"(
  barrier; actor out L1; actor out E0; barrier; window close; barrier
  pause 20; fade out; barrier; pause 40; barrier
  speaker "【雑識者】ルシーノ"; window open; page 1; barrier; window close; barrier; pause 40
  TChangeSceneCommand(3,"",0); TChangeSceneCommand(5,"",0)
)";

// The scene's stages in order, and how many commands each files.
struct Stage {
  const std::string* beats;
  size_t commands;
};
const Stage Stages[] = {{&SetUpBeats, 1},    {&ArrivalBeats, 60},  {&TowerBeats, 111},
                        {&KingdomBeats, 116}, {&ApologyBeats, 47},  {&StrangerBeats, 57},
                        {&RoomBeats, 80},     {&TwoAloneBeats, 69}, {&ClosingBeats, 22}};

std::string WholeScene() {
  std::string whole;
  for (const Stage& stage : Stages) whole += *stage.beats + "\n";
  return whole;
}

class FinaleScene : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(script_kit::EnterWorld(game, story_test::TavernWorld())) << game.Log(); }
  void TearDown() override { EXPECT_EQ(game.Close(), 0); }
  vorn_test::HeadlessGame game{story_test::TavernWorld().GameOptions()};
};

TEST_F(FinaleScene, AnyCallerFilesTheWholeSceneAndItsSetUpActsAtOnce) {
  for (const Stage& stage : Stages) {
    EXPECT_EQ(script_kit::Expand(Vocabulary::Frame, *stage.beats).size(), stage.commands) << *stage.beats;
  }
  TEventManager& events = *GetEventManager();
  const size_t actorsBefore = events.GetActors().size();
  // An earlier scene's camera, left on: the scene makes a fresh one.
  events.CreateEventCamera();
  events.EventCameraOn();
  const TEventCamera* cameraBefore = &events.GetEventCamera();
  script_kit::FilingLog log;
  log.NameActors({"H", "L0", "L1", "E0", "E1"});
  log.Call("Event_07", Eruo, "x");
  EXPECT_EQ(log.Pending().size(), 563u);
  EXPECT_EQ(Tally(log),
            "TActorMotionCommand 42\nTActorSetMotionCommand 23\nTActorSlideCommand 24\nTChangeSceneCommand 2\n"
            "TClearMessageCommand 45\nTEventCameraOnCommand 1\nTMessageCommand 92\nTMessageWindowFadeCommand 68\n"
            "TMoveCameraCommand 4\nTMoveToPointCommand 2\nTPlaySoundCommand 2\nTScreenFadeCommand 4\n"
            "TSetCameraEyeCommand 1\nTSetCameraTargetCommand 1\nTSetMotionCommand 3\nTSpeakerNameCommand 34\n"
            "TTurnToPointCommand 5\nTWaitButtonCommand 45\nTWaitCommand 165\n");
  EXPECT_TRUE(Matches(log.Pending(), Vocabulary::Frame, WholeScene()));
  EXPECT_EQ(script_kit::CheckDialogue(log, "Event_07"), "");

  // Before the first frame: the flag, the covered screen, the hidden panel
  // and the window drawn over it, a camera still off, the five figures.
  EXPECT_EQ(log.Changes(), "drawOrderFlag 1 -> 0\nfade 0 -> 1\npanel 0 -> -128\nflag 107 0 -> 1\n");
  EXPECT_NE(&events.GetEventCamera(), cameraBefore) << "a new camera";
  EXPECT_FALSE(events.IsEventCameraActive());
  ASSERT_EQ(log.Actors().size(), 5u);
  std::vector<int> sides;
  for (const auto& [actor, side] : log.Actors()) sides.push_back(side);
  EXPECT_EQ(sides, std::vector<int>({1, 0, 1, 0, 1}));
  EXPECT_EQ(events.GetActors().size(), actorsBefore + 5);
  std::vector<std::string> idle;
  for (const script_kit::LogEntry& entry : log.Idle()) {
    idle.push_back(entry.where == script_kit::Where::ObjectIdle ? "object " + std::to_string(entry.owner) + " " +
                                                                       entry.className
                                                                 : "actor " + entry.className);
  }
  EXPECT_EQ(idle, std::vector<std::string>({"object 0 TWaitMotionCommand", "actor TActorAnimateCommand",
                                            "actor TActorAnimateCommand", "actor TActorAnimateCommand",
                                            "actor TActorAnimateCommand", "actor TActorAnimateCommand"}));
  EXPECT_EQ(story_test::SameForAnyCaller("Event_07", [] {}, Eruo), "");
}

// What the scene showed frame by frame, besides the story frames.
struct Watch {
  std::vector<D3DXVECTOR3> lucinoFacing, eruoFacing, eye;
  std::vector<std::vector<D3DXVECTOR3>> actorAt;  // by actor, in the order made
  std::vector<float> plate, window;
  std::vector<bool> pageMark;
  std::vector<uint32_t> eruoRightMotion, heroMotion;
  std::vector<int> loop;  // 0 a field, 1 the loading loop, 2 the ending
};

int FirstChange(const std::vector<D3DXVECTOR3>& values, int from = 0) {
  for (size_t f = std::max(1, from); f < values.size(); ++f) {
    const D3DXVECTOR3 d = values[f] - values[f - 1];
    if (std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z) > 1e-5f) return static_cast<int>(f);
  }
  return -1;
}

int LastChange(const std::vector<D3DXVECTOR3>& values, int from, int to) {
  int last = -1;
  for (int f = std::max(1, from); f <= to && f < static_cast<int>(values.size()); ++f) {
    const D3DXVECTOR3 d = values[f] - values[f - 1];
    if (std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z) > 1e-5f) last = f;
  }
  return last;
}

// The runs of frames in which a figure moved.
struct Span {
  int from, to;
};
std::vector<Span> Spans(const std::vector<D3DXVECTOR3>& at, int from = 0) {
  std::vector<Span> spans;
  for (int f = std::max(1, from); f < static_cast<int>(at.size()); ++f) {
    const D3DXVECTOR3 d = at[f] - at[f - 1];
    const bool moved = std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z) > 1e-5f;
    if (!moved) continue;
    if (!spans.empty() && spans.back().to == f - 1) {
      spans.back().to = f;
    } else {
      spans.push_back({f, f});
    }
  }
  return spans;
}

int CountSe(const script_kit::SceneRun& run, uint32_t se) {
  return static_cast<int>(std::count_if(run.sounds.begin(), run.sounds.end(), [&](const auto& s) { return s.second == se; }));
}

std::vector<int> SeFrames(const script_kit::SceneRun& run, uint32_t se) {
  std::vector<int> frames;
  for (const auto& [frame, sound] : run.sounds) {
    if (sound == se) frames.push_back(frame);
  }
  return frames;
}

std::string MapNow() {
  TFieldManager& field = *GetFieldManager();
  return field.GetCurrentField() != nullptr ? field.GetCurrentField()->mapFile : "";
}

// The road in the sample game: the demon's retreat leaves the hero covered
// on his way to the tavern's map, whose arrival starts the scene; it plays
// into the ending.
TEST(FinaleRoad, FromTheDemonsRetreatThroughTheTavernIntoTheEnding) {
  vorn_test::HeadlessGame game;
  ASSERT_NE(field_steps::NewGameIn<TTownLoop>(game, SceneTown, field_steps::TownMap), nullptr) << game.Log();
  TEventManager& events = *GetEventManager();
  // Where the tower leaves the story: the quake and the demon behind him, the
  // scholar's request taken, the screen covered and the panel out of view.
  for (const auto& [flag, value] : {std::pair{1u, 1}, std::pair{4u, 1}, std::pair{6u, 1}, std::pair{9201u, 2}}) {
    events.SetGlobalFlag(flag, value);
  }
  niseScript::story::CoverScreen();
  niseScript::story::HidePanel();
  niseScript::story::SceneChange("id_07.bmap", 0, SceneTown);
  events.BeginEvent();

  script_kit::FilingLog log;
  log.NameActors({"H", "L0", "L1", "E0", "E1"});
  log.Record();
  script_kit::SceneRunner runner(game, log);
  script_kit::RunOptions one;
  one.fast = true;
  one.frameCap = 1;
  bool coveredOnArrival = false;
  for (int frame = 0; frame < 200 && log.Actors().empty(); ++frame) {
    runner.Play(one);
    if (MapNow() == "id_07.bmap" && !coveredOnArrival) {
      coveredOnArrival = GetInterfaceManager()->fadeLevel == 1.0f && GetInterfaceManager()->statusPanel.y == -128.0f;
    }
  }
  ASSERT_EQ(MapNow(), "id_07.bmap") << game.Log();
  EXPECT_TRUE(coveredOnArrival);
  ASSERT_EQ(log.Actors().size(), 5u) << "the scene started on arrival";
  EXPECT_EQ(events.GetGlobalFlag(107), 1);

  TEventObject& lucino = *events.GetEventObject(Lucino);
  TEventObject& eruo = *events.GetEventObject(Eruo);
  TEventObject& hero = *events.GetEventObject(0);
  const D3DXVECTOR3 lucinoAtCall = lucino.GetFrame()->GetPosition();
  // He steps aside after the build: エルオ still turns to where he stood.
  lucino.GetCharacter()->SetPosition(lucinoAtCall + D3DXVECTOR3(-3, 0, 3));
  std::vector<const TEventActor*> actors;
  for (const auto& [actor, side] : log.Actors()) actors.push_back(static_cast<const TEventActor*>(actor));
  const TEventActor& eruoRight = *actors[3];

  script_kit::RunOptions options;
  options.fast = true;
  options.frameCap = 6000;
  story_test::Frames frames;
  Watch watch;
  watch.actorAt.resize(actors.size());
  // While the tavern's town loop runs (the hand-over drops its objects).
  D3DXVECTOR3 eruoAt(0, 0, 0);
  const script_kit::SceneRun run = story_test::PlayWatching(runner, options, [&](int) {
    frames.Take();
    if (game.FrontLoop<TTownLoop>() != nullptr && events.HasEventObject(Eruo)) {
      eruoAt = eruo.GetFrame()->GetPosition();
      watch.lucinoFacing.push_back(lucino.GetCharacter()->GetDirection());
      watch.eruoFacing.push_back(eruo.GetCharacter()->GetDirection());
      watch.eye.push_back(events.IsEventCameraActive() ? events.GetEventCameraEye() : D3DXVECTOR3(0, 0, 0));
      for (size_t a = 0; a < actors.size(); ++a) watch.actorAt[a].push_back(actors[a]->offset);
      watch.eruoRightMotion.push_back(eruoRight.GetMainMesh()->motion);
      watch.heroMotion.push_back(hero.GetCharacter()->GetModel().GetPart(0)->motion);
    }
    const TMessageWindow& window = *GetMessageWindow();
    watch.plate.push_back(window.namePlateOpacity);
    watch.window.push_back(window.windowOpacity);
    watch.pageMark.push_back(window.pageMarkShown);
    watch.loop.push_back(game.FrontLoop<TEndingLoop>() != nullptr ? 2 : game.FrontLoop<TLoadingLoop>() != nullptr ? 1 : 0);
  });
  ASSERT_TRUE(run.ended) << run.unfinished;

  // The long dark: nothing shows for 200 frames; the door's sound comes once
  // the view has cleared.
  for (int f = 0; f < 200; ++f) ASSERT_EQ(frames.fade.at(f), 1.0f) << f;
  const int cleared = run.Mark("fade 0");
  ASSERT_GT(cleared, 200);
  const std::vector<int> door = SeFrames(run, 706);
  ASSERT_EQ(door.size(), 2u);
  EXPECT_GE(door[0], cleared);

  // ルシーノ turns first, エルオ 10 frames later; the walk and the glide start
  // together 40 frames after that, and エルオ slides in after all four.
  const int lucinoTurns = FirstChange(watch.lucinoFacing);
  const int eruoTurns = FirstChange(watch.eruoFacing);
  // The walk starts with motion 3, which steps in place.
  const int walks = static_cast<int>(std::find(watch.heroMotion.begin(), watch.heroMotion.end(), 3u) -
                                     watch.heroMotion.begin());
  const int glides = FirstChange(watch.eye, door[0]);
  EXPECT_GE(lucinoTurns, door[0]);
  EXPECT_EQ(eruoTurns - lucinoTurns, 10);
  EXPECT_EQ(walks, glides);
  EXPECT_EQ(walks - eruoTurns, 40);
  const int eruoSlides = FirstChange(watch.actorAt[4]);
  EXPECT_GT(eruoSlides, LastChange(frames.hero, walks, eruoSlides));
  EXPECT_GT(eruoSlides, LastChange(watch.eye, glides, eruoSlides));
  EXPECT_GT(eruoSlides, LastChange(watch.lucinoFacing, lucinoTurns, eruoSlides));
  EXPECT_GT(eruoSlides, LastChange(watch.eruoFacing, eruoTurns, eruoSlides));

  // The window opens and closes four times each; the exchanges and plate
  // changes play no sound of their own.
  EXPECT_EQ(CountSe(run, 9), 8);

  // The four exchanges of speakers: the plate fades out with the leaving
  // figure's slide; the next figure slides in only after both; the window
  // stays shown and only the plate comes back.
  struct ExchangeCase {
    size_t leaving, coming;
    int leavingSlide;  // which of the leaving figure's slides (0 the first)
  };
  const ExchangeCase exchanges[] = {{4, 0, 1}, {1, 3, 3}, {0, 2, 3}, {1, 3, 5}};
  int after = 0, reportEnds = 0;
  for (const ExchangeCase& e : exchanges) {
    const std::vector<Span> leaving = Spans(watch.actorAt[e.leaving]);
    ASSERT_GT(leaving.size(), static_cast<size_t>(e.leavingSlide)) << e.leaving;
    const Span out = leaving[e.leavingSlide];
    EXPECT_GT(out.from, after);
    Span in{-1, -1};
    for (const Span& span : Spans(watch.actorAt[e.coming])) {
      if (span.from > out.from) {
        in = span;
        break;
      }
    }
    ASSERT_GT(in.from, 0) << e.coming;
    EXPECT_EQ(watch.plate.at(out.from - 1), 1.0f) << out.from;
    EXPECT_LT(watch.plate.at(out.from), 1.0f) << out.from;
    EXPECT_GT(in.from, out.to) << in.from;
    EXPECT_EQ(watch.plate.at(in.from - 1), 0.0f) << in.from;
    const int plateBack = in.to + 11;
    EXPECT_EQ(watch.plate.at(plateBack), 1.0f) << in.to;
    for (int f = out.from; f <= plateBack; ++f) EXPECT_EQ(watch.window.at(f), 1.0f) << f;
    for (const int se9 : SeFrames(run, 9)) EXPECT_FALSE(se9 >= out.from && se9 <= plateBack) << se9;
    after = in.to;
    if (&e == &exchanges[2]) reportEnds = after;
  }

  // The legend opens on a cut in full view with the empty window shown; only
  // the plate fades in, and ルシーノ's first line types before the two
  // figures have finished sliding in.
  const int cut = FirstChange(watch.eye, reportEnds);
  ASSERT_GT(cut, 0);
  EXPECT_EQ(frames.fade.at(cut), 0.0f);
  EXPECT_EQ(watch.window.at(cut), 1.0f);
  EXPECT_EQ(watch.plate.at(cut), 0.0f);
  const Span heroIn = Spans(watch.actorAt[0], cut).at(0);
  EXPECT_GT(heroIn.from, cut + 40);
  EXPECT_EQ(watch.window.at(heroIn.from), 1.0f);
  int legendFirst = -1;
  for (const auto& [n, frame] : run.firstTyped) {
    if (frame > heroIn.from && (legendFirst < 0 || frame < legendFirst)) legendFirst = frame;
  }
  EXPECT_LT(legendFirst, heroIn.to) << "typed while the figures slide";
  EXPECT_EQ(watch.plate.at(legendFirst), 1.0f);

  // The report's praise: motion 5 three times, then motion 0 loops before
  // the page mark shows (the seventh page).
  int pageMarks = 0, seventh = -1;
  for (size_t f = 1; f < watch.pageMark.size() && seventh < 0; ++f) {
    if (watch.pageMark[f] && !watch.pageMark[f - 1] && ++pageMarks == 7) seventh = static_cast<int>(f);
  }
  ASSERT_GT(seventh, 0);
  EXPECT_EQ(watch.eruoRightMotion.at(seventh), 0u);
  EXPECT_NE(std::find(watch.eruoRightMotion.begin(), watch.eruoRightMotion.begin() + seventh, 5u),
            watch.eruoRightMotion.begin() + seventh);

  // The hero leaves: the door's sound only once he stands at point 0, then
  // the 80-frame move to the two who stay.
  const int leaves = FirstChange(frames.hero, seventh);
  ASSERT_GT(leaves, 0);
  const int stands = LastChange(frames.hero, leaves, door[1]);
  EXPECT_GT(door[1], stands);
  EXPECT_NEAR(frames.hero.at(door[1]).x, 9.5f, 0.3f);
  EXPECT_NEAR(frames.hero.at(door[1]).z, -2.5f, 0.3f);
  const int moves = FirstChange(watch.eye, door[1]);
  EXPECT_GT(moves, door[1]);
  EXPECT_EQ(LastChange(watch.eye, moves, moves + 200) - moves + 1, 80);

  // エルオ turned to where ルシーノ stood when the scene began.
  D3DXVECTOR3 toward(lucinoAtCall.x - eruoAt.x, 0, lucinoAtCall.z - eruoAt.z);
  const float length = std::sqrt(toward.x * toward.x + toward.z * toward.z);
  EXPECT_NEAR(watch.eruoFacing.back().x, toward.x / length, 1e-3);
  EXPECT_NEAR(watch.eruoFacing.back().z, toward.z / length, 1e-3);

  // The last line types over the black screen, the window drawn over it;
  // then code 3 and code 5 in successive frames: the loading loop, then the
  // ending, whose save holds flags 6 and 107 at 0.
  const int lastLine = run.firstTyped.rbegin()->second;
  EXPECT_EQ(frames.fade.at(lastLine), 1.0f);
  EXPECT_EQ(frames.drawOrder.at(lastLine), 0);
  const int leaveField = run.Mark("scene 3,\"\",0");
  ASSERT_GT(leaveField, lastLine);
  const auto loading = std::find(watch.loop.begin(), watch.loop.end(), 1) - watch.loop.begin();
  const auto ending = std::find(watch.loop.begin(), watch.loop.end(), 2) - watch.loop.begin();
  EXPECT_EQ(loading, leaveField);
  EXPECT_EQ(ending, loading + 1);
  events.SetGlobalFlag(107, 3);
  events.SetGlobalFlag(6, 3);
  ASSERT_TRUE(LoadGame()) << game.Log();
  EXPECT_EQ(events.GetGlobalFlag(107), 0);
  EXPECT_EQ(events.GetGlobalFlag(6), 0);
  EXPECT_EQ(events.GetGlobalFlag(4), 1) << "the rest of the story is kept";
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
