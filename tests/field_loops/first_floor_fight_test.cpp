// The well's first floor is a fair first fight: a new game's hero (level 1,
// the short sword worn) needs at most three of his weakest blows for each
// monster its pop points can make, at every level their rows allow, and the
// monster at least ten of its strongest (critical) blows for him. The blows
// are the real hit rows of the hero's weapon and the monster's attacks, their
// damage the statuses' own, at the least and the most rate the battle
// method's roll can give.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "Char/TCharacter.h"
#include "Char/composite/TBattleMethod.h"
#include "Common/vornRandom.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Hit/THit.h"
#include "Hit/THitManager.h"
#include "Loop/TBattleLoop.h"
#include "Status/TEnemyStatus.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "field_steps.h"
#include "pop_point_rules.h"
#include "support/game/headless_game.h"

namespace {

using vornSDK::Common::CRandomScript;
using vornSDK::VTL::smart_ptr;
using vorn_test::HeadlessGame;

constexpr uint32_t HeroSide = 0, EnemySide = 1;
constexpr uint32_t FirstRingHit = 128;
constexpr int MostBlowsCounted = 100;
constexpr float AnyCriticalChance = 0.05f;

// The roll's two draws answered: no critical and the lowest spread, or a
// critical at the top of its spread.
float LeastRate(float powerRate) {
  CRandomScript script;
  script.Queue({0xFFFFFFFFu, 0u});
  return TBattleMethod::RollDamageRate(powerRate, AnyCriticalChance);
}

float MostRate(float powerRate) {
  CRandomScript script;
  script.Queue({0u, 0xFFFFFFFFu});
  return TBattleMethod::RollDamageRate(powerRate, AnyCriticalChance);
}

// Blows of the hit at the rate until the target has no hit points left (at
// most MostBlowsCounted); its hit points are put back.
template <class Status, class Hp, class SetHp>
int BlowsToFell(Status& target, THit& hit, float rate, Hp hp, SetHp setHp) {
  const auto before = hp();
  int blows = 0;
  while (hp() > 0 && blows < MostBlowsCounted) {
    target.ApplyHit(hit, rate);
    ++blows;
  }
  setHp(before);
  return blows;
}

smart_ptr<THit> HitOf(const THitRecord& row, uint32_t side, TCharacter& owner) {
  const D3DXVECTOR3 origin(0, 0, 0);
  return smart_ptr<THit>(new THit(&row, side, &owner, nullptr, origin, origin, 0.5f));
}

TEST(FirstFloorFight, EachMonsterOfItsPopPointsFallsInThreeBlowsAndNeedsTenForTheHero) {
  HeadlessGame game;
  TBattleLoop* floor = field_steps::NewGameIn<TBattleLoop>(game, SceneDungeon, field_steps::DungeonMap);
  ASSERT_NE(floor, nullptr) << game.Log();
  TCharacter& hero = *floor->GetHeroCharacter();
  THeroStatus& heroStatus = *GetStatusManager()->GetHeroStatus();
  ASSERT_EQ(heroStatus.GetLevel(), 1u);
  ASSERT_EQ(heroStatus.GetMaxHp(), 28u);

  std::set<std::pair<uint32_t, uint16_t>> kinds;  // monster, level
  const auto rules = field_steps::PopPointRules();
  ASSERT_FALSE(rules.empty());
  for (const auto& [placement, rule] : rules) {
    EXPECT_FALSE(rule->special) << "pop point " << placement << " makes no monster of the hero's level + 2";
    EXPECT_LE(rule->levelMax, 2) << "pop point " << placement;
    for (const uint32_t monster : rule->monsterIds) {
      for (uint16_t level = rule->levelMin; level <= rule->levelMax; ++level) kinds.insert({monster, level});
    }
  }
  ASSERT_FALSE(kinds.empty());

  const THitManager& hits = *GetHitManager();
  const D3DXVECTOR3 before(hero.GetPosition().x, 0, hero.GetPosition().z - 2), facing(0, 0, 1);
  for (const auto& [monster, level] : kinds) {
    const std::string name = "monster " + std::to_string(monster) + " at level " + std::to_string(level);
    SCOPED_TRACE(name);
    const uint32_t id = GetFieldManager()->GetObjectManager()->SpawnEnemyInArea(monster, level, before, before,
                                                                                 facing, nullptr);
    TCharacter* enemy = GetFieldManager()->FindEnemy(id);
    ASSERT_NE(enemy, nullptr);
    TEnemyStatus& status = *GetStatusManager()->GetEnemyStatus(id);
    ASSERT_EQ(status.Level, level);

    int heroBlows = 0;
    for (const auto& [key, row] : hits.GetWeaponRows()) {
      if (key % 256 >= FirstRingHit || row->ailmentKind != 0) continue;
      const smart_ptr<THit> blow = HitOf(*row, HeroSide, hero);
      const int blows = BlowsToFell(
          status, *blow, LeastRate(blow->GetPowerRate()), [&] { return status.Hp; },
          [&](int32_t hp) { status.Hp = hp; });
      EXPECT_LE(blows, 3) << "the hero's blow of row " << key << " (at least " << status.MaxHp / blows
                          << " of " << status.MaxHp << ")";
      heroBlows = std::max(heroBlows, blows);
      blow->Finish();
    }
    EXPECT_GT(heroBlows, 0) << "the hero's weapon has blows";

    int monsterBlows = 0;
    for (const auto& [key, row] : hits.GetMonsterRows()) {
      if (key / THitManager::MonsterKeyStride != monster) continue;
      ++monsterBlows;
      const smart_ptr<THit> blow = HitOf(*row, EnemySide, *enemy);
      const int blows = BlowsToFell(
          heroStatus, *blow, MostRate(blow->GetPowerRate()), [&] { return heroStatus.GetHp(); },
          [&](uint32_t hp) { heroStatus.SetHp(hp); });
      EXPECT_GE(blows, 10) << "the monster's blow of row " << key;
      blow->Finish();
    }
    EXPECT_GT(monsterBlows, 0) << "the monster has attacks";
  }
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
