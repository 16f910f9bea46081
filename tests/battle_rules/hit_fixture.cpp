/*
 * Builds each test's world: a fresh hit manager with the game-over flag down, characters that note
 * what strikes them, and rows filed just before a hit is made from them. SetUp must come before
 * Place and Hit, which use the manager.
 */
#include "hit_fixture.h"

#include "Global/GameState.h"

namespace battle_test {

void TTargetMethod::ReceiveHit(THit* hit) {
  received.push_back(hit->GetSerial());
  if (onHit) onHit(hit);
}

void HitTest::SetUp() {
  CharacterTest::SetUp();
  ReleaseHitManager();
  GameOverFlag = 0;
  manager = GetHitManager();
  // Row hands out references into this vector, and tests keep them while adding rows; growing past
  // 32 would move the storage and leave them dangling.
  rows.reserve(32);
}

void HitTest::TearDown() {
  ReleaseHitManager();
  characters.clear();
  GameOverFlag = 0;
  CharacterTest::TearDown();
}

TCharacter* HitTest::Place(uint32_t side, const D3DXVECTOR3& position, bool registered) {
  smart_ptr<TCharacter> character = character_test::MakeCharacter(scene, position);
  character->SetBattleMethod(smart_ptr<TBattleMethod>(new TTargetMethod(character.get(), side)));
  characters.push_back(character);
  if (registered) manager->AddCharacter(character.get());
  return character.get();
}

TTargetMethod& HitTest::Method(TCharacter* character) {
  // The cast holds only for characters made by Place.
  return static_cast<TTargetMethod&>(character->GetBattleMethod());
}

THitRecord& HitTest::Row(uint32_t key) {
  THitRecord row;
  row.key = key;
  row.frameSelector = 1;
  row.radius = 0.5f;
  row.contacts = 1;
  row.damageFactor = 1.0f;
  rows.push_back(row);
  return rows.back();
}

smart_ptr<THit> HitTest::Hit(const THitRecord& row, TCharacter* owner) {
  manager->FileRecord(row);
  smart_ptr<THit> hit;
  manager->AddHit(hit, row.key, owner, nullptr);
  return hit;
}

}  // namespace battle_test
