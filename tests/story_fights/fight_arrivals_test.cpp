// The first frames of each of the tower's four fights in tk00 on the sample
// game, as the scene's shattering picture gives way to them: the hero
// arrives standing on the floor of the fight map, and the foe whose fall
// ends the fight (the lead thief, the Guardian, the band leader, the demon)
// stands in the picture beside him, not hidden behind his back, near enough
// to be seen through the hall's fog. No two bodies on the field (the hero's,
// his companions', the foes') stand inside each other, at the fight's first
// frame or while the foes close in on him over its first seconds, and at the
// first frame no foe stands hidden behind another in the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Camera/CurrentCamera.h"
#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Loop/TBattleLoop.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "fight_openings.h"
#include "field_steps.h"
#include "support/picture_sight.h"
#include "tower_maps.h"

namespace {

using vorn_test::HeadlessGame;

// A figure's chest, at the hero's height and at the demon's and the
// Guardian's greater one; the most of a person the fog may hide.
constexpr float Chest = 1.3f;
constexpr float MostFog = 2.0f / 3;

using Sight = vorn_test::PictureSight;

// Where a point of the world falls in the picture of the field camera.
Sight Look(const D3DXVECTOR3& world) {
  return vorn_test::SightOf(GetCurrentCamera()->GetViewCamera()->GetViewProjectionMatrix(), world);
}

// How wide half of a body of the radius at the point is drawn, in pixels.
float HalfWidth(const D3DXVECTOR3& at, float radius) {
  const D3DXVECTOR3 eye = GetCameraEyeNode()->GetPosition();
  D3DXVECTOR3 across(at.z - eye.z, 0, eye.x - at.x);
  D3DXVec3Normalize(&across, &across);
  return std::fabs(Look(at + across * radius).x - Look(at).x);
}

// "" when the foe stands in the picture, in front of the far plane and not
// lost in the fog, with the hero's body and its own apart across the picture.
std::string Unseen(const TCharacter& hero, const TCharacter& foe) {
  const D3DXVECTOR3 heroChest = hero.GetPosition() + D3DXVECTOR3(0, Chest, 0);
  const D3DXVECTOR3 foeChest = foe.GetPosition() + D3DXVECTOR3(0, Chest, 0);
  const Sight him = Look(heroChest), it = Look(foeChest);
  const std::string at = " (at " + std::to_string(it.x) + ", " + std::to_string(it.y) + ", " +
                         std::to_string(it.depth) + " deep; the hero at " + std::to_string(him.x) + ")";
  if (it.depth <= 0) return "behind the eye";
  if (!it.InThePicture()) return "outside the picture" + at;
  if (it.beyondFar) return "beyond the far plane" + at;
  const vornSDK::DX8::CD3D8& device = vornSDK::DX8::CD3D8::GetInstance();
  if (device.fogEnabled && device.fogEnd > device.fogStart &&
      (it.depth - device.fogStart) / (device.fogEnd - device.fogStart) > MostFog) {
    return "lost in the fog" + at;
  }
  if (it.depth > him.depth && std::fabs(it.x - him.x) < HalfWidth(heroChest, hero.GetRadius()) +
                                                              HalfWidth(foeChest, foe.GetRadius())) {
    return "behind the hero" + at;
  }
  return "";
}

struct Fight {
  const char* map;
  uint32_t leaderPoint;
};
const Fight Fights[] = {{"id_02_01.bmap", 101}, {"id_03_01.bmap", 100}, {"id_05_01.bmap", 100}, {"id_06_01.bmap", 100}};

class FightArrival : public testing::TestWithParam<Fight> {};

TEST_P(FightArrival, TheHeroStandsOnTheFloorFromTheFirstFrameAndTheFoeWhoseFallEndsItBesideHim) {
  const Fight& fight = GetParam();
  HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  // As the scene's last frame hands over: its loop gone, the loading loop alone.
  field_steps::Request(game, SceneDungeon, fight.map);
  game.Step(1);
  ASSERT_NE(game.FrontLoop<TBattleLoop>(), nullptr) << game.Log();
  const TCharacter* foe = nullptr;
  for (int frame = 0; frame < 20; ++frame) {
    game.Step(1);
    ASSERT_TRUE(tower::On(fight.map));
    const TCharacter& hero = *GetEventManager()->GetHero();
    EXPECT_NEAR(hero.GetPosition().y, 0.0f, 0.001f) << "frame " << frame;
    // The first frame in which the fight's foe stands on the field.
    if (foe == nullptr && (foe = tower::EnemyOn(fight.leaderPoint)) != nullptr) {
      EXPECT_EQ(Unseen(hero, *foe), "") << "frame " << frame;
    }
  }
  EXPECT_NE(foe, nullptr) << "the fight began";
  tower::DropEvent();
  EXPECT_EQ(game.Close(), 0);
}

// Every body on the field: the hero's side and the foes, with hit points or not.
std::vector<const TCharacter*> Bodies() {
  std::vector<const TCharacter*> bodies;
  for (const auto& [id, character] : GetFieldManager()->GetHeroSide()) {
    if (character != nullptr) bodies.push_back(character);
  }
  if (TFieldManager::CharacterMap* enemies = GetFieldManager()->GetEnemies()) {
    for (const auto& [id, enemy] : *enemies) bodies.push_back(enemy.get());
  }
  return bodies;
}

// The pairs of bodies that stand inside each other by more than a rounding.
std::string Overlaps() {
  constexpr float Rounding = 0.05f;
  const std::vector<const TCharacter*> bodies = Bodies();
  std::ostringstream found;
  for (size_t a = 0; a < bodies.size(); ++a) {
    for (size_t b = a + 1; b < bodies.size(); ++b) {
      const D3DXVECTOR3 pa = bodies[a]->GetPosition(), pb = bodies[b]->GetPosition();
      const float apart = std::hypot(pa.x - pb.x, pa.z - pb.z);
      const float least = bodies[a]->GetRadius() + bodies[b]->GetRadius();
      if (apart < least - Rounding) {
        found << " " << bodies[a]->GetId() << " at (" << pa.x << ", " << pa.z << ") and " << bodies[b]->GetId()
              << " at (" << pb.x << ", " << pb.z << "), " << apart << " apart for " << least << ";";
      }
    }
  }
  return found.str();
}

// The pairs of foes one of whom stands behind the other in the field
// camera's picture, a quarter of his figure's width or more hidden by the
// nearer one's: seen so, two people read as one standing inside the other.
std::string HiddenBehind() {
  std::vector<std::pair<Sight, float>> foes;  // where each chest is seen, and half its width
  if (TFieldManager::CharacterMap* enemies = GetFieldManager()->GetEnemies()) {
    for (const auto& [id, enemy] : *enemies) {
      const D3DXVECTOR3 chest = enemy->GetPosition() + D3DXVECTOR3(0, Chest, 0);
      const Sight seen = Look(chest);
      if (seen.InThePicture()) foes.emplace_back(seen, HalfWidth(chest, enemy->GetRadius()));
    }
  }
  std::ostringstream found;
  for (size_t a = 0; a < foes.size(); ++a) {
    for (size_t b = a + 1; b < foes.size(); ++b) {
      const auto& [near, nearHalf] = foes[a].first.depth < foes[b].first.depth ? foes[a] : foes[b];
      const auto& [far, farHalf] = foes[a].first.depth < foes[b].first.depth ? foes[b] : foes[a];
      const float covered = std::min(near.x + nearHalf, far.x + farHalf) - std::max(near.x - nearHalf, far.x - farHalf);
      if (covered > farHalf / 2) {
        found << " the one at x " << far.x << " behind the one at x " << near.x << ";";
      }
    }
  }
  return found.str();
}

// Each fight reached as a player reaches it, through its scene on the floor
// before, the hero standing where he arrives while the foes come at him.
TEST(FightBodies, NoTwoBodiesStandInsideEachOtherAtAFightsStartOrAsTheFoesCloseIn) {
  constexpr int CloseIn = 240;  // six seconds
  for (const tower::FightOpening& opening : tower::FightOpenings) {
    HeadlessGame game;
    std::string why;
    ASSERT_TRUE(tower::PlayIntoTheFight(game, opening, why)) << why << "\n" << game.Log();
    std::string first, hidden;
    int standing = 0;
    for (int frame = 0; frame < CloseIn && first.empty(); ++frame) {
      game.Step(1);
      ASSERT_TRUE(tower::On(opening.fightMap)) << opening.script;
      THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
      hero.SetHp(hero.GetMaxHp());
      const std::vector<const TCharacter*> bodies = Bodies();
      // As the foes first stand on the field, before any has moved.
      if (static_cast<int>(bodies.size()) > standing && bodies.size() > 1) hidden = HiddenBehind();
      standing = std::max(standing, static_cast<int>(bodies.size()));
      const std::string overlaps = Overlaps();
      if (!overlaps.empty()) first = "frame " + std::to_string(frame) + ":" + overlaps;
    }
    EXPECT_GE(standing, 2) << opening.script << ": the hero and his foes";
    EXPECT_EQ(first, "") << opening.fightMap;
    EXPECT_EQ(hidden, "") << opening.fightMap << ", at the first frame of its foes";
    tower::DropEvent();
    EXPECT_EQ(game.Close(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Tower, FightArrival, testing::ValuesIn(Fights),
                         [](const testing::TestParamInfo<Fight>& info) {
                           std::string name = info.param.map;
                           return name.substr(3, 5);
                         });

}  // namespace
