// The triggers: sphere and box volumes, the rising edge, cooldown, count and
// interval gates, flag conditions, hit bodies, pop-point watches.
#include <cmath>

#include "Char/THeroInput.h"
#include "Char/composite/TButtonEvent.h"
#include "Global/GameState.h"
#include "Hit/TEventHit.h"
#include "Input/TButtonTracker.h"
#include "map_event_fixture.h"

namespace map_event_test {
namespace {

// Places event objects with a trigger record and a settings text, moves the hero about and notes
// in which passes Update returns true. One Update call is one pass, and the trigger keeps its
// edge, pause, count and interval between calls, so a later Firings on the same trigger goes on
// from where the last one stopped, though its pass numbers begin at 1 again. The settings are
// lines parted by \r\n, each a word with values after colons. The later fixture adds a pad and a
// turned hero for the triggers that depend on them.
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

// The limit is radius 2 x scale 1.5 + body radius 0.5 = 3.5, and a hero exactly on it is outside.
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
  // The box follows the frame as it is at the time of the test, not as it was when placed. Turned
  // by 45 degrees, the point (2.4, 0, 2.4) lies about 3.39 along one box axis and is out, while
  // (2.8, 0, 0) lies about 1.98 along both and is in.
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
  // This pass outside is what arms the edge again. If the hero left and returned between two
  // passes, the trigger would not notice.
  EXPECT_EQ(Firings(edge, 1), (std::vector<int>{}));
  Hero({0, 0, 0});
  EXPECT_EQ(Firings(edge, 1), (std::vector<int>{1}));
}

// A pause of 3 means three silent passes after a firing, hence 1, 5, 9; TYPE1 without a number
// pauses for none. An interval of 3 likewise fires every fourth pass, and does so although local
// flag 1 is 0 and not the 5 its condition asks for.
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
    // Each row gets an object of its own, so no count or edge carries over from the row before.
    TEventTrigger& trigger = *Place(number++, TriggerRecord(1, 1), c.settings).GetTrigger();
    EXPECT_EQ(Firings(trigger, 10), c.fired) << c.settings;
  }
  TEventTrigger& loop = *Place(number, TriggerRecord(1, 1), "TriggerLoop:39").GetTrigger();
  Hero({50, 0, 0});
  EXPECT_EQ(Firings(loop, 80), (std::vector<int>{40, 80})) << "whatever the hero does";
  // The interval stands still while the game is over. The flag is a global, so it is put back
  // below for the tests that follow.
  GameOverFlag = 1;
  EXPECT_EQ(Firings(loop, 80), (std::vector<int>{}));
  GameOverFlag = 0;
}

TEST_F(TriggerTest, FlagConditionsHoldTheTriggerUntilTheyPass) {
  Hero({0, 0, 0});
  TEventTrigger& trigger = *Place(1, TriggerRecord(1, 1), "TriggerLocalFlg:5:>=:3").GetTrigger();
  Manager().SetLocalFlag(5, 2);
  // Passes blocked by the flag do not use up the edge, so the trigger fires on the first pass
  // after the flag reaches 3.
  EXPECT_EQ(Firings(trigger, 3), (std::vector<int>{}));
  Manager().SetLocalFlag(5, 3);
  EXPECT_EQ(Firings(trigger, 3), (std::vector<int>{1})) << "standing in the volume all along";
  // A second trigger is needed because the first has already spent its edge.
  TEventTrigger& odd = *Place(2, TriggerRecord(1, 1)).GetTrigger();
  odd.AddFlagCondition(0, 5, 9, 0);
  EXPECT_EQ(Firings(odd, 1), (std::vector<int>{1})) << "an unknown operator never blocks";
}

// A trigger with a hit body waits for a strike, and the firing uses the strike up, so the second
// pass is silent. TriggerCount:0 would block an ordinary trigger for good.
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
  // Id 3 is in the watched set, so the trigger stays enabled and then fires once on its edge.
  found.OnPopPointCleared(3);
  EXPECT_TRUE(found.IsEnabled());
  EXPECT_EQ(Firings(found, 2), (std::vector<int>{1}));
}


// ---- the hero's pad and facing -------------------------------------------------

