/*
 * Builds the small world in which the enemy AI tests run, and takes it down again. SetUp registers
 * one monster kind with numbered AI ids, and the Load helpers pass test rows through the table
 * writers into the real readers. Enemy, Target and Ally then make characters, register them where
 * each belongs and return raw pointers, while the characters vector holds a reference until
 * TearDown. Statuses live in the global status manager under the character's id, which is how
 * StatusOf and AllyStatusOf find them again.
 */
#include "enemy_ai_fixture.h"

#include "Enemy/TAllyBattleMethod.h"
#include "Enemy/TEnemyAiTable.h"
#include "Enemy/TEnemyAttackAiTable.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Map/TMapCollision.h"
#include "dx/dx8_3d/vornCollisionMesh.h"
#include "Status/TStatusManager.h"
#include "support/memory_stream.h"

namespace enemy_ai_test {

using character_test::MakeCharacter;
using character_test::TSphereBattleMethod;

void EnemyAiTest::SetUp() {
  CharacterTest::SetUp();
  // The status manager and both AI tables are global, so whatever an earlier test left must go
  // before the new kind is registered below.
  ReleaseStatusManager();
  ClearEnemyAiTable();
  ClearEnemyAttackAiTable();
  TrainingFlag = 0;
  GetFieldManager()->CreateObjectManager("ai.bmap");
  // Monsters that wait track their targets by sight: an open world.
  smart_ptr<TMapCollision> world(
      new TMapCollision(smart_ptr<vornSDK::DX8::CCollisionMesh>(new vornSDK::DX8::CCollisionMesh), 2.5f, 2.5f));
  SetCurrentCollisions(world, world, world);
  smart_ptr<TMonsterData> kind(new TMonsterData);
  kind->MonsterId = MonsterId;
  // The order of this list fixes the ids: the first ten must follow the header's enum, from
  // AiDefault = 1 to AiAfterDamage = 10, and the attack ids take 11 to 15. Moving an entry changes
  // which id a test sees without any compile error.
  uint32_t* ids[] = {&kind->AiDefault,           &kind->AiTargetAttacking,        &kind->AiFirstChaserPartnerDown,
                     &kind->AiFirstChaserPartnerHurt, &kind->AiOtherChaserPartnerDown, &kind->AiOtherChaserPartnerHurt,
                     &kind->AiPartnerAttacking,  &kind->AiPartnerIdle,            &kind->AiViewBlocked,
                     &kind->AiAfterDamage,       &kind->AttackAi1,                &kind->AttackAi2,
                     &kind->AttackAi3,           &kind->AttackAiFirst,            &kind->AttackAiDash};
  for (uint32_t i = 0; i < std::size(ids); ++i) *ids[i] = i + 1;
  GetStatusManager()->GetMonsterDataTable()[MonsterId] = kind;
  // This is a borrowed pointer to the record owned by the table. Enemy() hands out the same
  // record, so a change made through data reaches the enemies already created.
  data = kind.get();
}

void EnemyAiTest::TearDown() {
  // The field's map shares ownership of the enemies, so clearing the characters vector alone would
  // not free them. The check covers a field that has no enemy map.
  if (GetFieldManager()->GetEnemies() != nullptr) GetFieldManager()->GetEnemies()->clear();
  characters.clear();
  ReleaseStatusManager();
  ClearEnemyAiTable();
  ClearEnemyAttackAiTable();
  TrainingFlag = 0;
  CharacterTest::TearDown();
}

bool EnemyAiTest::LoadAi(const std::vector<vorn_tools::EnemyAiTableRow>& rows) {
  auto stream = vorn_test::MemoryStreamOf(vorn_tools::MakeEnemyAiTable(rows));
  return ReadEnemyAiTable(stream);
}

bool EnemyAiTest::LoadAttackAi(const std::vector<vorn_tools::EnemyAttackAiTableRow>& rows) {
  auto stream = vorn_test::MemoryStreamOf(vorn_tools::MakeEnemyAttackAiTable(rows));
  return ReadEnemyAttackAiTable(stream);
}

void EnemyAiTest::LoadNamingLists(uint32_t subKey) {
  std::vector<vorn_tools::EnemyAiTableRow> rows;
  // Weight 1 on a lone entry wins every draw, and equal min and max fix the parameter. A pick of
  // {ENEMY_TURN, 8} therefore says that AiPartnerIdle was consulted.
  for (uint16_t id = AiDefault; id <= AiAfterDamage; ++id) rows.push_back({id, subKey, 1, "ENEMY_TURN", id, id});
  // A failed ASSERT leaves only this helper; the calling test carries on with whatever was loaded.
  ASSERT_TRUE(LoadAi(rows));
}

TCharacter* EnemyAiTest::Enemy(uint8_t kind, TCharacter* target, uint16_t band) {
  smart_ptr<TCharacter> enemy = MakeCharacter(scene, {0, 0, 0});
  enemy->ChangeState(smart_ptr<TCharState>(new TKindState(enemy.get(), kind)));
  enemy->SetBattleMethod(smart_ptr<TBattleMethod>(new TSphereBattleMethod(enemy.get(), {0.5f}, 0.5f)));
  (*GetFieldManager()->GetEnemies())[enemy->GetId()] = enemy;
  smart_ptr<TEnemyStatus> status(new TEnemyStatus);
  status->MonsterData = GetStatusManager()->GetMonsterDataTable()[MonsterId].get();
  // Without a target, TargetFound and TargetId keep the values a new TEnemyStatus has.
  if (target != nullptr) {
    status->TargetFound = 1;
    status->TargetId = target->GetId();
  }
  // The band is stored as given and not worked out from positions, so a test may combine any band
  // with any placement.
  status->DistanceBand = band;
  GetStatusManager()->AddEnemyStatus(enemy->GetId(), status);
  characters.push_back(enemy);
  return enemy.get();
}

// The result is dereferenced unchecked, so the character must come from Enemy().
TEnemyStatus& EnemyAiTest::StatusOf(TCharacter* enemy) { return *GetStatusManager()->GetEnemyStatus(enemy->GetId()); }

TCharacter* EnemyAiTest::Target(uint8_t kind) {
  // Stands 3 units along z from the origin, where Enemy() and Ally() place theirs.
  smart_ptr<TCharacter> target = MakeCharacter(scene, {0, 0, 3});
  target->ChangeState(smart_ptr<TCharState>(new TKindState(target.get(), kind)));
  target->SetBattleMethod(smart_ptr<TBattleMethod>(new TSphereBattleMethod(target.get(), {0.5f}, 0.5f)));
  GetFieldManager()->AddCharacter(target.get());
  characters.push_back(target);
  return target.get();
}

void EnemyAiTest::Chasers(TCharacter* target, const std::vector<TCharacter*>& chasers) {
  // Filing order is the vector's order, so a test decides who is the first chaser by whom it lists
  // first.
  for (TCharacter* chaser : chasers) GetFieldManager()->AddChaser(target->GetId(), chaser->GetId(), 0);
}

// Unlike Enemy() and Target(), this does not file the character with the field manager; it is
// reached through the returned pointer and its ally status.
TCharacter* EnemyAiTest::Ally(uint32_t lifetime) {
  smart_ptr<TCharacter> ally = MakeCharacter(scene, {0, 0, 0});
  ally->ChangeState(smart_ptr<TCharState>(new TKindState(ally.get(), 0)));
  smart_ptr<TAllyStatus> status(new TAllyStatus(0, MonsterId, 1, lifetime));
  GetStatusManager()->AddAllyStatus(ally->GetId(), status);
  ally->SetBattleMethod(smart_ptr<TBattleMethod>(new TAllyBattleMethod(ally.get())));
  characters.push_back(ally);
  return ally.get();
}

TAllyStatus& EnemyAiTest::AllyStatusOf(TCharacter* ally) { return *GetStatusManager()->GetAllyStatus(ally->GetId()); }

}  // namespace enemy_ai_test
