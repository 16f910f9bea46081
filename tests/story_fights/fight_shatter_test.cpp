// The picture shattering into each of the tower's four fights in tk00 on the
// sample game: the scene's closing shatter, started in the frame its map's
// loop hands over, is attached to the fight map's loop, holds that field
// still through its cracks and its wait, plays its two sounds, lets the
// pieces fall over the fight map and ends there; the fight begins after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Event/TEventManager.h"
#include "Interface/TSmashEffect.h"
#include "Loop/ScreenSmash.h"
#include "Loop/TBattleLoop.h"
#include "fight_openings.h"
#include "support/game/requested_sounds.h"
#include "tower_maps.h"

namespace {

constexpr uint32_t CracksSound = 105, FallSound = 108;

TEST(FightShatter, EachScenesClosingShatterRunsOverItsFightMapBeforeTheFightBegins) {
  for (const tower::FightOpening& opening : tower::FightOpenings) {
    SCOPED_TRACE(std::string(opening.script) + " into " + opening.fightMap);
    vorn_test::HeadlessGame game;
    std::string why;
    ASSERT_TRUE(tower::PlayIntoTheFight(game, opening, why)) << why << "\n" << game.Log();
    TBattleLoop* fight = game.FrontLoop<TBattleLoop>();
    TSmashEffect* shatter = GetScreenSmash();
    ASSERT_NE(shatter, nullptr) << "the scene's shatter did not outlive its map's loop";
    ASSERT_TRUE(shatter->IsAttached());
    EXPECT_EQ(shatter->GetRoot()->GetParent(), fight->GetCameraFrame().get()) << "before the fight map's camera";
    EXPECT_EQ(shatter->GetPhase(), TSmashEffect::Phase::Crack);
    vorn_test::TakeRequestedSe();

    std::vector<TSmashEffect::Phase> phases;
    // Taken after every frame: the sound manager keeps only the last few
    // dozen asked for, and a band closing in under the falling pieces asks
    // for many.
    std::vector<uint32_t> sounds;
    int frames = 0, held = 0;
    for (; GetScreenSmash() == shatter && frames < 400; ++frames) {
      game.Step(1);
      const std::vector<uint32_t> asked = vorn_test::TakeRequestedSe();
      sounds.insert(sounds.end(), asked.begin(), asked.end());
      if (GetScreenSmash() != shatter) break;
      if (phases.empty() || phases.back() != shatter->GetPhase()) phases.push_back(shatter->GetPhase());
      if (!shatter->IsHoldingField()) continue;
      ++held;
      EXPECT_EQ(tower::EnemyCount(), 0u) << "the fight map stands still under the cracks, frame " << frames;
    }
    EXPECT_EQ(GetScreenSmash(), nullptr) << "the shatter ends over the fight map";
    EXPECT_EQ(phases, (std::vector<TSmashEffect::Phase>{TSmashEffect::Phase::Crack, TSmashEffect::Phase::Wait,
                                                         TSmashEffect::Phase::Fall}));
    // Cracks (6 to 12 frames) and the wait (6) hold the field, and the first
    // four falls.
    EXPECT_GE(held, 6 + 6 + 3);
    EXPECT_LE(held, 12 + 6 + 4);
    EXPECT_GT(frames, held) << "pieces still falling over the running field";
    const auto cracks = std::find(sounds.begin(), sounds.end(), CracksSound);
    EXPECT_NE(cracks, sounds.end()) << "the cracks' sound";
    EXPECT_NE(std::find(cracks, sounds.end(), FallSound), sounds.end()) << "the fall's sound after the cracks'";

    for (int frame = 0; frame < 60 && tower::EnemyOn(tower::FightLeaderPoint(opening.fightMap)) == nullptr; ++frame) {
      game.Step(1);
    }
    EXPECT_NE(tower::EnemyOn(tower::FightLeaderPoint(opening.fightMap)), nullptr) << "the fight begins";
    EXPECT_EQ(game.Close(), 0);
  }
}

}  // namespace
