// The spawn commands on a dungeon map's object manager: the enemy stands on
// the event point as it was when the command was built, and the event form
// watches it through its object's trigger.
#include <gtest/gtest.h>

#include "Common/vornException.h"
#include "EventCommand/TSpawnCommands.h"
#include "Event/TEventTrigger.h"
#include "Field/TFieldManager.h"
#include "Status/TEnemyStatus.h"
#include "Status/TStatusManager.h"
#include "script_fixture.h"

namespace script_test {
namespace {

constexpr const char* Map = "dun01_01_00.bmap";
constexpr uint32_t Point = 4;
constexpr uint32_t Monster = 7;

class SpawnCommandTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // A fatal failure in the base SetUp only leaves that function, so without this return the map
    // would still be entered on a half-built fixture.
    if (HasFatalFailure()) return;
    Maps({Map});
    Enter(Map, {});
    PointAt({3, 0, 7}, {1, 0, 0});
  }
  // Loads the map's events anew with Point as the one placement. A second call gives the same
  // number a new place, which is how a test moves the point under a command already built.
  void PointAt(const D3DXVECTOR3& position, const D3DXVECTOR3& direction) {
    GetEventManager()->LoadMapEvents({}, {{Point, TPlacementRecord{Point, position, direction}}}, nullptr, scene, eye,
                                     target);
  }
  // The one enemy of the map.
  TCharacter& Spawned() const {
    EXPECT_EQ(GetFieldManager()->GetEnemies()->size(), 1u);
    return *GetFieldManager()->GetEnemies()->begin()->second;
  }
  static void ExpectNear(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
  }
  // Callers use the returned reference after the local pointer has gone, so the object has to be
  // registered with the event manager before returning. Without withTrigger the record keeps its
  // default trigger fields, which gives an object that has no trigger.
  TEventObject& Watcher(bool withTrigger) {
    TMapEventRecord record;
    record.number = 30;
    record.name = "watcher";
    if (withTrigger) {
      record.triggerKind = 2;
      record.triggerRadius = 1;
    }
    smart_ptr<TEventObject> object(new TEventObject(record, nullptr));
    GetEventManager()->AddEventObject(object);
    return *object;
  }
};

TEST_F(SpawnCommandTest, TheEnemyStandsOnThePointAsItWasWhenTheCommandWasBuilt) {
  ASSERT_TRUE(GetFieldManager()->GetEnemies()->empty());
  // The level argument carries more than the level: 0x10003 & 0xFFFF = 3, and the bit above must
  // not reach the status.
  TSpawnEnemyCommand spawn(Monster, 0x10003, Point);
  // Moved between building and running the command. A command that looked the point up late would
  // put the enemy at (-5, 0, -5) instead of (3, 0, 7).
  PointAt({-5, 0, -5}, {0, 0, 1});
  EXPECT_TRUE(spawn.IsDone()) << "takes effect as it reaches the front";
  TCharacter& enemy = Spawned();
  ExpectNear(enemy.GetPosition(), {3, 0, 7});
  ExpectNear(enemy.GetDirection(), {1, 0, 0});
  const TEnemyStatus* status = GetStatusManager()->GetEnemyStatus(enemy.GetId());
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->MonsterData, GetStatusManager()->GetMonsterData(Monster));
  EXPECT_EQ(status->GetLevel(), 3u) << "the level's low 16 bits";
}

TEST_F(SpawnCommandTest, TheEventFiresOnceTheEnemyIsDownToItsShare) {
  TEventObject& watcher = Watcher(true);
  TSpawnEventEnemyCommand spawn(&watcher, Monster, 1, Point, 50, 0);
  EXPECT_TRUE(spawn.IsDone());
  TEnemyStatus& status = *GetStatusManager()->GetEnemyStatus(Spawned().GetId());
  // With a maximum of 100 the share of 50 percent is 50 hit points: 51 must not fire yet, 50 must,
  // so the limit itself counts as reached.
  status.MaxHp = 100;
  status.Hp = 51;
  EXPECT_FALSE(watcher.GetTrigger()->Update());
  status.Hp = 50;
  EXPECT_TRUE(watcher.GetTrigger()->Update()) << "half of the maximum";
}

TEST_F(SpawnCommandTest, AnObjectWithoutTriggerRaisesAfterTheSpawn) {
  TEventObject& watcher = Watcher(false);
  // Building the command with such an object is accepted; the exception comes only from Execute.
  TSpawnEventEnemyCommand spawn(&watcher, Monster, 1, Point, 50, 0);
  EXPECT_THROW(spawn.Execute(), vornSDK::Common::CNullPointerException);
}

}  // namespace
}  // namespace script_test
