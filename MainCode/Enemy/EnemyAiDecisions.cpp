/*
 * Turns what a monster currently perceives into one action drawn from the AI table. A field enemy
 * is tested in a fixed order: no target, then blocked view, then its place in the target's chaser
 * list, which ChooseAiId maps to an AI id for Draw to pick from. An ally skips the chaser step and
 * draws from its default id. What the target or last chaser is doing is asked of its battle method
 * at the moment of the decision.
 */
#include "Enemy/EnemyAiDecisions.h"

#include "Char/TCharacter.h"
#include "Char/composite/TBattleMethod.h"
#include "Common/vornString.h"
#include "Enemy/TEnemyAiTable.h"
#include "Field/TFieldManager.h"
#include "Status/TAllyStatus.h"
#include "Status/TEnemyStatus.h"
#include "Status/TStatusManager.h"

using namespace vornSDK;

namespace {

// The action kinds states report.
constexpr uint8_t KindAttacking = 1;
constexpr uint8_t KindHurt = 2;
constexpr uint8_t KindDown = 3;

void Draw(uint32_t aiId, uint32_t subKey, EnemyAiAction& out) {
  const TEnemyAiSet* set = FindEnemyAiSet(aiId);
  if (set != nullptr && PickWeightedAiAction(*set, out, subKey)) return;
  out = {ENEMY_FIRST, 1};
  GetStatusManager()->GetNotes().Write(
      Common::MakeString("EnemyAi.tbl: no list for AI %lu, sub-key %lu; the monster takes ENEMY_FIRST 1",
                         static_cast<unsigned long>(aiId), static_cast<unsigned long>(subKey)),
      "EnemyAi");
}

// A character without a battle method reports 0, which matches none of the kinds above and so
// counts as idle.
uint8_t ActionKindOf(const TCharacter& character) {
  return character.HasBattleMethod() ? character.GetBattleMethod().GetStateActionKind() : 0;
}

uint32_t ChooseAiId(TEnemyStatus& status, uint32_t ownId) {
  const TMonsterData& data = *status.MonsterData;
  TFieldManager* field = GetFieldManager();
  // Read without filing an empty list under the target.
  const TFieldManager::ChaserMap& chasers = *field->GetChasers();
  const auto list = chasers.find(status.TargetId);
  if (list == chasers.end() || list->second.empty()) return data.AiDefault;
  const uint32_t last = list->second.back();
  const uint32_t first = list->second.front();
  // The last chaser judges by the target, the others by the last chaser. With the list 7, 9, 4,
  // enemy 4 looks at the target while 7 and 9 look at 4, and 7 counts as first. A lone chaser is
  // both first and last and takes this branch.
  if (last == ownId) {
    if (status.Rethink != 0) return data.AiAfterDamage;
    TCharacter* target = field->FindCharacter(status.TargetId);
    if (target != nullptr && ActionKindOf(*target) == KindAttacking) return data.AiTargetAttacking;
    return data.AiDefault;
  }
  TCharacter* partner = field->FindEnemy(last);
  if (partner == nullptr) return data.AiDefault;
  const uint8_t kind = ActionKindOf(*partner);
  const bool firstChaser = first == ownId;
  if (kind == KindDown) {
    if (!firstChaser) return data.AiOtherChaserPartnerDown;
    if (TEnemyStatus* partnerStatus = GetStatusManager()->GetEnemyStatusRef(last).get()) partnerStatus->Rethink = 0;
    return data.AiFirstChaserPartnerDown;
  }
  if (kind == KindHurt) return firstChaser ? data.AiFirstChaserPartnerHurt : data.AiOtherChaserPartnerHurt;
  return kind == KindAttacking ? data.AiPartnerAttacking : data.AiPartnerIdle;
}

}  // namespace

void ChooseEnemyAiAction(EnemyAiAction& out, TEnemyStatus& status, uint32_t ownId) {
  if (!status.IsTargetFound()) {
    out = {ENEMY_FIND, 0};
    return;
  }
  if (status.ViewBlocked != 0) {
    Draw(status.MonsterData->AiViewBlocked, 0, out);
    return;
  }
  const uint32_t aiId = ChooseAiId(status, ownId);
  // Cleared only after ChooseAiId has read it; the other way round AiAfterDamage could not be
  // chosen.
  status.Rethink = 0;
  Draw(aiId, status.DistanceBand, out);
}

void GetNextEnemyAiAction(EnemyAiAction& out, const TAllyStatus& status) {
  if (!status.TargetFound) {
    out = {ENEMY_FIND, 0};
    return;
  }
  Draw(status.MonsterData->AiDefault, status.DistanceBand, out);
}
