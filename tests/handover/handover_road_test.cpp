// The hand-over in tk00 on the sample game: a load of the sample save (which
// the sample's other chapter carries over as cleared) reports it on the
// night street; in the barracks バウマ alternates his menus and the knight's
// "はい" leads to the hand-over and back with the other chapter's items
// stored, after which he speaks of the knights; the square's east exits play
// the girl's two scenes once each and leave the hero at their entries.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <list>
#include <tuple>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Field/TFieldManager.h"
#include "GameData/SaveFile.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "Loop/TTownLoop.h"
#include "dx/dx8_3d/vornFrame.h"
#include "field_loops/field_steps.h"
#include "handover_world.h"
#include "sample_world/sample_game_writer.h"

namespace {

using vorn_test::HeadlessGame;

constexpr uint32_t Check = 0x80;

const std::string& MapNow() { return GetFieldManager()->GetCurrentField()->mapFile; }
uint16_t Flag(uint32_t id) { return GetEventManager()->GetGlobalFlag(id); }

using field_steps::StepUntil;

// What the hero's check button (or his arrival) started, recorded and
// played with the answers; the texts of its choices.
struct Played {
  script_kit::SceneRun run;
  std::vector<std::string> choices;
};
Played PlayStarted(HeadlessGame& game, script_kit::FilingLog& log, std::vector<uint16_t> answers) {
  Played played;
  EXPECT_TRUE(StepUntil(game, [] { return GetEventManager()->IsEventRunning(); }, 20));
  log.Stop();
  for (const script_kit::LogEntry& choice : handover_test::OfClass(log.Pending(), "TChoiceCommand")) {
    played.choices.push_back(choice.raw.at(1).text);
  }
  script_kit::SceneRunner runner(game, log);
  script_kit::RunOptions options;
  options.fast = true;
  options.answers = std::move(answers);
  played.run = runner.Play(options);
  return played;
}

// The hero steps in front of the object and presses the check button.
Played TalkTo(HeadlessGame& game, uint32_t number, std::vector<uint16_t> answers = {}) {
  EXPECT_TRUE(StepUntil(game, [] { return !GetEventManager()->IsBusy(); }, 300));
  TCharacter& hero = *game.FrontLoop<TTownLoop>()->GetHeroCharacter();
  const D3DXVECTOR3 at = GetEventManager()->GetEventObject(number)->GetFrame()->GetPosition();
  D3DXVECTOR3 look = hero.GetDirection();
  look.y = 0;
  look /= std::sqrt(look.x * look.x + look.z * look.z);
  hero.SetPosition({at.x - look.x * 1.0f, at.y, at.z - look.z * 1.0f});
  game.Step(2);
  script_kit::FilingLog log;
  log.Record();
  game.ScriptButtons({Check, 0});
  return PlayStarted(game, log, std::move(answers));
}

// The hero put on the exit object's place; the scene that starts as he
// arrives on the map it leads to, played.
Played WalkInto(HeadlessGame& game, uint32_t exit, const std::string& map) {
  EXPECT_TRUE(StepUntil(game, [] { return !GetEventManager()->IsBusy(); }, 300));
  game.FrontLoop<TTownLoop>()->GetHeroCharacter()->SetPosition(
      GetEventManager()->GetEventObject(exit)->GetFrame()->GetPosition());
  // The scene hides the status panel as it builds; the way in does not.
  EXPECT_TRUE(StepUntil(game, [&] {
    return MapNow() == map && GetEventManager()->IsEventRunning() && GetInterfaceManager()->statusPanel.y < 0;
  }, 200)) << map;
  Played played;
  script_kit::FilingLog log;
  script_kit::SceneRunner runner(game, log);
  script_kit::RunOptions options;
  options.fast = true;
  played.run = runner.Play(options);
  return played;
}

D3DXVECTOR3 HeroAt() { return GetEventManager()->GetEventObject(0)->GetFrame()->GetPosition(); }

TEST(HandOverRoad, ALoadReportsTheCarryOverTheKnightHandsTheItemsOverAndTheSquaresExitsPlayTheGirlsScenes) {
  // The sample game's two saves, as its build wrote them.
  HeadlessGame game({[](const std::filesystem::path& folder) {
    const std::filesystem::path saves = std::filesystem::path(VORN_SAMPLE_GAME_DIR) / "main" / "save";
    std::filesystem::create_directories(folder / "save");
    for (const char* name : {"save00.dat", "save01.dat"}) {
      std::filesystem::copy_file(vorn_tools::SampleSaveCopy(saves / name), folder / "save" / name);
    }
  }});
  ASSERT_TRUE(game.Start()) << game.Log();
  game.Step(1);
  ASSERT_TRUE(LoadGame()) << game.Log();
  EXPECT_EQ(Flag(10000), 1) << "the sample's other chapter is carried over as cleared";
  field_steps::Request(game, SceneTown, "hus00f_07_00.bmap", 1);
  ASSERT_TRUE(StepUntil(game, [] { return GetEventManager()->HasEventObject(130); }, 30));
  game.Step(3);
  const std::list<std::string> report = {"ケルダンテ編を読み込みました", "クエストが追加されました"};
  TNoticeBanner& banner = GetInterfaceManager()->GetNoticeBanner();
  std::list<std::string> shown = banner.GetWaiting();
  shown.push_front(banner.GetCurrentText());
  shown.remove(GetFieldManager()->GetCurrentField()->areaName);  // the map's own name comes first
  EXPECT_EQ(shown, report) << "the sample save's warrior class is open already";
  EXPECT_EQ(Flag(993), 1);

  field_steps::Request(game, SceneTown, "hus00f_10_00.bmap", 1000);
  ASSERT_TRUE(StepUntil(game, [] { return MapNow() == "hus00f_10_00.bmap" && GetEventManager()->HasEventObject(51005); }, 30));
  const Played first = TalkTo(game, 51005);
  const Played second = TalkTo(game, 51005);
  EXPECT_TRUE(first.run.ended && second.run.ended) << first.run.unfinished << second.run.unfinished;
  ASSERT_EQ(first.choices.size(), 1u);
  ASSERT_EQ(second.choices.size(), 1u);
  EXPECT_EQ(first.choices[0], "バスティン将軍について");
  EXPECT_EQ(second.choices[0], "アヴェンス将軍について");

  const size_t stored = GetItemManager()->GetStorage().size();
  const Played offer = TalkTo(game, 61013, {0});
  ASSERT_EQ(offer.choices.size(), 1u);
  EXPECT_EQ(offer.choices[0], "はい");
  ASSERT_TRUE(StepUntil(game, [] { return MapNow() == "id_62.bmap" && GetEventManager()->IsEventRunning(); }, 200));
  script_kit::FilingLog handOver;
  script_kit::SceneRunner runner(game, handOver);
  script_kit::RunOptions options;
  options.fast = true;
  EXPECT_TRUE(runner.Play(options).ended);
  EXPECT_EQ(Flag(62), 1);
  // The other chapter's 17 worn, bag and storage items but its key items
  // 9001 and 9701, which the sample save holds (the skill in the weapon's
  // socket goes with the weapon).
  EXPECT_EQ(GetItemManager()->GetStorage().size(), stored + 15);
  ASSERT_TRUE(StepUntil(game, [] { return MapNow() == "hus00f_10_00.bmap" && GetInterfaceManager()->fadeLevel == 0; }, 200));
  EXPECT_EQ(GetInterfaceManager()->statusPanel.y, 0.0f) << "the panel is back";
  const Played after = TalkTo(game, 61013);
  EXPECT_TRUE(after.run.ended);
  EXPECT_TRUE(after.choices.empty()) << "he speaks of the knights";

  field_steps::Request(game, SceneTown, "twn00f_00_00a.bmap", 0);
  ASSERT_TRUE(StepUntil(game, [] { return MapNow() == "twn00f_00_00a.bmap" && GetEventManager()->HasEventObject(41); }, 30));
  for (const auto& [exit, map, entry] : {std::tuple{41u, "id_60.bmap", D3DXVECTOR3(38.5f, 0, -35)},
                                         std::tuple{42u, "id_61.bmap", D3DXVECTOR3(38.5f, 0, -32)}}) {
    const Played scene = WalkInto(game, exit, map);
    EXPECT_TRUE(scene.run.ended) << map << ": " << scene.run.unfinished;
    ASSERT_TRUE(StepUntil(game, [] { return MapNow() == "twn00f_00_00a.bmap" && GetEventManager()->HasEventObject(41); }, 300))
        << map;
    EXPECT_NEAR(HeroAt().x, entry.x, 0.3f) << map;
    EXPECT_NEAR(HeroAt().z, entry.z, 0.3f) << map;
  }
  EXPECT_EQ(Flag(9601), 1);
  EXPECT_EQ(Flag(9602), 1);
  // Crossed again, each way lets the hero walk on: the girl has gone.
  for (const uint32_t exit : {41u, 42u}) {
    game.FrontLoop<TTownLoop>()->GetHeroCharacter()->SetPosition(
        GetEventManager()->GetEventObject(exit)->GetFrame()->GetPosition());
    for (int frame = 0; frame < 60; ++frame) {
      game.Step();
      ASSERT_EQ(MapNow(), "twn00f_00_00a.bmap") << "exit " << exit << ", frame " << frame;
      ASSERT_FALSE(GetEventManager()->IsBusy()) << "exit " << exit << ", frame " << frame;
    }
  }
}

}  // namespace
