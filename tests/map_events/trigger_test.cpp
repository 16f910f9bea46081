// The triggers: sphere and box volumes, the rising edge, cooldown, count and
// interval gates, flag conditions, hit bodies, pop-point watches.
#include <cmath>

#include "Event/TEventHit.h"
#include "Global/GameState.h"
#include "map_event_fixture.h"

namespace map_event_test {
namespace {

class TriggerTest : public MapEventTest {
 protected:
  // The passes (1-based) out of `passes` in which the trigger fires.
  std::vector<int> Firings(TEventTrigger& trigger, int passes) {
    std::vector<int> fired;
    for (int pass = 1; pass <= passes; ++pass) {
      if (trigger.Update()) fired.push_back(pass);
    }
    return fired;
  }
};

TEST_F(TriggerTest, SphereScalesWithTheObjectAndAddsTheBodyRadius) {
  TEventTrigger& trigger = *Place(1, TriggerRecord(1, 2), "", {1.5f, 1, 1}).GetTrigger();
  EXPECT_TRUE(trigger.IsInSphere(Hero({3.49f, 0, 0})));
  EXPECT_FALSE(trigger.IsInSphere(Hero({3.5f, 0, 0})));
  EXPECT_FALSE(trigger.IsInSphere(Hero({0, 0, 3.5f})));
}

TEST_F(TriggerTest, BoxGrowsByTheBodyRadiusAndTurnsWithTheObject) {
  TEventObject& object = Place(1, TriggerRecord(4, 0, {4, 2, 4}));
  TEventTrigger& trigger = *object.GetTrigger();
  EXPECT_TRUE(trigger.IsInBox(Hero({2.5f, 0, 0})));
  EXPECT_FALSE(trigger.IsInBox(Hero({2.51f, 0, 0})));
  EXPECT_TRUE(trigger.IsInBox(Hero({0, 1.5f, 0})));
  EXPECT_FALSE(trigger.IsInBox(Hero({0, 1.51f, 0})));
  D3DXMATRIX turn;
  D3DXMatrixRotationY(&turn, static_cast<float>(M_PI / 4));
  object.GetFrame()->localMatrix = turn;
  EXPECT_FALSE(trigger.IsInBox(Hero({2.4f, 0, 2.4f}))) << "the corner turned away";
  EXPECT_TRUE(trigger.IsInBox(Hero({2.8f, 0, 0})));
}

TEST_F(TriggerTest, FiresOnTheRisingEdgeUnlessEveryPass) {
  TEventTrigger& edge = *Place(1, TriggerRecord(1, 1)).GetTrigger();
  TEventTrigger& every = *Place(2, TriggerRecord(1, 1), "TYPE0").GetTrigger();
  Hero({0, 0, 0});
  EXPECT_EQ(Firings(edge, 3), (std::vector<int>{1}));
  EXPECT_EQ(Firings(every, 3), (std::vector<int>{1, 2, 3}));
  // Switched off while inside, on again while still inside: no edge.
  edge.Disable();
  EXPECT_EQ(Firings(edge, 2), (std::vector<int>{}));
  edge.Enable();
  EXPECT_EQ(Firings(edge, 2), (std::vector<int>{}));
  Hero({5, 0, 0});
  EXPECT_EQ(Firings(edge, 1), (std::vector<int>{}));
  Hero({0, 0, 0});
  EXPECT_EQ(Firings(edge, 1), (std::vector<int>{1}));
}

TEST_F(TriggerTest, GatesAndTheInterval) {
  Hero({0, 0, 0});
  const struct {
    const char* settings;
    std::vector<int> fired;
  } cases[] = {
      {"TYPE0\r\nTYPE1:3", {1, 5, 9}},
      {"TYPE0\r\nTYPE1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"TYPE0\r\nTriggerCount:2", {1, 2}},
      {"TYPE0\r\nTriggerCount:0", {}},
      {"TriggerLoop:3\r\nTriggerLocalFlg:1:==:5", {4, 8}},
  };
  uint32_t number = 1;
  for (const auto& c : cases) {
    TEventTrigger& trigger = *Place(number++, TriggerRecord(1, 1), c.settings).GetTrigger();
    EXPECT_EQ(Firings(trigger, 10), c.fired) << c.settings;
  }
  TEventTrigger& loop = *Place(number, TriggerRecord(1, 1), "TriggerLoop:39").GetTrigger();
  Hero({50, 0, 0});
  EXPECT_EQ(Firings(loop, 80), (std::vector<int>{40, 80})) << "whatever the hero does";
  GameOverFlag = 1;
  EXPECT_EQ(Firings(loop, 80), (std::vector<int>{}));
  GameOverFlag = 0;
}

TEST_F(TriggerTest, FlagConditionsHoldTheTriggerUntilTheyPass) {
  Hero({0, 0, 0});
  TEventTrigger& trigger = *Place(1, TriggerRecord(1, 1), "TriggerLocalFlg:5:>=:3").GetTrigger();
  Manager().SetLocalFlag(5, 2);
  EXPECT_EQ(Firings(trigger, 3), (std::vector<int>{}));
  Manager().SetLocalFlag(5, 3);
  EXPECT_EQ(Firings(trigger, 3), (std::vector<int>{1})) << "standing in the volume all along";
  TEventTrigger& odd = *Place(2, TriggerRecord(1, 1)).GetTrigger();
  odd.AddFlagCondition(0, 5, 9, 0);
  EXPECT_EQ(Firings(odd, 1), (std::vector<int>{1})) << "an unknown operator never blocks";
}

TEST_F(TriggerTest, HitBodiesFireOnTheStrikeOnlyAndDamageFloorsOnKindOneNever) {
  TEventTrigger& trigger = *Place(1, TriggerRecord(4, 0, {2, 2, 2}), "Hit_EffectId:1:2:1\r\nTriggerCount:0").GetTrigger();
  EXPECT_EQ(Firings(trigger, 2), (std::vector<int>{})) << "not struck";
  trigger.GetHitBody()->MarkHit();
  EXPECT_EQ(Firings(trigger, 2), (std::vector<int>{1})) << "the count gate is not asked";
  Hero({0, 0, 0});
  TEventTrigger& floor = *Place(2, TriggerRecord(1, 1), "DamageFloor:1").GetTrigger();
  EXPECT_EQ(Firings(floor, 3), (std::vector<int>{}));
}

TEST_F(TriggerTest, PopPointWatchWithoutItsPopPointsSwitchesOff) {
  TEventTrigger& trigger = *Place(1, TriggerRecord(1, 1), "CheckPopPoint:3:4").GetTrigger();
  // No dungeon map: no pop point is active, so the first report empties the
  // set without finding the id.
  trigger.OnPopPointCleared(9);
  EXPECT_FALSE(trigger.IsEnabled());
  TEventTrigger& found = *Place(2, TriggerRecord(1, 1), "CheckPopPoint:3").GetTrigger();
  found.OnPopPointCleared(3);
  EXPECT_TRUE(found.IsEnabled());
  EXPECT_EQ(Firings(found, 2), (std::vector<int>{1}));
}

}  // namespace
}  // namespace map_event_test
