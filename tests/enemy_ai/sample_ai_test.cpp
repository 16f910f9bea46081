// The sample game's AI tables, read as the start-up reads them: every sample
// monster can decide in every band (its blocked-view AI in sub-key 0), every
// action name is drawn from somewhere, and every attack AI id has choices in
// every band.
#include <gtest/gtest.h>

#include <set>

#include "Enemy/EnemyAiTables.h"
#include "Enemy/TEnemyAiTable.h"
#include "Enemy/TEnemyAttackAiTable.h"
#include "Global/SharedServices.h"
#include "Status/TStatusManager.h"
#include "enemy_ai_fixture.h"
#include "support/sample_game_dir.h"

namespace enemy_ai_test {
namespace {

class SampleAiTest : public vorn_test::WithSuiteSampleGame<EnemyAiTest> {
 protected:
  // Runs once for the whole suite, so the tests in it share one sample game, while the AI tables
  // are still cleared around each test by the base fixture.
  static void SetUpTestSuite() { SetUpSampleGame(VORN_SAMPLE_MANIFEST); }
  void TearDown() override {
    // The archives are a global as well; dropping them here keeps them from leaking into later
    // tests.
    ResourceFileSystems.reset();
    EnemyAiTest::TearDown();
  }
};

TEST_F(SampleAiTest, EverySampleMonsterHasListsAndChoicesForEveryBand) {
  // The two loaders below take no arguments, so the archives must be in place before they are
  // called.
  ResourceFileSystems = game->OpenArchives({"main.cr"});
  ASSERT_TRUE(ResourceFileSystems);
  LoadEnemyAiTable();
  LoadEnemyAttackAiTable();
  // A separate manager read from the sample archives; the global one holds only the made-up kind
  // from SetUp.
  TStatusManager statuses(*ResourceFileSystems);
  ASSERT_FALSE(statuses.GetMonsterDataTable().empty());
  std::set<uint32_t> codes;
  for (const auto& [id, kind] : statuses.GetMonsterDataTable()) {
    // AiViewBlocked is left out because it needs only sub-key 0, which is checked on its own
    // below.
    const uint32_t aiIds[] = {kind->AiDefault,           kind->AiTargetAttacking,        kind->AiFirstChaserPartnerDown,
                              kind->AiFirstChaserPartnerHurt, kind->AiOtherChaserPartnerDown, kind->AiOtherChaserPartnerHurt,
                              kind->AiPartnerAttacking,  kind->AiPartnerIdle,            kind->AiAfterDamage};
    for (uint32_t aiId : aiIds) {
      for (uint32_t band = 0; band < 4; ++band) {
        const TEnemyAiSet* set = FindEnemyAiSet(aiId);
        // These have to be ASSERTs, since the following lines dereference the result.
        ASSERT_NE(set, nullptr) << "monster " << id << " AI " << aiId;
        ASSERT_NE(set->Find(band), nullptr) << "monster " << id << " AI " << aiId << " band " << band;
        for (const EnemyAiEntry& entry : set->Find(band)->entries) codes.insert(entry.code);
      }
    }
    ASSERT_NE(FindEnemyAiSet(kind->AiViewBlocked), nullptr) << id;
    ASSERT_NE(FindEnemyAiSet(kind->AiViewBlocked)->Find(0), nullptr) << id;
    for (uint32_t attackAiId :
         {kind->AttackAi1, kind->AttackAi2, kind->AttackAi3, kind->AttackAiFirst, kind->AttackAiDash}) {
      const TEnemyAttackAiList* list = FindEnemyAttackAiList(attackAiId);
      ASSERT_NE(list, nullptr) << "monster " << id << " attack AI " << attackAiId;
      // A set counts distinct bands, so several choices for one band cannot hide another band that
      // has none.
      std::set<uint32_t> bands;
      for (const auto& choice : list->choices) bands.insert(choice->band);
      EXPECT_EQ(bands.size(), 4u) << "monster " << id << " attack AI " << attackAiId;
    }
  }
  // Codes are gathered over all monsters, so one monster need not use every action. The
  // blocked-view lists do not contribute to the count.
  EXPECT_EQ(codes.size(), 15u) << "every action name";
}

}  // namespace
}  // namespace enemy_ai_test
