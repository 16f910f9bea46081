// The well's second floor lets a new game's hero find his feet: he takes in
// the room for three seconds where he arrives, as a new player does, then
// walks to the stairs up, and in his first five seconds there no monster of
// level 2 or more (the golems and wyverns of the stronger pop point, which
// stand on the floor all the while) strikes him, nor even stands within its
// sight of him.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldRecord.h"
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
constexpr uint32_t StairsUp = 304;
constexpr uint32_t EnemySide = 1;
constexpr uint32_t StrongerLevel = 2;
constexpr uint64_t FiveSeconds = 200, ThreeSeconds = 120;
constexpr uint32_t Seed = 79;

// What a monster of the level or more did to the hero this frame: each hit
// that touched him, each such monster within its sight of him. Answers how
// many such monsters stand on the floor.
size_t NoteThreats(uint64_t frame, const TCharacter& hero, std::vector<std::string>& threats) {
  const uint32_t heroId = hero.GetId();
  size_t stronger = 0;
  static const TFieldManager::CharacterMap none;
  const TFieldManager::CharacterMap* enemies = GetFieldManager()->GetEnemies();
  for (const auto& [id, enemy] : enemies != nullptr ? *enemies : none) {
    if (!GetStatusManager()->HasEnemyStatus(id)) continue;
    const TEnemyStatus& status = *GetStatusManager()->GetEnemyStatus(id);
    if (status.Level < StrongerLevel) continue;
    ++stronger;
    const float distance =
        std::hypot(enemy->GetPosition().x - hero.GetPosition().x, enemy->GetPosition().z - hero.GetPosition().z);
    if (distance < status.MonsterData->SightRange) {
      threats.push_back(std::to_string(frame) + ": monster " + std::to_string(status.MonsterId) + " at level " +
                        std::to_string(status.Level) + " sees him " + std::to_string(distance) + " away");
    }
  }
  for (const auto& hit : GetHitManager()->GetLiveHits()) {
    if (!hit || hit->GetSide() != EnemySide || hit->GetLevel() < StrongerLevel) continue;
    if (hit->GetTargetRecord() == nullptr || hit->GetTargetRecord()->GetEntries().count(heroId) == 0) continue;
    threats.push_back(std::to_string(frame) + ": struck by row " + std::to_string(hit->record->key) +
                      " at level " + std::to_string(hit->GetLevel()));
  }
  return stronger;
}

TEST(SecondFloorWalk, FromTheArrivalToTheStairsNoStrongerMonsterStrikesOrSeesTheHeroInTheFirstFiveSeconds) {
  HeadlessGame game;
  TBattleLoop* floor = field_steps::NewGameIn<TBattleLoop>(game, SceneDungeon, SecondFloor);
  ASSERT_NE(floor, nullptr) << game.Log();
  const TCharacter& hero = *floor->GetHeroCharacter();
  const D3DXVECTOR3 stairs = GetEventManager()->GetEventObject(StairsUp)->GetFrame()->GetPosition();

  Route route(game, Seed);
  std::vector<std::string> threats;
  uint64_t frames = 0, watched = 0, withStronger = 0;
  route.OnFrame([&](uint64_t) {
    if (++frames > FiveSeconds || Route::MapNow() != SecondFloor) return;
    ++watched;
    withStronger += NoteThreats(frames, hero, threats) > 0 ? 1 : 0;
  });
  route.Wait(static_cast<int>(ThreeSeconds));
  // The walk ends where the stairs' scene change starts.
  EXPECT_FALSE(route.WalkTo(stairs.x, stairs.z, 0.1f, 1200)) << "the stairs take the hero up";
  route.Wait(static_cast<int>(frames < FiveSeconds ? FiveSeconds - frames : 0));
  EXPECT_GT(watched, ThreeSeconds) << "frames on the floor";
  EXPECT_EQ(withStronger, watched) << "frames with a monster of level " << StrongerLevel << " or more on the floor";
  EXPECT_TRUE(threats.empty()) << threats.front();
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
