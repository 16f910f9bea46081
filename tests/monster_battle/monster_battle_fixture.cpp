/*
 * Sets up one monster kind for all tests and builds enemies of it on demand. SetUp files the kind
 * in the status manager's table and keeps a plain pointer to it, through which a test adjusts the
 * kind before it calls Monster. Each enemy is entered among the field's characters and gets its
 * status, battle method and pose; MethodOf and StatusOf then reach these through the character.
 * TearDown takes the enemies off the field again.
 */
#include "monster_battle_fixture.h"

#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "HitEffect/THitEffect.h"
#include "Status/TStatusManager.h"

namespace monster_battle_test {

void MonsterBattleTest::SetUp() {
  BattleTest::SetUp();
  // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
  // here before going on with a half-built field.
  if (HasFatalFailure()) return;
  TrainingFlag = 0;
  GameOverFlag = 0;
  smart_ptr<TMonsterData> kind(new TMonsterData);
  kind->MonsterId = MonsterId;
  kind->ReactionOpen34 = 1;
  kind->ReactionOpen56 = 1;
  for (uint8_t& open : kind->AddedEffectOpen) open = 1;
  kind->ControlChance = 10.0f;
  kind->MaxHp = 1000;
  kind->MarkerPart = 2;
  kind->SphereCount = 1;
  kind->CollisionSpheres = {{0, 0.5f}};
  GetStatusManager()->GetMonsterDataTable()[MonsterId] = kind;
  data = kind.get();
}

void MonsterBattleTest::TearDown() {
  // The enemies leave the field's table while the list still holds them, and before the base class
  // takes down the rest.
  for (const auto& monster : monsters) GetFieldManager()->GetObjectManager()->GetCharacters().erase(monster->GetId());
  monsters.clear();
  TrainingFlag = 0;
  GameOverFlag = 0;
  BattleTest::TearDown();
}

TCharacter* MonsterBattleTest::Monster(uint8_t reaction, uint8_t guard, uint8_t action, bool disengaged,
                                      const CMesh8* mainMesh) {
  smart_ptr<TCharacter> monster = character_test::MakeCharacter(scene, {0, 0, 2}, 0.5f, TCharacter::RankCharacter,
                                                                mainMesh, character_test::PartCloth());
  GetFieldManager()->GetObjectManager()->GetCharacters()[monster->GetId()] = monster;
  smart_ptr<TEnemyStatus> status(new TEnemyStatus);
  status->MonsterId = MonsterId;
  status->Level = 10;
  status->MonsterData = data;
  status->MaxHp = status->Hp = 1000;
  GetStatusManager()->AddEnemyStatus(monster->GetId(), status);
  monster->SetBattleMethod(smart_ptr<TBattleMethod>(new TEnemyBattleMethod(monster.get())));
  monster->ChangeState(smart_ptr<TCharState>(new TPoseState(monster.get(), reaction, guard, action, disengaged)));
  monsters.push_back(monster);
  return monster.get();
}

TEnemyBattleMethod& MonsterBattleTest::MethodOf(TCharacter* monster) {
  // The cast is unchecked and holds only for characters made by Monster, which gives them this
  // type of method.
  return static_cast<TEnemyBattleMethod&>(monster->GetBattleMethod());
}

TEnemyStatus& MonsterBattleTest::StatusOf(TCharacter* monster) { return *MethodOf(monster).GetEnemyStatus(); }

smart_ptr<THit> MonsterBattleTest::HeroHit(const THitRecord& row, uint32_t level) {
  smart_ptr<THit> hit = EnemyHit(row, level, {0, 0.5f, 2}, hero->GetId());
  // EnemyHit supplies the hit, and the side is then changed to the hero's.
  hit->side = 0;
  hit->basePower = 30;
  return hit;
}

void MonsterBattleTest::Strike(TCharacter* monster, THit& hit, uint32_t rateDraw) {
  // The first draw decides the critical hit, the second is the other damage draw. A row that rolls
  // an ailment needs a third, so such tests queue their own.
  random.Queue({rateDraw, 0});
  MethodOf(monster).ReceiveHit(&hit);
}

bool MonsterBattleTest::Created(uint32_t effect) const {
  for (const auto& created : GetEventManager()->GetCreatedEffects()) {
    if (created->GetEffectNo() == effect) return true;
  }
  return false;
}

}  // namespace monster_battle_test
