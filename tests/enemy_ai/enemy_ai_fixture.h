// Monsters on the characters' fixture for the AI: the AI tables read from
// their writers' bytes, one monster kind whose AI ids are 1 to 10 and attack
// AI ids 11 to 15 (in the monster row's order), field enemies with statuses
// and hero-side targets, each in a state that reports the action kind given.
// Every test starts with empty tables and an empty field and leaves them so.
#pragma once

#include <vector>

#include "Common/vornRandom.h"
#include "Status/TAllyStatus.h"
#include "Status/TEnemyStatus.h"
#include "action_kind_state.h"
#include "character_fixture.h"
#include "formats/enemy_ai_table_writer.h"

namespace enemy_ai_test {

using character_test::smart_ptr;

// The monster kind's AI ids.
enum : uint32_t {
  AiDefault = 1,
  AiTargetAttacking,
  AiFirstChaserPartnerDown,
  AiFirstChaserPartnerHurt,
  AiOtherChaserPartnerDown,
  AiOtherChaserPartnerHurt,
  AiPartnerAttacking,
  AiPartnerIdle,
  AiViewBlocked,
  AiAfterDamage,
};
constexpr uint32_t MonsterId = 7;

class EnemyAiTest : public character_test::CharacterTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Reads the rows into the AI tables; answers the reader's result.
  bool LoadAi(const std::vector<vorn_tools::EnemyAiTableRow>& rows);
  bool LoadAttackAi(const std::vector<vorn_tools::EnemyAttackAiTableRow>& rows);
  // A list for every AI id of the kind under the sub-key whose one entry's
  // action code names the AI id in its parameter (ENEMY_TURN, min = max = id).
  void LoadNamingLists(uint32_t subKey);
  // A field enemy of the kind in a state of the action kind; its status has
  // found the target (when given) with the band.
  TCharacter* Enemy(uint8_t kind = 0, TCharacter* target = nullptr, uint16_t band = 0);
  TEnemyStatus& StatusOf(TCharacter* enemy);
  // A hero-side character in a state of the action kind, with a battle method.
  TCharacter* Target(uint8_t kind = 0);
  // Files the enemies as the target's chasers, first to last.
  void Chasers(TCharacter* target, const std::vector<TCharacter*>& chasers);
  // A monster on the hero's side of the kind with its status registered.
  TCharacter* Ally(uint32_t lifetime = 0);
  TAllyStatus& AllyStatusOf(TCharacter* ally);

  TMonsterData* data = nullptr;
  std::vector<smart_ptr<TCharacter>> characters;
};

}  // namespace enemy_ai_test
