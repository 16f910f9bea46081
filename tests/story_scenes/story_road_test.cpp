// The road through the sample game: the first town's way to the informant's
// lodging plays his meeting, the night street opens black and plays the
// scholar's request, which ends in the next stage's town; the next rest at
// an inn leads into the first dream, which wakes on the night street at
// entry 2, and the rest after it into the second; past the first stage a
// rest leads into the second at once.
#include <gtest/gtest.h>

#include <functional>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Interface/TInterfaceManager.h"
#include "field_steps.h"
#include "scene_worlds.h"

namespace {

constexpr uint32_t InformantGate = 9201;
constexpr uint32_t FirstDreamStage = 1, SecondDreamStage = 5, FirstDreamSeen = 200, SecondDreamSeen = 201;

std::string MapNow() {
  TFieldManager& field = *GetFieldManager();
  return field.GetCurrentField() != nullptr ? field.GetCurrentField()->mapFile : "";
}

// Frames until `done` holds (false at the cap): the runner's pad while an
// event runs, nothing pressed otherwise; each frame is taken.
bool PlayUntil(vorn_test::HeadlessGame& game, script_kit::SceneRunner& runner, story_test::Frames& frames,
               const std::function<bool()>& done, int cap) {
  script_kit::RunOptions one;
  one.fast = true;
  one.answers = {0};
  one.frameCap = 1;
  for (int frame = 0; frame < cap; ++frame) {
    if (GetEventManager()->IsEventRunning()) {
      runner.Play(one);
    } else {
      game.HoldButtons(0);
      if (game.Step(1) != 1) return false;
    }
    frames.Take();
    if (done()) return true;
  }
  return false;
}

bool Spoke(const script_kit::FilingLog& log, const std::string& plate) {
  for (const script_kit::LogEntry& entry : log.Entries()) {
    if (entry.className == "TSpeakerNameCommand" && entry.raw.at(0).text == plate) return true;
  }
  return false;
}

bool SettledIn(const std::string& map) {
  const TInterfaceManager& interface = *GetInterfaceManager();
  return MapNow() == map && !GetEventManager()->IsEventRunning() && interface.fadeLevel == 0.0f &&
         interface.statusPanel.y == 0.0f;
}

void ExpectWokeOnTheNightStreet(const story_test::Frames& frames) {
  const int woke = frames.First([&](size_t f) { return frames.map[f] == "hus00f_07_00.bmap"; });
  ASSERT_GE(woke, 0);
  EXPECT_FALSE(frames.dreamAt.at(woke));
  EXPECT_NEAR(frames.hero.at(woke).x, 8.3f, 1e-3) << "entry 2";
  EXPECT_NEAR(frames.hero.at(woke).z, -7.4f, 1e-3) << "entry 2";
}

TEST(StoryRoad, TheInformantsWayLeadsThroughBothScenesAndTheNextRestsIntoEachDream) {
  vorn_test::HeadlessGame game;
  ASSERT_NE(field_steps::NewGameIn<TTownLoop>(game, SceneTown, field_steps::TownMap), nullptr) << game.Log();
  TEventManager& events = *GetEventManager();
  script_kit::FilingLog log;
  log.Record();
  script_kit::SceneRunner runner(game, log);

  // The way in the first town's south-west corner.
  events.GetHero()->SetPosition(D3DXVECTOR3(20, 0, -20));
  story_test::Frames meeting;
  ASSERT_TRUE(PlayUntil(game, runner, meeting, [] { return SettledIn("hus00f_02_00a.bmap"); }, 6000))
      << MapNow() << "\n" << game.Log();
  EXPECT_TRUE(Spoke(log, "【百里眼】のエルオ"));
  EXPECT_TRUE(Spoke(log, "【雑識者】ルシーノ"));
  const int night = meeting.First([&](size_t f) { return meeting.map[f] == "hus00f_07_00.bmap"; });
  ASSERT_GE(night, 0);
  EXPECT_EQ(meeting.fade.at(night), 1.0f) << "the night street opens black";
  EXPECT_EQ(meeting.panel.at(night), -128.0f);
  EXPECT_EQ(events.GetGlobalFlag(InformantGate), 2);
  EXPECT_EQ(events.GetGlobalFlag(FirstDreamStage), 1) << "the stage the inn reads";

  // The next rest leads into the first dream, though the second's stage is
  // reached too (the scripted fights set it); the rest after into the second.
  events.SetGlobalFlag(SecondDreamStage, 1);
  log.Clear();
  log.Call("Inn");
  events.BeginEvent();
  EXPECT_EQ(events.GetGlobalFlag(FirstDreamSeen), 0) << "set when its command runs";
  log.Record();
  story_test::Frames first;
  ASSERT_TRUE(PlayUntil(game, runner, first,
                        [&] { return first.map.size() > 1 && SettledIn("hus00f_07_00.bmap"); }, 6000))
      << MapNow();
  EXPECT_GE(first.First([&](size_t f) { return first.map[f] == "dream_00.bmap"; }), 0);
  EXPECT_TRUE(Spoke(log, "シージャ"));
  EXPECT_EQ(events.GetGlobalFlag(FirstDreamSeen), 1);
  ExpectWokeOnTheNightStreet(first);
  log.Call("Inn");
  events.BeginEvent();
  story_test::Frames second;
  ASSERT_TRUE(PlayUntil(game, runner, second, [] { return MapNow() == "dream_01.bmap"; }, 600)) << MapNow();
  EXPECT_EQ(events.GetGlobalFlag(SecondDreamSeen), 1);

  EXPECT_EQ(game.Close(), 0);
}

TEST(StoryRoad, PastTheFirstStageTheRestLeadsIntoTheSecondDream) {
  vorn_test::HeadlessGame game;
  ASSERT_NE(field_steps::NewGameIn<TTownLoop>(game, SceneTown, "hus00f_02_00a.bmap"), nullptr) << game.Log();
  TEventManager& events = *GetEventManager();
  events.SetGlobalFlag(FirstDreamStage, 2);
  events.SetGlobalFlag(SecondDreamStage, 1);
  script_kit::FilingLog log;
  script_kit::SceneRunner runner(game, log);
  log.Call("Inn");
  events.BeginEvent();
  EXPECT_EQ(events.GetGlobalFlag(SecondDreamSeen), 0) << "set when its command runs";
  story_test::Frames frames;
  ASSERT_TRUE(PlayUntil(game, runner, frames, [] { return MapNow() == "dream_01.bmap"; }, 600)) << MapNow();
  EXPECT_EQ(events.GetGlobalFlag(SecondDreamSeen), 1);
  EXPECT_EQ(events.GetGlobalFlag(FirstDreamSeen), 0);
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
