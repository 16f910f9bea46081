// The square's gates in tk00: every keeper stands at the gate he keeps,
// drawn in the square's east wall (or at the house door its man keeps), and
// answers when spoken to from in front; each gate's trigger lies in its
// door's mouth, the people who wait for a pass stand by the gate they wait
// at, and at both of the square's stages nobody stands in a row of evenly
// spaced people, as a crowd set out on a grid would.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Loop/TTownLoop.h"
#include "dx/dx8_3d/vornFrame.h"
#include "field_loops/field_steps.h"
#include "support/game/headless_game.h"
#include "support/replay/route.h"

namespace {

using vorn_test::HeadlessGame;

constexpr const char* Square = "twn00f_00_00a.bmap";
constexpr uint32_t StoneFlag = 7;
constexpr uint32_t ConfirmButton = 0x10, CheckButton = 0x80;

// The square's drawn gates, by the number of the object that draws each.
constexpr uint32_t RientsBarracks = 50120, CastleGate = 50121, BarsaPassage = 50122, RiboPalace = 50123,
                   SejenmCathedral = 50124, ZemeaBarracks = 50125, TowerGate = 50126, TandridgeCatacombs = 50127,
                   EnroadCavern = 50128, HouseDoor = 50129, ScholarsDoor = 50130;

// Who keeps which gate.
struct Keeper {
  uint32_t keeper;
  const char* name;
  uint32_t gate;
};
constexpr Keeper Keepers[] = {
    {50022, "ゼンデ", BarsaPassage},         {50026, "マクス", RiboPalace},
    {52010, "マウロージ", SejenmCathedral},  {52011, "ジェトゥ", SejenmCathedral},
    {52012, "アルロ", TandridgeCatacombs},   {52013, "アンジーニ", EnroadCavern},
    {51009, "ディトマン", RientsBarracks},   {51010, "ノイヴィ", RientsBarracks},
    {52009, "デフィオ", ZemeaBarracks},      {51011, "城内門番１", CastleGate},
    {51012, "城内門番２", CastleGate},       {50008, "ジウバ", TowerGate},
    {50018, "レック", HouseDoor},
};

D3DXVECTOR3 PositionOf(uint32_t number) {
  return field_steps::ObjectOnMap(number).GetFrame()->GetPosition();
}

float Apart(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

class SquareGates : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(field_steps::NewGameIn<TTownLoop>(game, SceneTown, Square), nullptr) << game.Log();
    game.Step(2);
  }

  // The gate drawn by the object: shown, with a mesh of its own. Its
  // position is the foot of its door; its facing points out of it.
  ::testing::AssertionResult Drawn(uint32_t gate) {
    TEventObject* object = GetEventManager()->GetEventObject(gate);
    if (object == nullptr) return ::testing::AssertionFailure() << "no object " << gate << " on " << Square;
    if (!object->IsVisible() || object->GetVisualMesh() == nullptr) {
      return ::testing::AssertionFailure() << "object " << gate << " draws nothing";
    }
    return ::testing::AssertionSuccess();
  }

  // Where the point stands from the gate: how far out in front of it and how
  // far along its face.
  static void FromTheGate(uint32_t gate, const D3DXVECTOR3& at, float* out, float* along) {
    const D3DXVECTOR3 door = field_steps::ObjectOnMap(gate).GetFrame()->GetPosition();
    const D3DXVECTOR3 facing = OutOf(gate);
    const float dx = at.x - door.x, dz = at.z - door.z;
    *out = dx * facing.x + dz * facing.z;
    *along = std::fabs(dx * facing.z - dz * facing.x);
  }

  // The way out of the gate's door, along the ground.
  static D3DXVECTOR3 OutOf(uint32_t gate) {
    const D3DXMATRIX& world = *field_steps::ObjectOnMap(gate).GetFrame()->GetWorldMatrix();
    const float length = std::hypot(world._31, world._33);
    return {world._31 / length, 0, world._33 / length};
  }

  HeadlessGame game;
};

TEST_F(SquareGates, EveryKeeperStandsBeforeTheGateHeKeeps) {
  for (const auto& row : Keepers) {
    ASSERT_TRUE(Drawn(row.gate)) << row.name << "'s gate";
    float out = 0, along = 0;
    FromTheGate(row.gate, PositionOf(row.keeper), &out, &along);
    EXPECT_TRUE(out > 0.4f && out < 2.0f && along < 2.2f)
        << row.name << " (" << row.keeper << ") stands " << out << " out of and " << along << " along his gate";
    // He faces the square, his back to the gate.
    const D3DXVECTOR3 looks = field_steps::ObjectOnMap(row.keeper).GetCharacter()->GetDirection();
    const D3DXVECTOR3 away = OutOf(row.gate);
    EXPECT_GT(looks.x * away.x + looks.z * away.z, 0.5f) << row.name << " looks (" << looks.x << ", " << looks.z << ")";
  }
}

