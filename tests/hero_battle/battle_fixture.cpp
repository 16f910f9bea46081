/*
 * Builds the battle world around the hero and gives tests short ways to feed it and read it back.
 * SetUp lays the battle method, hit points, meshes, a current map and empty collisions over the
 * plain hero fixture, and TearDown releases the battle parts before the hero's own. In between, a
 * test files hit rows, fills sockets and queues button releases, runs frames, then reads motions
 * and played effects. Much of this lives in managers reached through free functions, so it is
 * shared state and not held by the fixture object.
 */
#include "battle_fixture.h"

#include "Char/SocketRecords.h"
#include "Char/charstate/ClassSkillStates.h"
#include "Char/composite/TButtonEvent.h"
#include "Event/TEventManager.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Map/TMapCollision.h"
#include "dx/dx8_3d/vornCollisionMesh.h"
#include "Hit/THitManager.h"
#include "Field/FieldObjectMeshes.h"
#include "HitEffect/EffectTables.h"
#include "HitEffect/TAfterImage.h"
#include "formats/msh_writer.h"
#include "support/mounted_archive.h"
#include "Status/TStatusManager.h"

namespace hero_test {

using namespace vornSDK;

void BattleTest::SetUp() {
  HeroTest::SetUp();
  // A fatal failure in the base set-up only returns from that function, so without this check the
  // code below would go on with a hero that may not exist.
  if (HasFatalFailure()) return;
  ReleaseHitManager();
  InstallClassSkillStates();
  // The hero's smart pointer owns the method; the raw pointer is good only while the hero keeps
  // this one.
  method = new THeroBattleMethod(hero.get());
  hero->SetBattleMethod(smart_ptr<TBattleMethod>(method));
  Status().SetMaxHp(100);
  Status().SetHp(100);
  // The orbs of draining hits fly in the scene with their own mesh; the
  // weapon trail has its ribbon.
  ASSERT_TRUE(vorn_test::MountArchive(
      meshDir, {{"dark0012.msh", vorn_tools::WriteMsh(vorn_tools::MakeQuadMsh("dark0012", "orb", ""))},
                {TAfterImage::MeshName, vorn_tools::WriteMsh(vorn_tools::MakeStripMsh("ef_swd", "strip", "", 22))}}));
  GetFieldManager()->CreateObjectManager("battle.bmap")->SetUpMap(std::vector<TMapEventRecord>(), scene, {});
  // An empty map: nothing stops a sweep.
  smart_ptr<TMapCollision> world(new TMapCollision(smart_ptr<DX8::CCollisionMesh>(new DX8::CCollisionMesh), 2.5f, 2.5f));
  SetCurrentCollisions(world, world, world);
  // FileRow hands out references into this vector and hits keep pointers to its rows. A test must
  // stay within 64 rows, since growing past that would move them all.
  rows.reserve(64);
}

void BattleTest::TearDown() {
  enemies.clear();
  ReleaseHitManager();
  ReleaseBattleEffectMesh();
  ReleaseAfterImageMesh();
  vorn_test::UnmountArchive();
  HeroTest::TearDown();
}

THitRecord& BattleTest::FileRow(uint32_t key, uint8_t weight) {
  THitRecord row;
  row.key = key;
  row.reactionKind = weight;
  row.damageFactor = 1.0f;
  row.pushMode = 1;
  GetHitManager()->FileRecord(row);
  rows.push_back(row);
  return rows.back();
}

smart_ptr<THit> BattleTest::EnemyHit(const THitRecord& row, uint32_t level, const D3DXVECTOR3& centre,
                                     uint32_t ownerId) {
  smart_ptr<THit> hit(new THit);
  // The hit only points at the row, so the row must outlive it.
  hit->record = &row;
  hit->side = 1;
  hit->ownerId = ownerId;
  hit->level = level;
  hit->basePower = 20;
  hit->powerRate = 1.0f;
  hit->attackKind = row.attackKind;
  hit->pointA = centre;
  hit->pointB = centre;
  return hit;
}

smart_ptr<TCharacter> BattleTest::PlaceEnemy(const D3DXVECTOR3& position) {
  smart_ptr<TCharacter> enemy = character_test::MakeCharacter(scene, position);
  // Filed by id: an enemy with an id already in the map would replace the earlier one there.
  GetFieldManager()->GetObjectManager()->GetCharacters()[enemy->GetId()] = enemy;
  enemies.push_back(enemy);
  return enemy;
}

void BattleTest::QueueInput(uint32_t buttons, uint16_t hold) {
  // A hold of 3 tracks one pressed frame, 35 tracks 33, and 2 or less none. The released frames
  // that follow let the press end before it is queued.
  for (int i = 0; i + 2 < hold; ++i) Track(buttons);
  for (int i = 0; i < 3; ++i) Track(0);
  hero->GetButtonEvent().AddAttackQueue();
}

void BattleTest::SocketSkill(const TSkillTableRecord& skill, uint32_t skillId) {
  // The serial and socket are fixed, so a test has one such skill at a time.
  BagItem(skillId, TItem::KindSkill, 301);
  Weapon().socketSerials[0] = 301;
  RegisterSkillRecord(skillId, skill);
}

void BattleTest::SocketMagic(const TMagicTableRecord& magic) {
  BagItem(magic.magicId, TItem::KindMagic, 302);
  Ring().socketSerials[0] = 302;
  RegisterMagicRecord(magic.magicId, magic);
}

void BattleTest::Pose(uint32_t motion, uint32_t frame) {
  hero->GetMainMesh()->motion = motion;
  hero->GetMainMesh()->SetFrame(frame);
}

bool BattleTest::RunUntilMotion(uint32_t motion, int limit) {
  for (int i = 0; i < limit; ++i) {
    // Checked before each frame, so a motion already playing costs no frame; the check after the
    // loop catches one that the last frame brought.
    if (Motion() == motion) return true;
    Frame();
  }
  return Motion() == motion;
}

std::vector<uint32_t> BattleTest::TakePlayed() {
  std::vector<uint32_t> numbers;
  for (const auto& played : GetEventManager()->GetPlayedEffects()) numbers.push_back(played.effectNo);
  // Forgetting them here makes the next call answer only what was played since.
  GetEventManager()->ClearPlayedEffects();
  return numbers;
}

}  // namespace hero_test
