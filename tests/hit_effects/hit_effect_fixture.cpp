/*
 * Builds and clears the world that each hit effect test runs in. SetUp empties the global effect
 * pool and collision table, passes four collision rows through the real reader, and builds a small
 * triangle world and a root frame. Load then fills the manager with definitions, after which Play
 * can create an effect under the root and start it. The pool, the table and the current collisions
 * are global, so what one test leaves there would reach the next.
 */
#include "hit_effect_fixture.h"

#include <set>

#include "Animation/TSceneKeyFactory.h"
#include "Field/TBodyRegistry.h"
#include "Hit/THitManager.h"
#include "HitEffect/TCollisionEffectTable.h"
#include "Map/TMapCollision.h"
#include "collision/collision_fixtures.h"
#include "formats/collision_effect_table_writer.h"
#include "support/d3dx_matrices.h"
#include "support/memory_stream.h"

namespace hit_effect_test {

using namespace vornSDK;
using namespace vorn_tools;

EffectTable Definition(uint32_t id, uint16_t frames, std::vector<MtaRow> rows) {
  EffectTable table{id, "fx" + std::to_string(id), frames, {}};
  // Row 0 names the object at frame 0, and the caller's rows follow it in their given order.
  table.rows.push_back(MakeObjectNameRow({{0, "null"}}));
  for (MtaRow& row : rows) table.rows.push_back(std::move(row));
  return table;
}

void HitEffectTest::SetUp() {
  BattleTest::SetUp();
  if (HasFatalFailure()) return;
  vornEffect::ClearEffectPool();
  ClearCollisionEffectTable();
  const Bytes rows = WriteCollisionEffectTable(
      {{Sliding, 1, 0.2f, 0}, {Stopping, 2, 0.2f, 160}, {Bouncing, 3, 0.3f, 31}, {ClassSkill, 2, 0.5f, 0}});
  Common::CMemoryStream stream = vorn_test::MemoryStreamOf(rows);
  ASSERT_TRUE(ReadCollisionEffectTable(stream));

  smart_ptr<DX8::CCollisionMesh> mesh(new DX8::CCollisionMesh);
  std::vector<collision_test::Triangle> triangles = collision_test::FloorQuad(-10, -10, 10, 10);
  collision_test::Append(triangles, collision_test::WallFacingMinusX(3, -10, 10, -1, 5));
  collision_test::Append(triangles, collision_test::WallFacingMinusZ(3, -10, 10, -1, 5));
  collision_test::Collect(*mesh, triangles);
  smart_ptr<TMapCollision> world(new TMapCollision(mesh, 2.5f, 2.5f));
  world->Build();
  SetCurrentCollisions(world, world, world);
  root = DX8::CreateFrame("EffectRoot", vorn_test::Identity());
}

void HitEffectTest::TearDown() {
  // Effects are finished before the pool is cleared, so those that the finish sends to the pool
  // are dropped as well.
  manager.FinishAll();
  vornEffect::ClearEffectPool();
  ClearCollisionEffectTable();
  BattleTest::TearDown();
}

void HitEffectTest::Load(std::vector<EffectTable> tables) {
  std::set<uint32_t> ids;
  for (const EffectTable& table : tables) ids.insert(table.id);
  for (const uint32_t id : {Sliding, Stopping, Bouncing, ClassSkill, 160u, 31u}) {
    // The insert fails for an id the caller has defined, so the caller's definition wins and just
    // the remaining ids get an empty one of 30 frames.
    if (ids.insert(id).second) tables.push_back(Definition(id, 30));
  }
  // The factory has to be in place before Load, which reads the rows into keys through it.
  manager.SetKeyFactory(new TSceneKeyFactory);
  const MtaImage image = WriteEffectMta(tables);
  Common::CMemoryStream stream = vorn_test::MemoryStreamOf(image.bytes);
  manager.Load(stream);
}

smart_ptr<THitEffect> HitEffectTest::Play(uint32_t id, const D3DXVECTOR3& at, TCharacter* owner, float speed) {
  const D3DXMATRIX placement = vorn_test::Translation(at.x, at.y, at.z);
  smart_ptr<THitEffect> effect = THitEffect::Create(id, root.get(), nullptr, nullptr, nullptr, &placement, speed, owner);
  manager.AddEffect(effect);
  return effect;
}

void HitEffectTest::FileEffectRow(uint32_t id) {
  THitRecord row;
  row.effectRecord = 1;
  row.key = id;
  row.frameSelector = 10;  // effect hits hang under the carrying effect's frame
  row.damageFactor = 1.0f;
  GetHitManager()->FileRecord(row);
}

D3DXVECTOR3 HitEffectTest::WorldOf(THitEffect& effect) const {
  const D3DXMATRIX* world = effect.GetFrameObject()->GetWorldMatrix();
  // D3DX matrices act on row vectors, so the fourth row holds the translation.
  return D3DXVECTOR3(world->_41, world->_42, world->_43);
}

}  // namespace hit_effect_test
