// The square of the sample game in tk00: its people walk, stand, vanish and
// loop; the check button by one plays its talk; ジウバ offers his hire for
// 100 to the loaded save's hero, who keeps the tower pass in storage; the
// tower gate walks a new game's hero, who has none, back to point 10; and
// after the stone the square is at its next stage, where the later routes
// and chapter lines play; the return feather's arrival with the teleport
// point in sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Field/TFieldManager.h"
#include "GameData/SaveFile.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TTownLoop.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "field_loops/field_steps.h"
#include "sample_world/sample_game_writer.h"
#include "support/game/headless_game.h"
#include "support/replay/route.h"

namespace {

using vorn_test::HeadlessGame;

constexpr uint32_t Down = 0x2, Confirm = 0x10, Fast = 0x20, Check = 0x80;
constexpr const char* Square = "twn00f_00_00a.bmap";
constexpr const char* LaterSquare = "twn00f_00_00b.bmap";

using field_steps::MapNow;
uint16_t Flag(uint32_t id) { return GetEventManager()->GetGlobalFlag(id); }
D3DXVECTOR3 PositionOf(uint32_t number) {
  return field_steps::ObjectOnMap(number).GetFrame()->GetPosition();
}

using field_steps::StepUntil;

// A step before the tower's gate in the east wall, within its trigger's
// reach and short of the way in the gate itself.
D3DXVECTOR3 BeforeTheTowerGate() {
  const D3DXVECTOR3 trigger = PositionOf(50100);
  return {trigger.x - 0.8f, trigger.y, trigger.z};
}

void Enter(HeadlessGame& game, const char* map) {
  field_steps::Request(game, SceneTown, map);
  ASSERT_TRUE(StepUntil(game, [&] { return game.FrontLoop<TTownLoop>() != nullptr && MapNow() == map; }, 60));
}

// The hero set in front of the object, looking at it, presses the check
// button; the talk plays with a press at each page mark and the answers
// given to its choices. Every page text typed, in order.
std::vector<std::string> TalkTo(HeadlessGame& game, uint32_t number, std::vector<bool> downs = {}) {
  std::vector<std::string> typed;
  EXPECT_TRUE(StepUntil(game, [] { return !GetEventManager()->IsBusy(); }, 300));
  TCharacter& hero = *game.FrontLoop<TTownLoop>()->GetHeroCharacter();
  const D3DXVECTOR3 at = PositionOf(number);
  D3DXVECTOR3 look = hero.GetDirection();
  look.y = 0;
  look /= std::sqrt(look.x * look.x + look.z * look.z);
  hero.SetPosition({at.x - look.x * 1.2f, at.y, at.z - look.z * 1.2f});
  game.Step(2);
  game.ScriptButtons({Check, 0});
  if (!StepUntil(game, [] { return GetEventManager()->IsEventRunning(); }, 10)) return typed;
  bool pressed = false;
  TMessageWindow& window = *GetMessageWindow();
  for (int frame = 0; frame < 4000 && GetEventManager()->IsEventRunning(); ++frame) {
    bool press = !pressed && (window.pageMarkShown || window.cursorShown);
    if (press && window.pageMarkShown) {
      for (const std::string& line : window.lines) {
        if (!line.empty()) typed.push_back(line);
      }
    }
    uint32_t buttons = Fast | (press ? Confirm : 0);
    if (press && window.cursorShown && !downs.empty()) {
      if (downs.front()) buttons = Down;
      downs.erase(downs.begin());
      press = false;
    }
    pressed = press;
    game.HoldButtons(buttons);
    game.Step();
  }
  game.HoldButtons(0);
  EXPECT_FALSE(GetEventManager()->IsEventRunning()) << "the talk with " << number << " ends";
  return typed;
}

TEST(SquareRoad, ThePeopleKeepTheirRoutinesAndTheirTalksPlayOnTheCheckButton) {
  HeadlessGame game;
  ASSERT_TRUE(field_steps::NewGame(game)) << game.Log();
  Enter(game, Square);
  const D3DXVECTOR3 ramero = PositionOf(51008);
  bool vanished = false;
  std::set<uint32_t> jitta;
  for (int frame = 0; frame < 400; ++frame) {
    game.Step();
    vanished = vanished || !field_steps::ObjectOnMap(52007).IsVisible();
    jitta.insert(field_steps::ObjectOnMap(50011).GetCharacter()->GetMainMesh()->motion);
  }
  const D3DXVECTOR3 now = PositionOf(51008);
  EXPECT_GT(std::hypot(now.x - ramero.x, now.z - ramero.z), 1.0f) << "ラメロ walks his round";
  EXPECT_TRUE(vanished) << "テオラーリ goes into his doorway";
  EXPECT_EQ(jitta, (std::set<uint32_t>{0, 10})) << "ジッタ repeats his motion where he stands";
  EXPECT_FALSE(field_steps::ObjectOnMap(50024).IsVisible()) << "アレン is not in town at this stage";

  const std::vector<std::string> pages = TalkTo(game, 53002);
  EXPECT_EQ(pages.size(), 2u);
  EXPECT_EQ(GetMessageWindow()->speakerName, "怪力のハビル");

  // Without the tower pass the gate walks the hero back to point 10.
  TCharacter& hero = *game.FrontLoop<TTownLoop>()->GetHeroCharacter();
  hero.SetPosition(BeforeTheTowerGate());
  ASSERT_TRUE(StepUntil(game, [] { return GetEventManager()->IsEventRunning(); }, 20)) << "the gate stops the hero";
  for (int frame = 0; frame < 1500 && GetEventManager()->IsEventRunning(); ++frame) {
    game.HoldButtons(GetMessageWindow()->pageMarkShown && frame % 2 == 0 ? Confirm : 0);
    game.Step();
  }
  game.HoldButtons(0);
  const EventPoint& ten = GetEventManager()->GetEventPoint(10);
  EXPECT_NEAR(hero.GetPosition().x, ten.position.x, 0.1);
  EXPECT_NEAR(hero.GetPosition().z, ten.position.z, 0.1);
  EXPECT_EQ(game.Log().find("CatchHandler"), std::string::npos) << game.Log();
  EXPECT_EQ(game.Close(), 0);
}

// A game folder holding the sample save.
HeadlessGame::Options WithTheSampleSave() {
  const std::filesystem::path save =
      vorn_tools::SampleSaveCopy(std::filesystem::path(VORN_SAMPLE_GAME_DIR) / "main" / "save" / "save00.dat");
  return HeadlessGame::Options{[save](const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "save");
    std::filesystem::copy_file(save, folder / "save" / "save00.dat");
  }};
}

