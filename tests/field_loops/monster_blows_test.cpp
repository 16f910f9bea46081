// Every monster of the sample game fights on a dungeon floor: put before the
// hero, it strikes him and its blow lands, his blows take its hit points, and
// the field goes on around them (he walks away, the camera keys turn the
// view). A monster that plays another's motions strikes with rows of its own:
// the box's trap slime once froze the field at its first blow, whose row the
// table lacked.
#include <gtest/gtest.h>

#include <string>

#include "Char/TCharacter.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Hit/THit.h"
#include "Hit/THitManager.h"
#include "Loop/TBattleLoop.h"
#include "Status/TEnemyStatus.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "field_steps.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;

constexpr const char* Floor = "dun01_02_00.bmap";
constexpr uint32_t Weapon = 0x10;
constexpr int FramesToStrike = 800;
constexpr int SwingsToHurt = 20;

// A hit of the monster has touched someone: its hits are tested against the
// hero's side alone.
bool HitOfTheMonsterLanded(uint32_t owner) {
  for (const auto& hit : GetHitManager()->GetLiveHits()) {
    if (hit->GetOwnerId() == owner && hit->contactRecorded != 0) return true;
  }
  return false;
}

TCharacter* FieldEnemy(uint32_t id) {
  const auto* enemies = GetFieldManager()->GetEnemies();
  const auto found = enemies->find(id);
  return found == enemies->end() ? nullptr : found->second.get();
}

// Frames until a blow of the monster lands (the hero's hit points refilled
// every frame, so that he stands); false after FramesToStrike.
bool StrikesTheHero(HeadlessGame& game, THeroStatus& hero, uint32_t monster) {
  for (int frame = 0; frame < FramesToStrike; ++frame) {
    hero.SetHp(hero.GetMaxHp());
    game.Step();
    if (HitOfTheMonsterLanded(monster)) return true;
  }
  return false;
}

// Swings from a step before the monster, facing it, until its hit points drop.
bool TakesTheHerosBlows(HeadlessGame& game, TCharacter& hero, THeroStatus& heroStatus, uint32_t monster,
                        const TEnemyStatus& status) {
  const auto before = status.Hp;
  for (int swing = 0; swing < SwingsToHurt; ++swing) {
    TCharacter* enemy = FieldEnemy(monster);
    if (enemy == nullptr) return false;
    const D3DXVECTOR3 at = enemy->GetPosition();
    const D3DXVECTOR3 facing = hero.GetDirection();
    hero.SetPosition({at.x - facing.x, hero.GetPosition().y, at.z - facing.z});
    game.ScriptButtons({Weapon, 0});
    for (int frame = 0; frame < 40; ++frame) {
      heroStatus.SetHp(heroStatus.GetMaxHp());
      game.Step();
      if (status.Hp < before) return true;
    }
  }
  return false;
}

TEST(MonsterBlows, EveryMonsterStrikesTheHeroAndTakesHisBlowsWhileTheFieldGoesOn) {
  std::vector<uint32_t> monsters;
  {
    HeadlessGame game;
    ASSERT_TRUE(field_steps::NewGame(game)) << game.Log();
    for (const auto& [id, data] : GetStatusManager()->GetMonsterDataTable()) monsters.push_back(id);
    EXPECT_EQ(game.Close(), 0);
  }
  ASSERT_FALSE(monsters.empty());
  for (const uint32_t monster : monsters) {
    SCOPED_TRACE("monster " + std::to_string(monster));
    HeadlessGame game;
    TBattleLoop* floor = field_steps::NewGameIn<TBattleLoop>(game, SceneDungeon, Floor);
    ASSERT_NE(floor, nullptr) << game.Log();
    TCharacter& hero = *floor->GetHeroCharacter();
    THeroStatus& heroStatus = *GetStatusManager()->GetHeroStatus();
    const D3DXVECTOR3 facing = hero.GetDirection();
    const D3DXVECTOR3 at(hero.GetPosition().x + 1.0f * facing.x, hero.GetPosition().y,
                         hero.GetPosition().z + 1.0f * facing.z);
    const uint32_t id =
        GetFieldManager()->GetObjectManager()->SpawnEnemyInArea(monster, 1, at, at, -facing, nullptr);
    const TEnemyStatus& status = *GetStatusManager()->GetEnemyStatus(id);

    EXPECT_TRUE(StrikesTheHero(game, heroStatus, id)) << game.Log();
    EXPECT_TRUE(TakesTheHerosBlows(game, hero, heroStatus, id, status)) << game.Log();

    heroStatus.SetHp(heroStatus.GetMaxHp());
    field_steps::ExpectTheFieldGoesOn(game, hero);
    EXPECT_EQ(game.Log().find("exception"), std::string::npos) << game.Log();
    EXPECT_EQ(game.Close(), 0);
  }
}

}  // namespace
