// The field as a player sees it, drawn on the OpenGL device: the town at the
// new game's start (the hero, the square, the road, the well and the town's
// facilities), the first well floor with a slime fighting the hero (its
// walls, the swing's trail and the spark where it lands), the hero's sword
// raised in his hand as the swing's trail starts, and the tower's
// first floor in the thieves' ambush and after it (its hall, the thieves). Each picture is
// compared with the stored one within a tolerance and kept as an artefact;
// VORN_UPDATE_GOLDEN=1 stores new ones. The thieves are also looked for where
// they stand, against the same view of the hall without them, and the
// doorway's walls where they stand, in stone over the background of a view
// that ends just behind them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Camera/CurrentCamera.h"
#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Char/TCharacterModel.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Loop/ScreenSmash.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TTownLoop.h"
#include "field_loops/field_steps.h"
#include "support/golden_picture.h"

namespace {

using vorn_test::HeadlessGame;
using namespace field_steps;

constexpr uint32_t ConfirmButton = 0x10, FastButton = 0x20;

// How many pixels of the picture are near the colour (each channel within 40).
size_t PixelsNear(const vorn_test::Picture& picture, D3DCOLOR colour) {
  size_t count = 0;
  for (D3DCOLOR p : picture.pixels) count += vorn_test::PixelsDiffer(p, colour, 40) ? 0 : 1;
  return count;
}

constexpr uint32_t WalkButton = 0x1;

// How many pixels of the region (x0, y0) to (x1, y1) the test holds.
size_t PixelsWhere(const vorn_test::Picture& picture, UINT x0, UINT y0, UINT x1, UINT y1,
                   const std::function<bool(int r, int g, int b)>& holds) {
  size_t count = 0;
  for (UINT y = y0; y < y1; ++y) {
    for (UINT x = x0; x < x1; ++x) {
      const D3DCOLOR p = picture.pixels[y * picture.width + x];
      count += holds((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) ? 1 : 0;
    }
  }
  return count;
}

// Drawn 3D differs a little between Mesa versions at edges; the shapes must stay.
const vorn_test::PictureTolerance Tolerance{24, 3.0};

TEST(FieldPictures, TheTownAtTheStartShowsTheHeroTheSquareAndTheRoad) {
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  ASSERT_NE(NewGameIn<TTownLoop>(game, 1, TownMap), nullptr) << game.Log();
  game.Step(40);
  const vorn_test::Picture picture = game.ReadBackPicture();
  ASSERT_EQ(picture.width, 640u);
  ASSERT_EQ(picture.height, 480u);
  vorn_test::ExpectMatchesGolden(picture, std::string(FIELD_PICTURES_GOLDEN_DIR) + "/town_start.ppm",
                                 "field_town_start.ppm", Tolerance);
  // The hero's clothes (blue) stand in the middle of the picture.
  EXPECT_GT(PixelsWhere(picture, 260, 200, 380, 420, [](int r, int, int b) { return b > r + 40; }), 1500u);
  EXPECT_EQ(game.Close(), 0);
}

// The square as the hero sees it standing at `at` and looking along
// `looking`, the camera settled behind him and the town's name shown on
// arrival gone.
::testing::AssertionResult SeeTheSquare(HeadlessGame& game, const D3DXVECTOR3& at, const D3DXVECTOR3& looking,
                                        vorn_test::Picture* picture) {
  if (!NewGame(game)) return ::testing::AssertionFailure() << game.Log();
  Request(game, SceneTown, "twn00f_00_00a.bmap", 0);
  if (!StepUntil(game, [&] { return game.FrontLoop<TTownLoop>() != nullptr; }, 30)) {
    return ::testing::AssertionFailure() << "the square did not load: " << game.Log();
  }
  TTownLoop* town = game.FrontLoop<TTownLoop>();
  TCharacter& hero = *GetEventManager()->GetHero();
  hero.SetPosition(at);
  hero.GetControl().SetDirection(looking);
  game.Step(1);
  town->GetFieldCamera()->ResetBehind(town->TargetMatrix(), TTownLoop::BehindYaw(looking));
  game.Step(240);
  if (game.FrontLoop<TTownLoop>() != town) return ::testing::AssertionFailure() << "the hero left the square";
  *picture = game.ReadBackPicture();
  return ::testing::AssertionSuccess();
}

// The town square's sand road ends at the hall in the north, the magic
// guild, whose way in stands before the door drawn in its south face: seen
// from between the square's four posts, the door, its frame and its step
// stand at the road's end, a house front where the hero is taken inside.
TEST(FieldPictures, TheSquareShowsTheGuildsDoorAtTheEndOfItsRoad) {
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  vorn_test::Picture picture;
  ASSERT_TRUE(SeeTheSquare(game, D3DXVECTOR3(30.5f, 0, -17.8f), D3DXVECTOR3(0, 0, 1), &picture));
  vorn_test::ExpectMatchesGolden(picture, std::string(FIELD_PICTURES_GOLDEN_DIR) + "/square_guild_door.ppm",
                                 "field_square_guild_door.ppm", Tolerance);
  // The door's brown wood right of the hero's head, where the hall's pale
  // wall stood without it.
  const size_t wood =
      PixelsWhere(picture, 340, 150, 460, 280, [](int r, int g, int b) { return r > g + 10 && g > b + 5 && r < 150; });
  EXPECT_GT(wood, 6000u) << "the guild's door at the road's end";
  EXPECT_EQ(game.Close(), 0);
}

// The square's east wall holds the gates out of the town, each keeper
// standing at his own: seen from the square looking east, the gates' stone
// pillars and lintels rise over the wall with the people before them.
// The objects that draw the gates in the square's east wall.
constexpr uint32_t FirstGate = 50120, LastGate = 50128;

struct GateView {
  const char* golden;
  D3DXVECTOR3 at;
};

class SquareGatePictures : public ::testing::TestWithParam<GateView> {};

TEST_P(SquareGatePictures, TheEastWallShowsItsGatesWithTheirKeepersBeforeThem) {
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  vorn_test::Picture picture;
  ASSERT_TRUE(SeeTheSquare(game, GetParam().at, D3DXVECTOR3(1, 0, 0), &picture));
  vorn_test::ExpectMatchesGolden(picture, std::string(FIELD_PICTURES_GOLDEN_DIR) + "/" + GetParam().golden + ".ppm",
                                 std::string("field_") + GetParam().golden + ".ppm", Tolerance);
  // Against the same view with the gates hidden: their pillars, lintels and
  // doors cover a good part of the picture.
  for (uint32_t gate = FirstGate; gate <= LastGate; ++gate) {
    if (TEventObject* object = GetEventManager()->GetEventObject(gate)) object->Hide();
  }
  game.Step(1);
  const vorn_test::Picture without = game.ReadBackPicture();
  size_t covered = 0;
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    covered += vorn_test::PixelsDiffer(picture.pixels[i], without.pixels[i], 24) ? 1 : 0;
  }
  EXPECT_GT(covered, 20000u) << "pixels the gates draw";
  EXPECT_EQ(game.Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(EastWall, SquareGatePictures,
                         ::testing::Values(GateView{"square_gates_north", {55, 0, -17}},
                                           GateView{"square_gates_south", {55, 0, -46}}),
                         [](const ::testing::TestParamInfo<GateView>& info) {
                           return std::string(info.param.golden).substr(sizeof("square_gates_") - 1);
                         });

TEST(FieldPictures, TheWellFloorShowsItsWallsAndASlimeStruckByTheSword) {
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  ASSERT_NE(NewGameIn<TBattleLoop>(game, 0, DungeonMap), nullptr) << game.Log();
  TFieldObjectManager* objects = GetFieldManager()->GetObjectManager();
  // The hero starts at (3, 0, -3) facing -z: the slime stands just ahead.
  const D3DXVECTOR3 ahead(3.0f, 0.0f, -4.6f);
  objects->SpawnEnemyInArea(1, 1, ahead, ahead, D3DXVECTOR3(0, 0, 1), nullptr);
  game.Step(20);
  game.ScriptButtons({ConfirmButton});
  game.Step(9);
  const vorn_test::Picture picture = game.ReadBackPicture();
  vorn_test::ExpectMatchesGolden(picture, std::string(FIELD_PICTURES_GOLDEN_DIR) + "/dungeon_fight.ppm",
                                 "field_dungeon_fight.ppm", Tolerance);
  // The slime's green and the walls' pale stone are there to see.
  EXPECT_GT(PixelsNear(picture, 0x40A040), 1000u);
  EXPECT_GT(PixelsNear(picture, 0x8C8C98), 3000u);
  EXPECT_EQ(game.Close(), 0);
}

// Where a point of the world is drawn, in back-buffer pixels.
D3DXVECTOR2 OnScreen(const D3DXVECTOR3& point, const vorn_test::Picture& picture) {
  D3DXVECTOR3 projected;
  D3DXVec3TransformCoord(&projected, &point, &GetCurrentCamera()->GetViewCamera()->GetViewProjectionMatrix());
  return {(projected.x + 1.0f) * 0.5f * picture.width, (1.0f - projected.y) * 0.5f * picture.height};
}

// The blade's steel: pale and nearly grey. The guard's brass: yellow.
bool Steel(int r, int g, int b) { return r > 0x90 && std::abs(r - b) < 0x30 && std::abs(g - b) < 0x30; }
bool Brass(int r, int g, int b) { return r > 0x70 && g > 0x50 && b + 0x40 < r && b + 0x20 < g; }

constexpr uint32_t FirstSwingMotion = 23;
// How far along the hand's -z the sword's guard lies.
constexpr float GuardDepth = 0.13f;

TEST(FieldPictures, TheSwingStartsItsTrailAtTheSwordRaisedInTheHerosHand) {
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  TBattleLoop* floor = NewGameIn<TBattleLoop>(game, 0, DungeonMap);
  ASSERT_NE(floor, nullptr) << game.Log();
  game.Step(20);
  TCharacter& hero = *GetEventManager()->GetHero();
  // The hero turns to the north wall, three paces ahead, so that the camera
  // behind him has the west way's length to stand back in (the camera keeps
  // inside the way).
  const D3DXVECTOR3 north(0, 0, 1);
  hero.GetControl().SetDirection(north);
  game.Step(1);
  floor->GetFieldCamera()->ResetBehind(floor->TargetMatrix(), TBattleLoop::BehindYaw(north));
  game.Step(20);
  // The trail is shown from the swing's third frame on; two frames later the
  // sword stands raised over the hero's head where its trail begins.
  game.ScriptButtons({ConfirmButton});
  ASSERT_TRUE(StepUntil(game, [&] { return hero.GetModel().GetPart(0)->motion == FirstSwingMotion; }, 6));
  game.Step(4);
  const vorn_test::Picture picture = game.ReadBackPicture();
  vorn_test::ExpectMatchesGolden(picture, std::string(FIELD_PICTURES_GOLDEN_DIR) + "/swing_start.ppm",
                                 "field_swing_start.ppm", Tolerance);
  // At the guard the sword's brass; its steel along the blade up to the
  // trail's near edge and at its far edge (the trail follows the hand's -z).
  const D3DXMATRIX& hand = *hero.GetPart(0)->GetWorldMatrix();
  const D3DXVECTOR3 grip(hand._41, hand._42, hand._43), along(-hand._31, -hand._32, -hand._33);
  const TItem& sword = *GetItemManager()->GetEquipped(TItem::KindWeapon, 0);
  const float reach = sword.weaponValues[0], blade = sword.weaponValues[1];
  auto around = [&](float depth, bool (*holds)(int, int, int)) {
    const D3DXVECTOR2 at = OnScreen(grip + along * depth, picture);
    const UINT x = static_cast<UINT>(std::clamp(at.x, 6.0f, picture.width - 7.0f));
    const UINT y = static_cast<UINT>(std::clamp(at.y, 6.0f, picture.height - 7.0f));
    return PixelsWhere(picture, x - 6, y - 6, x + 7, y + 7, holds);
  };
  EXPECT_GT(around(GuardDepth, Brass), 3u) << "the guard at the hand";
  for (const float depth : {0.4f * blade, 0.7f * blade, blade, reach}) {
    EXPECT_GT(around(depth, Steel), 3u) << "the blade " << depth << " along the hand";
  }
  EXPECT_EQ(game.Close(), 0);
}

// The tower's stone: a warm grey, light or shaded, never the black of the
// space beyond the hall.
bool Stone(int r, int g, int b) { return r >= g && g >= b && r - b >= 6 && r - b <= 45 && r >= 0x38; }
bool Blue(int r, int, int b) { return b > r + 40; }
bool Red(int r, int g, int) { return r > 0xC0 && g < 0x60; }

// What every tower picture shows: the hall's floor below the horizon and
// its walls in their stone above it, the hero in the middle and the
// interface's centre gauge at the top.
void ExpectTheHallTheHeroAndTheInterface(const vorn_test::Picture& picture) {
  EXPECT_GT(PixelsWhere(picture, 0, 300, 640, 480, Stone), 60000u) << "the floor";
  EXPECT_GT(PixelsWhere(picture, 0, 100, 640, 250, Stone), 25000u) << "the walls";
  EXPECT_GT(PixelsWhere(picture, 260, 200, 380, 420, Blue), 1500u) << "the hero";
  EXPECT_GT(PixelsWhere(picture, 280, 0, 360, 70, Red), 500u) << "the interface";
}

// A figure's box on the screen: from its head down to its feet, half as wide
// as it is tall, about the point under it; empty behind the camera.
struct ScreenBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  bool Holds(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

ScreenBox FigureBox(const vornSDK::DX8::CCamera& camera, const D3DXVECTOR3& feet) {
  constexpr float Height = 1.6f;  // a person figure's
  D3DXVECTOR3 view;
  D3DXVec3TransformCoord(&view, &feet, &camera.GetViewMatrix());
  if (view.z <= 0.0f) return {};
  const D3DXVECTOR2 low = camera.WorldToScreen(feet, true);
  const D3DXVECTOR2 high = camera.WorldToScreen(feet + D3DXVECTOR3(0, Height, 0), true);
  const float tall = low.y - high.y;
  return {static_cast<int>(low.x - tall / 4), static_cast<int>(high.y), static_cast<int>(low.x + tall / 4),
          static_cast<int>(low.y)};
}

// Of the pixels of the box on the picture and outside the hiding box: how
// many there are, and the share of them that differ between the two
// pictures (a channel by more than 40).
std::pair<size_t, double> Differing(const vorn_test::Picture& a, const vorn_test::Picture& b, const ScreenBox& box,
                                    const ScreenBox& hiding) {
  size_t differing = 0, all = 0;
  for (int y = std::max(box.y0, 0); y < std::min(box.y1, static_cast<int>(a.height)); ++y) {
    for (int x = std::max(box.x0, 0); x < std::min(box.x1, static_cast<int>(a.width)); ++x) {
      if (hiding.Holds(x, y)) continue;
      differing += vorn_test::PixelsDiffer(a.pixels[y * a.width + x], b.pixels[y * b.width + x], 40) ? 1 : 0;
      ++all;
    }
  }
  return {all, all == 0 ? 0.0 : static_cast<double>(differing) / static_cast<double>(all)};
}

// The field enemies the picture shows differ, where each stands, from the
// same view of the hall without them: the field stopped (its camera held),
// the enemies moved far off and the frame drawn again. A figure is looked
// at only where the picture shows it and the hero does not stand before it.
// Answers how many were looked at.
size_t ExpectTheEnemiesWhereTheyStand(HeadlessGame& game, const vorn_test::Picture& picture) {
  TBattleLoop& loop = *game.FrontLoop<TBattleLoop>();
  const vornSDK::DX8::CCamera& camera = loop.GetViewCamera();
  const ScreenBox hero = FigureBox(camera, loop.GetHeroCharacter()->GetPosition());
  std::vector<std::pair<TCharacter*, D3DXVECTOR3>> enemies;
  for (const auto& [id, enemy] : *GetFieldManager()->GetEnemies()) {
    enemies.emplace_back(enemy.get(), enemy->GetPosition());
  }
  FieldStopFlag = 1;
  for (const auto& [enemy, at] : enemies) enemy->SetPosition(at + D3DXVECTOR3(1000.0f, 0.0f, 1000.0f));
  game.Step(1);
  const vorn_test::Picture empty = game.ReadBackPicture();
  FieldStopFlag = 0;
  size_t seen = 0;
  for (const auto& [enemy, at] : enemies) {
    const ScreenBox box = FigureBox(camera, at);
    if (box.Empty()) continue;
    const auto [shown, share] = Differing(picture, empty, box, hero);
    const size_t area = static_cast<size_t>(box.x1 - box.x0) * static_cast<size_t>(box.y1 - box.y0);
    if (shown * 4 < area) continue;  // off the picture or behind the hero
    ++seen;
    EXPECT_GT(share, 0.25) << "the enemy at (" << at.x << ", " << at.z << "), seen " << box.x0 << "-" << box.x1
                           << " by " << box.y0 << "-" << box.y1;
  }
  return seen;
}

// A wall of the hall: its face toward the eye, an upright rectangle along x
// at depth z, from x0 to x1 and from the floor to the wall's top.
struct WallFace {
  float x0, x1, z, top;
};

// The first floor's ambush ground is parted from its stairs up by a wall
// with a doorway in the middle: its two halves, seen from the ground.
const WallFace DoorwayWalls[] = {{24.5f, 31.0f, -68.2f, 3.0f}, {35.0f, 43.5f, -68.2f, 3.0f}};

// The walls found where they stand: the frame drawn again with the view
// ending just behind them, so that nothing farther shows where they do not,
// their faces show stone over the background at points spread over them
// (those the picture holds and no figure stands before). Answers how many
// points were looked at.
size_t ExpectTheWallsWhereTheyStand(HeadlessGame& game, const std::vector<WallFace>& walls,
                                    const std::vector<ScreenBox>& figures) {
  constexpr float Behind = 0.5f;  // the walls are 0.4 thick
  TBattleLoop& loop = *game.FrontLoop<TBattleLoop>();
  vornSDK::DX8::CCamera& camera = loop.GetViewCamera();
  const vornSDK::DX8::CViewFrustum planes = camera.GetFrustum();
  const float degrees = camera.GetFieldOfView() / 0.017453292f;
  std::vector<D3DXVECTOR3> points;
  float farthest = 0.0f;
  for (const WallFace& wall : walls) {
    for (float x = wall.x0 + 0.25f; x < wall.x1; x += 0.5f) {
      for (float y = 0.25f; y < wall.top; y += 0.5f) {
        points.emplace_back(x, y, wall.z);
        D3DXVECTOR3 view;
        D3DXVec3TransformCoord(&view, &points.back(), &camera.GetViewMatrix());
        farthest = std::max(farthest, view.z);
      }
    }
  }
  camera.SetPerspective(planes.nearDistance, farthest + Behind, degrees, 640, 480);
  loop.Draw();
  const vorn_test::Picture cut = game.ReadBackPicture();
  camera.SetPerspective(planes.nearDistance, planes.farDistance, degrees, 640, 480);
  vorn_test::KeepPicture(cut, "field_tower_ambush_walls.ppm");
  size_t looked = 0, stone = 0;
  for (const D3DXVECTOR3& point : points) {
    D3DXVECTOR3 view;
    D3DXVec3TransformCoord(&view, &point, &camera.GetViewMatrix());
    if (view.z <= planes.nearDistance) continue;
    const D3DXVECTOR2 at = camera.WorldToScreen(point, true);
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    if (x < 0 || y < 0 || x >= static_cast<int>(cut.width) || y >= static_cast<int>(cut.height)) continue;
    bool hidden = false;
    for (const ScreenBox& figure : figures) hidden = hidden || figure.Holds(x, y);
    if (hidden) continue;
    ++looked;
    const D3DCOLOR p = cut.pixels[y * cut.width + x];
    stone += Stone((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) ? 1 : 0;
  }
  EXPECT_GE(stone * 10, looked * 9) << stone << " of " << looked
                                    << " points of the walls show their stone (the artefact field_tower_ambush_walls.ppm)";
  return looked;
}

TEST(FieldPictures, TheTowersFirstFloorShowsItsHallTheHeroAndTheThievesInTheAmbushAndAfterIt) {
  HeadlessGame::UseGlDevice();
  HeadlessGame game;
  ASSERT_TRUE(NewGame(game)) << game.Log();
  // The ambush's scene plays on arrival, then its fight begins on the
  // floor's fight map once the picture has shattered and its pieces fallen.
  Request(game, SceneDungeon, "dun03_00_01.bmap");
  bool pressed = false;
  auto fighting = [&game] {
    const auto* field = GetFieldManager()->GetCurrentField();
    return game.FrontLoop<TBattleLoop>() != nullptr && field != nullptr && field->mapFile == "id_02_01.bmap" &&
           !GetEventManager()->IsBusy() && GetInterfaceManager()->fadeLevel == 0.0f && GetScreenSmash() == nullptr;
  };
  for (int frame = 0; frame < 3000 && !fighting(); ++frame) {
    const bool press = !pressed && GetMessageWindow()->pageMarkShown;
    game.HoldButtons(FastButton | (press ? ConfirmButton : 0));
    pressed = press;
    game.Step(1);
  }
  ASSERT_TRUE(fighting()) << game.Log();
  // The hero steps toward the wall before the stairs up, out of the thieves' ring.
  game.HoldButtons(WalkButton);
  game.Step(12);
  game.HoldButtons(0);
  const vorn_test::Picture ambush = game.ReadBackPicture();
  vorn_test::ExpectMatchesGolden(ambush, std::string(FIELD_PICTURES_GOLDEN_DIR) + "/tower_ambush.ppm",
                                 "field_tower_ambush.ppm", Tolerance);
  ExpectTheHallTheHeroAndTheInterface(ambush);
  {
    TBattleLoop& loop = *game.FrontLoop<TBattleLoop>();
    std::vector<ScreenBox> figures{FigureBox(loop.GetViewCamera(), loop.GetHeroCharacter()->GetPosition())};
    for (const auto& [id, enemy] : *GetFieldManager()->GetEnemies()) {
      figures.push_back(FigureBox(loop.GetViewCamera(), enemy->GetPosition()));
    }
    EXPECT_GE(ExpectTheWallsWhereTheyStand(game, {std::begin(DoorwayWalls), std::end(DoorwayWalls)}, figures), 40u)
        << "the doorway's walls in the view";
  }
  EXPECT_GE(ExpectTheEnemiesWhereTheyStand(game, ambush), 2u) << "thieves in the view";
  // Back on the floor from the stairs up, the ambush over.
  GetFieldManager()->LeaveMap();
  Request(game, SceneDungeon, "dun03_00_01.bmap", 1);
  game.Step(40);
  const vorn_test::Picture after = game.ReadBackPicture();
  vorn_test::ExpectMatchesGolden(after, std::string(FIELD_PICTURES_GOLDEN_DIR) + "/tower_after_ambush.ppm",
                                 "field_tower_after_ambush.ppm", Tolerance);
  ExpectTheHallTheHeroAndTheInterface(after);
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