// Spoken to from a step in front, each keeper answers under his own plate:
// the hero walks up to him by the stick, as a player comes from the square
// (straight at him or from either side), turns to him and presses the check
// button; his gate's trigger beside him does not take the hero on the way.
TEST_F(SquareGates, EachKeeperTalksWhenSpokenToFromInFront) {
  const struct {
    uint32_t keeper;
    const char* plate;
  } keepers[] = {
      {50022, "【削岩斧】のゼンデ"},          {50026, "迷宮案内のマクス"},
      {52010, "ゼメア教国番兵 マウロージ"},   {52011, "ゼメア教国番兵 ジェトゥ"},
      {52012, "ゼメア教国番兵 アルロ"},       {52013, "ゼメア教国番兵 アンジーニ"},
      {51009, "リアンツ帝国番兵 ディトマン"}, {51010, "リアンツ帝国番兵 ノイヴィ"},
      {52009, "ゼメア教国番兵 デフィオ"},     {50008, "切れ者のジウバ"},
      {50018, "気楽なレック"},
  };
  constexpr float Step = 1.2f, SetDown = 4.0f;
  TCharacter& hero = *GetEventManager()->GetHero();
  vorn_test::Route route(game, 1);
  for (const auto& row : keepers) {
    for (const float side : {-0.7f, 0.0f, 0.7f}) {  // radians off his facing
      ASSERT_TRUE(field_steps::StepUntil(game, [] { return !GetEventManager()->IsBusy(); }, 600)) << row.plate;
      const D3DXVECTOR3 at = PositionOf(row.keeper);
      const D3DXVECTOR3 looks = field_steps::ObjectOnMap(row.keeper).GetCharacter()->GetDirection();
      const float c = std::cos(side), s = std::sin(side);
      const D3DXVECTOR3 from(looks.x * c - looks.z * s, 0, looks.x * s + looks.z * c);
      hero.SetPosition({at.x + from.x * SetDown, 0, at.z + from.z * SetDown});
      game.Step(2);
      route.WalkTo(at.x + from.x * Step, at.z + from.z * Step, 0.3f, 600);
      route.Face(at.x, at.z);
      const D3DXVECTOR3 stands = hero.GetPosition();
      GetMessageWindow()->speakerName.clear();
      game.ScriptButtons({CheckButton, 0});
      std::string plate;
      for (int frame = 0; frame < 120 && plate.empty(); ++frame) {
        game.Step();
        plate = GetMessageWindow()->speakerName;
      }
      EXPECT_EQ(plate, row.plate) << "at (" << at.x << ", " << at.z << ") spoken to from (" << stands.x << ", "
                                  << stands.z << ")";
      // Through the talk, a press at each page mark.
      for (int frame = 0; frame < 3000 && GetEventManager()->IsEventRunning(); ++frame) {
        game.HoldButtons(GetMessageWindow()->pageMarkShown && frame % 2 == 0 ? ConfirmButton : 0);
        game.Step();
      }
      game.HoldButtons(0);
      EXPECT_FALSE(GetEventManager()->IsEventRunning()) << row.plate << "'s talk ends";
    }
  }
  EXPECT_EQ(game.Close(), 0);
}

