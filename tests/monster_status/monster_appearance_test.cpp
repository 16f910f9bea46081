// What a monster wears from its kind's lists: rings of five effects under
// part 0, effects placed at its parts, and a part it lacks stopping the rest.
#include <gtest/gtest.h>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Field/MonsterAppearance.h"
#include "monster_status_fixture.h"

namespace field_objects_test {
namespace {

using Played = TEventManager::TPlayedEffect;

// Checks which effects a monster's appearance list plays and where they are placed. Each test
// fills List360 of the shared kind, spawns an enemy or sets up its appearance again, and compares
// the event manager's record of played effects. TakePlayed empties that record as it reads it, so
// a call before the step under test discards what the spawn played.
class MonsterAppearanceTest : public MonsterStatusTest {
 protected:
  std::vector<Played> TakePlayed() {
    std::vector<Played> played = GetEventManager()->GetPlayedEffects();
    GetEventManager()->ClearPlayedEffects();
    return played;
  }
  std::vector<uint32_t> Numbers(const std::vector<Played>& played) {
    std::vector<uint32_t> numbers;
    for (const Played& effect : played) numbers.push_back(effect.effectNo);
    return numbers;
  }
};

// The list must be filled before the spawn, which applies it. Variant 3 gives these five effects,
// each 0.25 deeper than the last.
TEST_F(MonsterAppearanceTest, ASpawnedEnemyWearsTheRingOfItsVariantUnderPartZero) {
  kind->List360 = {{RingEffectPart, 3, 0.5f}};
  GetEventManager()->ClearPlayedEffects();
  TCharacter* enemy = Spawn({1, 0, 1});
  std::vector<Played> ring;
  // The spawn may play other effects too, so the ring's numbers are picked out in the order
  // played.
  for (const Played& effect : TakePlayed()) {
    if (effect.effectNo == 490 || (effect.effectNo >= 513 && effect.effectNo <= 516)) ring.push_back(effect);
  }
  ASSERT_EQ(Numbers(ring), (std::vector<uint32_t>{490, 513, 514, 515, 516}));
  const float depths[] = {-0.2f, -0.45f, -0.7f, -0.95f, -1.2f};
  for (size_t i = 0; i < ring.size(); ++i) {
    EXPECT_EQ(ring[i].parent, enemy->GetPart(0).get());
    EXPECT_EQ(ring[i].positionFrame, nullptr);
    EXPECT_EQ(ring[i].local, nullptr);
    EXPECT_FLOAT_EQ(ring[i].offset.z, depths[i]);
    EXPECT_EQ(ring[i].direction, D3DXVECTOR3(0, -1, 0));
    EXPECT_FLOAT_EQ(ring[i].setupValue, 1.0f) << "the ring ignores the entry's scale";
    EXPECT_EQ(ring[i].owner, enemy);
  }
}

TEST_F(MonsterAppearanceTest, EmptyListsPlayNothingAndAnUnknownRingVariantIsPassedOver) {
  TCharacter* enemy = Spawn({1, 0, 1});
  TakePlayed();
  SetupMonsterAppearance(enemy, *kind);
  EXPECT_TRUE(TakePlayed().empty());

  // Entries hold a part, an effect or ring variant, and a scale. Variant 7 has no ring, yet the
  // entry after it is still applied.
  kind->List360 = {{RingEffectPart, 7, 1.0f}, {3, 44, 2.5f}};
  SetupMonsterAppearance(enemy, *kind);
  const std::vector<Played> played = TakePlayed();
  ASSERT_EQ(Numbers(played), std::vector<uint32_t>{44});
  vornSDK::DX8::CFrame* part = enemy->GetPart(3).get();
  EXPECT_EQ(played[0].parent, nullptr) << "placed from the scene root";
  EXPECT_EQ(played[0].positionFrame, part);
  EXPECT_EQ(played[0].baseFrame, part);
  EXPECT_EQ(played[0].local, part);
  EXPECT_EQ(played[0].offset, D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(played[0].direction, D3DXVECTOR3(0, 0, 1));
  EXPECT_FLOAT_EQ(played[0].setupValue, 2.5f);
}

// Entries are applied in order with no check beforehand: effect 40 has played when part 99 throws,
// and 42 is not reached.
TEST_F(MonsterAppearanceTest, APartTheMonsterLacksStopsTheRestWithTheEntriesBeforeApplied) {
  TCharacter* enemy = Spawn({1, 0, 1});
  TakePlayed();
  kind->List360 = {{1, 40, 1.0f}, {99, 41, 1.0f}, {2, 42, 1.0f}};
  EXPECT_THROW(SetupMonsterAppearance(enemy, *kind), vornSDK::Common::CNullPointerException);
  EXPECT_EQ(Numbers(TakePlayed()), std::vector<uint32_t>{40});
}

}  // namespace
}  // namespace field_objects_test
