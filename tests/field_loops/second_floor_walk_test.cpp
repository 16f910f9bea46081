// The well's second floor lets a new game's hero find his feet: for his first
// minute on it no monster of level 2 or more (the golems and wyverns of the
// stronger pop point in the south-east corner) strikes him, has found him,
// nor even stands within its sight of him, whether he waits where he arrives
// and then walks to the stairs up, walks among the slimes in the middle of
// the room, or makes his way along the west wall to the gate on to the tower.
// The stronger point still holds its monsters: they come later.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "Field/TFieldRecord.h"
#include "Field/TPopPoint.h"
#include "Hit/THit.h"
#include "Hit/THitManager.h"
#include "Loop/TBattleLoop.h"
#include "Status/TEnemyStatus.h"
#include "Status/TMonsterData.h"
#include "Status/TStatusManager.h"
#include "field_steps.h"
#include "support/game/headless_game.h"
#include "support/replay/route.h"

namespace {

using vorn_test::HeadlessGame;
using vorn_test::Route;

constexpr const char* SecondFloor = "dun01_02_00.bmap";
constexpr uint32_t StairsUp = 304, StrongerPoint = 305, TowerGate = 306;
constexpr uint32_t EnemySide = 1;
constexpr uint32_t StrongerLevel = 2;
constexpr uint64_t OneMinute = 2400;
constexpr uint32_t Seed = 79;

using Waypoints = std::vector<std::pair<float, float>>;

// What a monster of the level or more did to the hero this frame: each hit
// that touched him, each such monster that has found him or stands within
// its sight of him.
void NoteThreats(uint64_t frame, const TCharacter& hero, std::vector<std::string>& threats) {
  const uint32_t heroId = hero.GetId();
  static const TFieldManager::CharacterMap none;
  const TFieldManager::CharacterMap* enemies = GetFieldManager()->GetEnemies();
  for (const auto& [id, enemy] : enemies != nullptr ? *enemies : none) {
    if (!GetStatusManager()->HasEnemyStatus(id)) continue;
    const TEnemyStatus& status = *GetStatusManager()->GetEnemyStatus(id);
    if (status.Level < StrongerLevel) continue;
    const std::string who = std::to_string(frame) + ": monster " + std::to_string(status.MonsterId) + " at level " +
                            std::to_string(status.Level);
    const float distance =
        std::hypot(enemy->GetPosition().x - hero.GetPosition().x, enemy->GetPosition().z - hero.GetPosition().z);
    if (distance < status.MonsterData->SightRange) {
      threats.push_back(who + " sees him " + std::to_string(distance) + " away");
    }
    if (status.IsTargetFound() != 0 && status.TargetId == heroId) threats.push_back(who + " has found him");
  }
  for (const auto& hit : GetHitManager()->GetLiveHits()) {
    if (!hit || hit->GetSide() != EnemySide || hit->GetLevel() < StrongerLevel) continue;
    if (hit->GetTargetRecord() == nullptr || hit->GetTargetRecord()->GetEntries().count(heroId) == 0) continue;
    threats.push_back(std::to_string(frame) + ": struck by row " + std::to_string(hit->record->key) + " at level " +
                      std::to_string(hit->GetLevel()));
  }
}

// A new game on the floor, its frames watched while the hero is on it.
class SecondFloorWalk : public testing::Test {
 protected:
  void SetUp() override {
    floor = field_steps::NewGameIn<TBattleLoop>(game, SceneDungeon, SecondFloor);
    ASSERT_NE(floor, nullptr) << game.Log();
    route.OnFrame([this](uint64_t) {
      ++frames;
      if (Route::MapNow() != SecondFloor || floor->GetHeroCharacter() == nullptr) return;
      ++watched;
      NoteThreats(frames, *floor->GetHeroCharacter(), threats);
    });
  }

  // Walks round the points (once, or over and over) a step at a time until
  // the minute is up; a slime's blow that stops him holds him only a while.
  void WalkFor(const Waypoints& points, bool round) {
    size_t next = 0;
    while (frames < OneMinute) {
      float x = 0, z = 0;
      const auto [wx, wz] = points[next % points.size()];
      const bool there = route.HeroAt(x, z) && std::hypot(wx - x, wz - z) < 0.5f;
      if (there && (round || next + 1 < points.size())) ++next;
      if (there || !route.StepToward(wx, wz)) route.Wait(1);
    }
  }

  // The minute watched, no threat seen; the stronger point's monsters all
  // still to come.
  void ExpectAFairMinute() {
    EXPECT_GE(watched, OneMinute) << "frames on the floor";
    EXPECT_TRUE(threats.empty()) << threats.size() << " threats, the first " << threats.front();
    const auto& points = GetFieldManager()->GetObjectManager()->GetPopPoints();
    const auto stronger = points.find(StrongerPoint);
    ASSERT_NE(stronger, points.end());
    const auto rule = GetPopPointTable().find(stronger->second->GetTableId());
    ASSERT_NE(rule, GetPopPointTable().end());
    EXPECT_EQ(stronger->second->GetQueue().size(), rule->second.maxEntries) << "monsters the point still holds";
  }

  const field_steps::DrawsUnrecorded unrecorded;
  HeadlessGame game;
  TBattleLoop* floor = nullptr;
  Route route{game, Seed};
  std::vector<std::string> threats;
  uint64_t frames = 0, watched = 0;
};

TEST_F(SecondFloorWalk, AHeroWhoWaitsAMinuteWhereHeArrivesIsLeftAloneAndWalksToTheStairs) {
  const TCharacter& hero = *floor->GetHeroCharacter();
  const D3DXVECTOR3 start = hero.GetPosition();
  route.Wait(static_cast<int>(OneMinute));
  EXPECT_LT(std::hypot(hero.GetPosition().x - start.x, hero.GetPosition().z - start.z), 0.5f) << "he stood still";
  ExpectAFairMinute();
  // The walk ends where the stairs' scene change starts.
  const auto [x, z] = route.ObjectAt(StairsUp);
  EXPECT_FALSE(route.WalkTo(x, z, 0.1f, 1200)) << "the stairs take the hero up";
  EXPECT_TRUE(threats.empty()) << threats.front();
  EXPECT_EQ(game.Close(), 0);
}

TEST_F(SecondFloorWalk, AHeroWhoWalksAMinuteAmongTheSlimesInTheMiddleIsLeftAloneByTheStronger) {
  WalkFor({{6.5f, -6.5f}, {9.5f, -9.5f}, {9.5f, -6.5f}, {6.5f, -9.5f}}, true);
  ExpectAFairMinute();
  EXPECT_EQ(game.Close(), 0);
}

TEST_F(SecondFloorWalk, AHeroWhoTakesAMinuteAlongTheWestWallToTheGateIsLeftAlone) {
  const auto [x, z] = route.ObjectAt(TowerGate);
  WalkFor({{1.5f, -5.0f}, {1.5f, -9.0f}, {1.5f, -12.5f}}, false);
  ExpectAFairMinute();
  // The gate's scene change takes him off the floor.
  route.GoTo(x, z, 0.2f);
  route.Until("off the floor", [] { return Route::MapNow() != SecondFloor; }, 1000);
  EXPECT_TRUE(threats.empty()) << threats.front();
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
