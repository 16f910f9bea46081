// The sample's monsters walk on the real dungeon floor: a slime spawned at its
// pop point, with the hero placed a few steps up its corridor, closes on the
// hero by its own motions' steps until it is within reach of an attack.
#include <gtest/gtest.h>

#include <cmath>

#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Common/vornRandom.h"
#include "Field/TFieldManager.h"
#include "Loop/TBattleLoop.h"
#include "field_steps.h"

namespace {

using vorn_test::HeadlessGame;
using namespace field_steps;

float FlatDistance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST(MonsterWalk, ASpawnedSlimeClosesOnTheHero) {
  HeadlessGame game;
  ASSERT_TRUE(NewGame(game));
  // The game seeds its generator from the clock; the slime's choices follow it.
  vornSDK::Common::GetRandom().Seed(7);
  Request(game, 0, DungeonMap);
  game.Step(2);
  TBattleLoop* dungeon = game.FrontLoop<TBattleLoop>();
  ASSERT_NE(dungeon, nullptr) << game.Log();
  TFieldManager* field = GetFieldManager();
  for (int i = 0; i < 200 && field->GetEnemies()->empty(); ++i) game.Step(1);
  ASSERT_FALSE(field->GetEnemies()->empty()) << "the pop point's slime";
  const TFieldManager::CharacterMap::mapped_type slime = field->GetEnemies()->begin()->second;
  TCharacter* hero = dungeon->GetHeroCharacter();
  // The east corridor: the hero at its upper entry point, the slime below it.
  hero->SetPosition({12.25f, 0.0f, -5.25f});
  slime->SetPosition({12.0f, 0.0f, -10.5f});
  slime->GetControl().SetDirection({0.0f, 0.0f, 1.0f});
  const D3DXVECTOR3 start = slime->GetPosition();
  const float apart = FlatDistance(start, hero->GetPosition());

  float nearest = apart;
  for (int frame = 0; frame < 600; ++frame) {
    game.Step(1);
    if (field->GetEnemies()->empty()) break;
    nearest = std::fmin(nearest, FlatDistance(slime->GetPosition(), hero->GetPosition()));
  }
  EXPECT_GT(apart, 4.5f);
  EXPECT_LT(nearest, 2.0f) << "the slime came within reach, from " << apart;
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
