// The monster statuses' fixture: the field objects' fixture (hero, map
// objects, monster kind 7 of radius 0.5) on a floor with the walls a test puts
// up, kind 7's record at hand, enemies spawned and statuses made by hand.
#pragma once

#include <list>
#include <vector>

#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Interface/TInterfaceManager.h"
#include "Map/TMapCollision.h"
#include "Status/TStatusManager.h"
#include "collision/collision_fixtures.h"
#include "field_objects_fixture.h"

namespace field_objects_test {

// A draw whose roll (u x 2^-32 x 99.9) lands at the value given.
inline uint32_t DrawFor(double roll) { return static_cast<uint32_t>(roll / 99.9f * 4294967296.0); }

class MonsterStatusTest : public FieldObjectTest {
 protected:
  void SetUp() override {
    FieldObjectTest::SetUp();
    if (HasFatalFailure()) return;
    Tables({DungeonRow("objects.bmap", 1)});
    Enter("objects.bmap", {});
    SetWalls({});
    kind = GetStatusManager()->GetMonsterData(7);
  }
  void SetWalls(const std::vector<collision_test::Triangle>& walls) {
    smart_ptr<vornSDK::DX8::CCollisionMesh> mesh(new vornSDK::DX8::CCollisionMesh);
    std::vector<collision_test::Triangle> geometry = collision_test::FloorQuad(-20, -20, 20, 20, -1);
    collision_test::Append(geometry, walls);
    collision_test::Collect(*mesh, geometry);
    smart_ptr<TMapCollision> world(new TMapCollision(mesh, 2.5f, 2.5f));
    world->Build();
    SetCurrentCollisions(world, world, world);
  }
  // A status of kind 7 by hand: level, hit points and defences (raw values).
  TEnemyStatus Figures(uint32_t level, int16_t physicalDefense, int16_t magicDefense) {
    TEnemyStatus status;
    status.MonsterId = 7;
    status.MonsterData = kind;
    status.Level = level;
    status.MaxHp = status.Hp = 1000;
    status.Values[PhysicalDefenseValue] = physicalDefense;
    status.Values[MagicDefenseValue] = magicDefense;
    return status;
  }
  // A spawned enemy of kind 7 at the point, facing -z.
  TCharacter* Spawn(const D3DXVECTOR3& at) {
    const uint32_t id = objects->SpawnEnemyInArea(7, 1, at, at, {0, 0, -1}, nullptr);
    return GetFieldManager()->FindEnemy(id);
  }
  TEnemyStatus& StatusOf(const TCharacter* enemy) { return *GetStatusManager()->GetEnemyStatus(enemy->GetId()); }
  const std::list<TDamageRecord>& Shown() { return GetInterfaceManager()->GetDamageDisplay().GetQueue(); }
  uint32_t DroppedItemId() { return objects->GetDroppedItems().back()->GetItem()->itemId; }
  // Items made by id carry no mesh name yet: one dropped beforehand leaves
  // the mesh of its id in the cache. Answers the number of dropped items.
  size_t CacheMeshesOf(std::initializer_list<uint32_t> itemIds) {
    for (const uint32_t itemId : itemIds) {
      FiledItem(itemId, 1, 9000 + itemId);
      objects->DropItem(9000 + itemId, {50, 0, 50}, {0, 1, 0});
    }
    return objects->GetDroppedItems().size();
  }

  TMonsterData* kind = nullptr;
};

}  // namespace field_objects_test