// A hero with a pad input (the camera looking along +z) and a shared tracker
// whose held direction and check press the tests set.
class HeroInputTriggerTest : public TriggerTest {
 protected:
  void SetUp() override {
    TriggerTest::SetUp();
    // The tracker is a global, so the old one is kept before it is replaced and TearDown can put
    // it back.
    saved = SharedButtonTracker;
    SharedButtonTracker = smart_ptr<TButtonTracker>(new TButtonTracker(nullptr));
    TCharacter& hero = Hero({0, 0, 0});
    if (!hero.HasHeroInput()) hero.CreateHeroInput();
    hero.GetHeroInput().SetCameraPosition(D3DXVECTOR3(0, 0, 1));
    if (!hero.HasButtonEvent()) hero.SetButtonEvent(smart_ptr<TButtonEvent>(new TButtonEvent));
    hero.GetButtonEvent().checkPress = 1;
  }
  void TearDown() override {
    SharedButtonTracker = saved;
    TriggerTest::TearDown();
  }
  // The direction code held on the pad (0: none): 1 walks along +z, 8 along +x.
  static void Hold(uint8_t code) { SharedButtonTracker->direction = code; }
  static void PressCheck(bool down) {
    // Overwrites the whole button word, so releasing clears the other groups too. The press stays
    // until another call changes it.
    SharedButtonTracker->buttons = down ? TrackerPressed << TrackerGroupShift(3) : 0;
  }
  static D3DXMATRIX TurnY(float degrees) {
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, D3DXToRadian(degrees));
    return turn;
  }
  // The hero at the point, turned about y (at 0 it faces -z).
  TCharacter& Standing(const D3DXVECTOR3& at, float degrees) {
    TCharacter& hero = Hero(at);
    D3DXMATRIX placed = TurnY(degrees);
    // The fourth row of the matrix is the translation. Written after the turn, it leaves the hero
    // turning on the spot and not around the origin.
    placed._41 = at.x;
    placed._42 = at.y;
    placed._43 = at.z;
    hero.GetBodyNode()->localMatrix = placed;
    // The matrix was written directly, so the node has to be told that what it derived from the
    // old one is stale.
    hero.GetBodyNode()->SetDirty();
    return hero;
  }
  // A push trigger of the kind facing the direction `degrees` about y from +z.
  TEventTrigger& PushTrigger(uint32_t number, uint32_t kind, float degrees) {
    TMapEventRecord record = TriggerRecord(kind, 2, {4, 2, 4});
    // 0 degrees gives (0, 0, 1) and 90 gives (1, 0, 0), matching the pad codes 1 and 8.
    record.facing = D3DXVECTOR3(std::sin(D3DXToRadian(degrees)), 0, std::cos(D3DXToRadian(degrees)));
    return *Place(number, record).GetTrigger();
  }

  smart_ptr<TButtonTracker> saved;
};

// The count starts anew after a firing, hence 11 and 22. A push 40 degrees off the facing on
// either side counts and one 60 degrees off does not. The hero stands at the origin, inside the
// box, from SetUp.
TEST_F(HeroInputTriggerTest, PushingTowardTheFacingFiresOnTheEleventhPassInARow) {
  const struct {
    uint32_t kind;
    float facing;
    uint8_t code;
    std::vector<int> fired;
  } cases[] = {
      {6, 40, 1, {11, 22}}, {3, -40, 1, {11, 22}}, {6, 60, 1, {}}, {6, 90, 8, {11, 22}}, {6, 0, 0, {}},
  };
  uint32_t number = 1;
  for (const auto& c : cases) {
    TEventTrigger& trigger = PushTrigger(number++, c.kind, c.facing);
    Hold(c.code);
    EXPECT_EQ(Firings(trigger, 22), c.fired) << "kind " << c.kind << " facing " << c.facing << " code " << int(c.code);
  }

  TEventTrigger& gap = PushTrigger(number++, 6, 0);
  Hold(1);
  EXPECT_EQ(Firings(gap, 5), (std::vector<int>{}));
  Hold(0);
  EXPECT_EQ(Firings(gap, 1), (std::vector<int>{})) << "letting go restarts the count";
  Hold(1);
  // Had the five earlier passes still counted, this would fire on the sixth.
  EXPECT_EQ(Firings(gap, 11), (std::vector<int>{11}));

  // The facing turns with the object's frame.
  TEventObject& turned = Place(number, [] {
    TMapEventRecord record = TriggerRecord(6, 0, {4, 2, 4});
    record.facing = D3DXVECTOR3(0, 0, 1);
    return record;
  }());
  // A quarter turn about y carries the facing from +z to +x, so code 8 pushes it and code 1 does
  // not.
  turned.GetFrame()->localMatrix = TurnY(90);
  EXPECT_EQ(Firings(*turned.GetTrigger(), 11), (std::vector<int>{})) << "up no longer pushes it";
  Hold(8);
  EXPECT_EQ(Firings(*turned.GetTrigger(), 11), (std::vector<int>{11}));
  // Code 8 is still held, but x 5 is beyond the box's limit of 2 + 0.5, and 22 passes would
  // otherwise be enough for two firings.
  Standing({5, 0, 0}, 0);
  EXPECT_EQ(Firings(*turned.GetTrigger(), 22), (std::vector<int>{})) << "outside the box";
}

// Needs the hero in the sphere, facing within 45 degrees of the object, the check button pressed
// and no direction held. The rows share one trigger, so each depends on the edge being cleared
// after the one before.
TEST_F(HeroInputTriggerTest, LookingWithinFortyFiveDegreesWhilePressingCheckFires) {
  TEventTrigger& trigger = *Place(1, TriggerRecord(7, 3)).GetTrigger();
  const struct {
    float turn;
    bool check;
    uint8_t held;
    bool fires;
  } cases[] = {{0, true, 0, true}, {44, true, 0, true}, {-44, true, 0, true}, {50, true, 0, false},
               {0, false, 0, false}, {0, true, 1, false}};
  for (const auto& c : cases) {
    // The hero stands at +z looking toward -z, at the object, turned as given.
    Standing({0, 0, 2}, c.turn);
    PressCheck(c.check);
    Hold(c.held);
    EXPECT_EQ(Firings(trigger, 1), c.fires ? std::vector<int>{1} : std::vector<int>{})
        << "turned " << c.turn << " check " << c.check << " held " << int(c.held);
    PressCheck(false);
    Hold(0);
    Firings(trigger, 1);  // a pass without the press, so the next case starts off the edge
  }
  PressCheck(true);
  // The sphere reaches 3 + 0.5 = 3.5, so with the button pressed and the facing right, distance
  // alone stops this one.
  Standing({0, 0, 3.6f}, 0);
  EXPECT_EQ(Firings(trigger, 1), (std::vector<int>{})) << "outside the sphere";
}

}  // namespace
}  // namespace map_event_test