TEST(SquareRoad, TheLoadedHeroHiresTheGuideForADayAndTheStoneTakesTheSquareToItsNextStage) {
  HeadlessGame game(WithTheSampleSave());
  ASSERT_TRUE(game.Start()) << game.Log();
  game.Step(1);
  ASSERT_TRUE(LoadGame()) << game.Log();
  Enter(game, Square);
  THeroStatus& status = *GetStatusManager()->GetHeroStatus();
  const uint32_t money = status.GetMoney();
  const std::vector<std::string> offer = TalkTo(game, 50008, {false});
  ASSERT_FALSE(offer.empty());
  EXPECT_EQ(offer.back(), "そいじゃァ行こうかい。");
  EXPECT_EQ(Flag(4000), 1);
  EXPECT_EQ(status.GetMoney(), money - 100);
  EXPECT_EQ(GetFieldManager()->GetCompanions()->size(), 1u);

  // With the pass held the tower gate lets him through without a word.
  TCharacter& hero = *game.FrontLoop<TTownLoop>()->GetHeroCharacter();
  hero.SetPosition(BeforeTheTowerGate());
  game.Step(5);
  EXPECT_FALSE(GetEventManager()->IsEventRunning());
  EXPECT_FALSE(field_steps::TriggerOnMap(50100).IsEnabled());

  // The stone: flag 7 set and the square at its next stage.
  TalkTo(game, 50110);
  ASSERT_TRUE(StepUntil(game, [&] { return game.FrontLoop<TTownLoop>() != nullptr && MapNow() == LaterSquare; }, 400))
      << MapNow();
  EXPECT_EQ(Flag(7), 1);
  game.Step(5);
  const D3DXVECTOR3 soldier = PositionOf(52005);
  game.Step(200);
  const D3DXVECTOR3 walked = PositionOf(52005);
  EXPECT_GT(std::hypot(walked.x - soldier.x, walked.z - soldier.z), 1.0f) << "Dain soldier 2 on his route";
  const std::vector<std::string> line = TalkTo(game, 50008);
  EXPECT_EQ(line, (std::vector<std::string>{"ハンター１第２章台詞"}));
  EXPECT_EQ(game.Log().find("CatchHandler"), std::string::npos) << game.Log();
  EXPECT_EQ(game.Close(), 0);
}