TEST_F(SquareGates, EachGatesTriggerLiesBeforeItsDoorAndThePassSeekersWaitByTheirGates) {
  // A trigger in its door's mouth: a hero who walks into the door up to its
  // face meets its sphere (its record's radius, scaled, and his body's), and
  // it lies no further along than the half of a double door; yet a hero who
  // stands before a keeper of that gate where his body stops him, from in
  // front or from either side as he comes from the square, is outside it,
  // so that the keeper answers and the gate does not take him. The pass
  // seekers wait a few paces from theirs.
  constexpr float HeroRadius = 0.5f, KeeperRadius = 0.4f, MostAlong = 0.7f, SeekersReach = 5.6f;
  const struct {
    uint32_t object;
    const char* what;
    uint32_t gate;
    bool trigger;
  } placed[] = {
      {50100, "the tower's gate trigger", TowerGate, true},
      {50101, "the catacombs' gate trigger", TandridgeCatacombs, true},
      {50102, "the empire's gate trigger", RientsBarracks, true},
      {50103, "the palace's gate trigger", RiboPalace, true},
      {50104, "the house's gate trigger", HouseDoor, true},
      {50105, "the castle's second gate trigger", CastleGate, true},
      {50106, "the castle's first gate trigger", CastleGate, true},
      {50014, "キリサス, who asks for a pass", RientsBarracks, false},
      {51007, "ミヒャル, who cannot give one", CastleGate, false},
  };
  for (const auto& row : placed) {
    ASSERT_TRUE(Drawn(row.gate)) << row.what;
    float out = 0, along = 0;
    FromTheGate(row.gate, PositionOf(row.object), &out, &along);
    if (!row.trigger) {
      EXPECT_TRUE(out > 0 && std::hypot(out, along) < SeekersReach)
          << row.what << " stands " << out << " out of and " << along << " along its gate";
      continue;
    }
    const TEventObject& object = field_steps::ObjectOnMap(row.object);
    ASSERT_TRUE(object.HasTrigger()) << row.what;
    const float reach = object.GetScale().x * object.GetTrigger()->GetRadius() + HeroRadius;
    EXPECT_TRUE(out > 0 && out - HeroRadius < reach && along < MostAlong)
        << row.what << " stands " << out << " out of and " << along << " along its gate: a hero at the door's face is "
        << out - HeroRadius << " from it, its sphere reaches " << reach;
    for (const auto& [keeper, name, gate] : Keepers) {
      if (gate != row.gate) continue;
      const D3DXVECTOR3 at = PositionOf(keeper);
      const D3DXVECTOR3 looks = field_steps::ObjectOnMap(keeper).GetCharacter()->GetDirection();
      for (const float side : {-0.7f, 0.0f, 0.7f}) {  // radians off his facing
        const float c = std::cos(side), s = std::sin(side);
        const float touch = KeeperRadius + HeroRadius;
        const D3DXVECTOR3 stops(at.x + (looks.x * c - looks.z * s) * touch, 0,
                                at.z + (looks.x * s + looks.z * c) * touch);
        EXPECT_GE(Apart(stops, PositionOf(row.object)), reach)
            << row.what << " reaches a hero who stands at (" << stops.x << ", " << stops.z << ") before " << name;
      }
    }
  }
  // テオラーリ's round takes him in at the ゼメア barracks' door and out
  // again, then in at his own house's door and out.
  ASSERT_TRUE(Drawn(ScholarsDoor));
  for (const auto& [point, door] : {std::pair{2110u, ZemeaBarracks}, std::pair{2111u, ZemeaBarracks},
                                    std::pair{2115u, ScholarsDoor}, std::pair{2116u, ScholarsDoor}}) {
    float out = 0, along = 0;
    FromTheGate(door, GetEventManager()->GetEventPoint(point).position, &out, &along);
    EXPECT_TRUE(out > 0 && out < 1.0f && along < 0.3f) << "point " << point << ": " << out << " out, " << along;
  }
}

struct SquareStage {
  const char* map;
  uint16_t stone;  // the flag the stone sets, which brings the square to its next stage
};

class SquarePeople : public ::testing::TestWithParam<SquareStage> {};

TEST_P(SquarePeople, NoThreeStandInAnEvenlySpacedRow) {
  HeadlessGame game;
  ASSERT_TRUE(field_steps::NewGame(game)) << game.Log();
  GetEventManager()->SetGlobalFlag(StoneFlag, GetParam().stone);
  field_steps::Request(game, SceneTown, GetParam().map);
  ASSERT_TRUE(field_steps::StepUntil(game, [&] { return game.FrontLoop<TTownLoop>() != nullptr; }, 60)) << game.Log();
  game.Step(2);
  std::vector<std::pair<uint32_t, D3DXVECTOR3>> people;
  const TCharacter* hero = GetEventManager()->GetHero();
  for (const auto& [number, object] : GetEventManager()->GetEventObjects()) {
    if (object->GetCharacter() != nullptr && object->GetCharacter() != hero && object->IsVisible()) {
      people.emplace_back(number, object->GetFrame()->GetPosition());
    }
  }
  ASSERT_GE(people.size(), 20u);
  std::ostringstream rows;
  for (const auto& a : people) {
    for (const auto& b : people) {
      for (const auto& c : people) {
        if (a.first >= c.first || b.first == a.first || b.first == c.first) continue;
        const D3DXVECTOR3 middle((a.second.x + c.second.x) / 2, 0, (a.second.z + c.second.z) / 2);
        if (Apart(a.second, c.second) <= 8.0f && Apart(b.second, middle) < 0.3f) {
          rows << " " << a.first << "-" << b.first << "-" << c.first;
        }
      }
    }
  }
  EXPECT_EQ(rows.str(), "") << "people in a row on " << GetParam().map;
  EXPECT_EQ(game.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothStages, SquarePeople,
                         ::testing::Values(SquareStage{"twn00f_00_00a.bmap", 0}, SquareStage{"twn00f_00_00b.bmap", 1}),
                         [](const ::testing::TestParamInfo<SquareStage>& info) {
                           return info.param.stone == 0 ? std::string("first") : std::string("after_the_stone");
                         });

}  // namespace
