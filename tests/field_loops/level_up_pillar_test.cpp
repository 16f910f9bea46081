// The level-up pillar (effect 275) in tk00: the hero standing through the
// town's day calls up none (his stand motion loops, and no key of it may
// play the pillar); in a dungeon it rises when he levels up, from the
// level-up state, and from nothing else.
#include <gtest/gtest.h>

#include <cstdint>

#include "Event/TEventManager.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TTownLoop.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "effect/vornEffect.h"
#include "effect/vornEffectManager.h"
#include "field_steps.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;

constexpr uint32_t Pillar = 275;

// The frames, of the next `frames`, in which a pillar stands.
int FramesWithPillar(HeadlessGame& game, int frames) {
  int with = 0;
  for (int frame = 0; frame < frames; ++frame) {
    game.Step();
    for (const auto& effect : GetEventManager()->GetEffectSet().GetRunningEffects()) {
      if (effect->GetDefinitionId() == Pillar) {
        ++with;
        break;
      }
    }
  }
  return with;
}

TEST(LevelUpPillar, TheHeroStandingInTheTownThroughTheDayRaisesNone) {
  HeadlessGame game;
  ASSERT_NE(field_steps::NewGameIn<TTownLoop>(game, SceneTown, field_steps::TownMap), nullptr) << game.Log();
  ASSERT_TRUE(GetEventManager()->IsEffectSetLoaded());
  // Many loops of the 40-frame stand motion.
  EXPECT_EQ(FramesWithPillar(game, 1200), 0);
  EXPECT_EQ(game.Close(), 0);
}

TEST(LevelUpPillar, InADungeonItRisesOnlyWhenTheHeroLevelsUp) {
  HeadlessGame game;
  ASSERT_NE(field_steps::NewGameIn<TBattleLoop>(game, SceneDungeon, field_steps::DungeonMap), nullptr)
      << game.Log();
  EXPECT_EQ(FramesWithPillar(game, 200), 0) << "standing";
  GetStatusManager()->GetHeroStatus()->SetLevelUpPending(1);
  EXPECT_GT(FramesWithPillar(game, 60), 0) << "the level-up state's pillar";
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