// The return feather's way home from a dungeon floor ends on the square with
// the teleport point glowing a few paces ahead of the hero: he may turn round
// and walk off, or step aside, and stays on the square; walking onto the
// point takes him back to where he held the feather up.
TEST(SquareRoad, TheReturnFeatherLeavesTheHeroOnTheSquareWithTheTeleportPointInSightAndOutOfHisWay) {
  HeadlessGame game;
  ASSERT_NE(field_steps::NewGameIn<TBattleLoop>(game, SceneDungeon, field_steps::DungeonMap), nullptr) << game.Log();
  game.Step(30);
  GetEventManager()->StartEvent("ReturnChange", "");
  ASSERT_TRUE(StepUntil(game, [&] { return game.FrontLoop<TTownLoop>() != nullptr && MapNow() == Square; }, 200))
      << MapNow();
  ASSERT_TRUE(StepUntil(game, [] { return !GetEventManager()->IsBusy(); }, 200));
  TCharacter& hero = *game.FrontLoop<TTownLoop>()->GetHeroCharacter();
  const D3DXVECTOR3 arrival = hero.GetPosition(), facing = hero.GetDirection();
  const D3DXVECTOR3 point = PositionOf(2);
  // In sight: ahead of him or beside him, some paces off, and glowing.
  const float away = std::hypot(point.x - arrival.x, point.z - arrival.z);
  EXPECT_GE(away, 3.0f) << "the teleport point at (" << point.x << ", " << point.z << ")";
  EXPECT_LE(away, 8.0f) << "the teleport point at (" << point.x << ", " << point.z << ")";
  EXPECT_GE(((point.x - arrival.x) * facing.x + (point.z - arrival.z) * facing.z) / away, -0.1f)
      << "the teleport point lies behind the arriving hero";
  const auto glowing = [] {
    const auto& effects = GetEventManager()->GetEffectSet().GetRunningEffects();
    return std::any_of(effects.begin(), effects.end(), [](const auto& effect) { return effect->GetDefinitionId() == 689; });
  };
  // Turned round, a few paces back; then a few paces to either side.
  vorn_test::Route route(game, 7);
  const std::pair<float, float> walks[] = {{arrival.x - facing.x * 3, arrival.z - facing.z * 3},
                                           {arrival.x, arrival.z},
                                           {arrival.x + facing.z * 3, arrival.z - facing.x * 3},
                                           {arrival.x - facing.z * 3, arrival.z + facing.x * 3}};
  for (const auto& [x, z] : walks) {
    EXPECT_TRUE(route.WalkTo(x, z)) << "to (" << x << ", " << z << ")";
    ASSERT_EQ(MapNow(), Square) << "walking to (" << x << ", " << z << ")";
    EXPECT_TRUE(glowing()) << "the teleport point's glow, at (" << x << ", " << z << ")";
  }
  const auto& started = GetEventManager()->GetStartedEvents();
  EXPECT_TRUE(std::none_of(started.begin(), started.end(), [](const auto& event) { return event.first == "TP"; }));
  route.WalkTo(point.x, point.z);
  EXPECT_TRUE(StepUntil(game, [] { return MapNow() == field_steps::DungeonMap; }, 200)) << "the teleport point";
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
