// Event hit bodies: the sphere and box tests with the contact placement, the
// filters, the countdown of blows, the effect a blow shows, the trigger's
// switches, registration with the hit manager and the damage floors.
#include <vector>

#include "Common/vornException.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Hit/TEventHit.h"
#include "Hit/THit.h"
#include "Hit/THitManager.h"
#include "HitEffect/THitEffect.h"
#include "character_fixture.h"
#include "dx/dx8_3d/vornFrame.h"
#include "map_event_fixture.h"

namespace map_event_test {
namespace {

using vornSDK::DX8::CFrame;

// A frame placed at a point, used both for the bodies and as the scene.
smart_ptr<CFrame> NodeAt(const D3DXVECTOR3& at) {
  D3DXMATRIX m;
  D3DXMatrixTranslation(&m, at.x, at.y, at.z);
  return vornSDK::DX8::CreateFrame("body", m);
}

// The hit manager is shared by the whole process, so it is emptied before and after each test;
// bodies registered by one test would otherwise be counted in the next.
class EventHitTest : public MapEventTest {
 protected:
  void SetUp() override {
    MapEventTest::SetUp();
    GetHitManager()->Clear();
  }
  void TearDown() override {
    GetHitManager()->Clear();
    MapEventTest::TearDown();
  }
  // A sphere hit of the row, centred at the point (world space).
  THit& SphereHit(const D3DXVECTOR3& centre, float radius = 0.5f) {
    // The vector holds pointers, so a returned reference stays valid when later hits make the
    // vector grow.
    hits.emplace_back(new THit);
    THit& hit = *hits.back();
    // All hits share the fixture's one row. Changing the row also changes hits made earlier, so a
    // test sets it up just before the check it is meant for.
    hit.record = &row;
    hit.sphere = 1;
    hit.pointA = centre;
    hit.radius = radius;
    return hit;
  }
  THit& SegmentHit(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float radius = 0.1f) {
    // Starts as a sphere hit and is then turned into a segment from a to b; the radius becomes the
    // thickness around the line.
    THit& hit = SphereHit(a, radius);
    hit.sphere = 0;
    hit.pointB = b;
    return hit;
  }
  static D3DXVECTOR3 Placed(const THit& hit) { return {hit.transform._41, hit.transform._42, hit.transform._43}; }

  THitRecord row;
  std::vector<smart_ptr<THit>> hits;
};

// Body radius 1.0 plus blow radius 0.5 gives 1.5. A distance of exactly 1.5 still touches, and
// 1.5001 does not.
TEST_F(EventHitTest, SphereBodyTouchesAtTheSumOfTheRadiiAndPlacesTheContact) {
  TEventHit body(3, 0, 1, TEventHit::ModeElement, 1);
  body.SetSphere(NodeAt({0, 0, 0}), 1.0f);
  EXPECT_TRUE(body.HitCheckBody(SphereHit({1.5f, 0, 0})));
  EXPECT_FALSE(body.HitCheckBody(SphereHit({1.5001f, 0, 0})));

  body.SetSphere(NodeAt({2, 0, 0}), 1.0f);
  // With the body at x 2 and the blow at x 3, kind 0 gives the body's centre, 1 the blow's, 2 the
  // point halfway between them at 2.5, and 3 the world origin.
  const struct {
    uint8_t kind;
    D3DXVECTOR3 at;
  } placements[] = {{0, {2, 0, 0}}, {1, {3, 0, 0}}, {2, {2.5f, 0, 0}}, {3, {0, 0, 0}}};
  for (const auto& placement : placements) {
    row.contactPointMode = placement.kind;
    THit& hit = SphereHit({3, 0, 0});
    ASSERT_TRUE(body.HitCheckBody(hit));
    EXPECT_EQ(Placed(hit), placement.at) << int(placement.kind);
    EXPECT_EQ(*hit.UpdateTransform(), hit.transform) << "the contact transform is kept";
  }
}

// The radii add up to 1.1. A line passing at 1.05 touches although both ends are far away, one
// passing at 1.2 misses, and an end at distance 1.0 is enough.
TEST_F(EventHitTest, SegmentHitsTouchByTheirNearestPointOrAnEnd) {
  TEventHit body(3, 0, 1, TEventHit::ModeElement, 1);
  body.SetSphere(NodeAt({0, 0, 0}), 1.0f);
  EXPECT_TRUE(body.HitCheckBody(SegmentHit({-3, 1.05f, 0}, {3, 1.05f, 0}))) << "across the body";
  EXPECT_TRUE(body.HitCheckBody(SegmentHit({1.0f, 0, 0}, {4, 0, 0}))) << "one end inside";
  EXPECT_FALSE(body.HitCheckBody(SegmentHit({-3, 1.2f, 0}, {3, 1.2f, 0})));
  row.contactPointMode = 1;
  // The ends are uneven on purpose: the middle is x = (-3 + 5) / 2 = 1 while the point nearest the
  // body is x = 0, so the two cannot be confused.
  THit& hit = SegmentHit({-3, 1.05f, 0}, {5, 1.05f, 0});
  ASSERT_TRUE(body.HitCheckBody(hit));
  EXPECT_EQ(Placed(hit), D3DXVECTOR3(1, 1.05f, 0)) << "the blow is the segment's middle";
}

TEST_F(EventHitTest, BoxBodyTestsOnlyItsFacePlanesAndTakesSphereHitsOnly) {
  TEventHit body(3, 0, 1, TEventHit::ModeElement, 1);
  // The size is multiplied by the scale and then halved: 4 * 0.5 / 2 = 1, 2 * 1 / 2 = 1 and 4 *
  // 0.5 / 2 = 1.
  body.SetBox(NodeAt({0, 0, 0}), {4, 2, 4}, {0.5f, 1, 0.5f});
  EXPECT_EQ(body.GetHalfExtents(), D3DXVECTOR3(1, 1, 1));
  EXPECT_TRUE(body.HitCheckBody(SphereHit({1.4f, 0, 0})));
  EXPECT_FALSE(body.HitCheckBody(SphereHit({1.6f, 0, 0})));
  // The edge at (1, 1) is about 0.57 away, more than the blow's radius of 0.5, so a true distance
  // test would refuse this. Each face plane alone is only 0.4 away, and that is what counts.
  EXPECT_TRUE(body.HitCheckBody(SphereHit({1.4f, 1.4f, 0}))) << "near the edge";
  row.contactPointMode = 1;
  THit& hit = SphereHit({0, -1.2f, 0});
  ASSERT_TRUE(body.HitCheckBody(hit));
  EXPECT_EQ(Placed(hit), D3DXVECTOR3(0, -1.2f, 0));
  EXPECT_THROW(body.HitCheckBody(SegmentHit({0, 0, 0}, {1, 0, 0})), vornSDK::Common::CException);
  // A body that was given neither SetSphere nor SetBox throws when checked, rather than reporting
  // a miss.
  TEventHit shapeless(3, 0, 1, TEventHit::ModeElement, 1);
  EXPECT_THROW(shapeless.HitCheckBody(SphereHit({0, 0, 0})), vornSDK::Common::CException);
}

TEST_F(EventHitTest, FiltersByAttributeMaskOrByEffectRow) {
  // 0x85 has bits 0, 2 and 7 set. Elements 0 and 2 pass, while 7 is refused although its bit is
  // set.
  TEventHit masked(3, 0, 1, TEventHit::ModeElement, 0x85);
  for (uint8_t element = 0; element < 9; ++element) {
    row.element = element;
    EXPECT_EQ(masked.AcceptsHit(SphereHit({0, 0, 0})), element == 0 || element == 2) << int(element);
  }
  // In this mode the last argument is a row key instead of a mask, and a matching key counts only
  // when the row is marked as an effect record.
  TEventHit byRow(3, 0, 1, TEventHit::ModeEffectHit, 8);
  row.key = 8;
  EXPECT_FALSE(byRow.AcceptsHit(SphereHit({0, 0, 0}))) << "not an effect row";
  row.effectRecord = 1;
  EXPECT_TRUE(byRow.AcceptsHit(SphereHit({0, 0, 0})));
  row.key = 9;
  EXPECT_FALSE(byRow.AcceptsHit(SphereHit({0, 0, 0})));
  EXPECT_FALSE(TEventHit(3, 0, 1, 3, 8).AcceptsHit(SphereHit({0, 0, 0})));
}

TEST_F(EventHitTest, BlowsCountDownAndShowTheChosenEffect) {
  // Showing an effect needs a scene frame, so it is set before the first blow.
  Manager().SetScene(NodeAt({0, 0, 0}));
  TEventHit body(3, 0, 3, TEventHit::ModeElement, 1);
  // An effect named by the row wins, as 77 does over reaction 7. Otherwise the reaction chooses: 4
  // gives 304 and 2 gives 302, but 7 gives 306 and not 307.
  const struct {
    uint32_t rowEffect;
    uint8_t reaction;
    uint32_t shown;
  } choices[] = {{0, 4, 304}, {0, 2, 302}, {0, 7, 306}, {77, 7, 77}};
  for (const auto& choice : choices) {
    // Emptied for each choice, so the single effect found afterwards belongs to this blow.
    Manager().ClearCreatedEffects();
    row.contactEffect = choice.rowEffect;
    row.reactionKind = choice.reaction;
    // A body with 0 hits left still shows its effect, but blows do not mark it as struck.
    TEventHit probe(3, 0, 0, TEventHit::ModeElement, 1);
    probe.ReceiveHit(SphereHit({0, 0, 0}));
    ASSERT_EQ(Manager().GetCreatedEffects().size(), 1u);
    EXPECT_EQ(Manager().GetCreatedEffects()[0]->GetEffectNo(), choice.shown);
    EXPECT_EQ(probe.IsHit(), 0) << "hits left 0: the byte never rises by blows";
  }
  // The row still names effect 77 from the last choice, so seeing 615 shows that the body's own
  // effect goes before the row's.
  TEventHit own(3, 615, 1, TEventHit::ModeElement, 1);
  Manager().ClearCreatedEffects();
  own.ReceiveHit(SphereHit({0, 0, 0}));
  EXPECT_EQ(Manager().GetCreatedEffects().at(0)->GetEffectNo(), 615u);

  Manager().ClearCreatedEffects();
  // Three hits are allowed. Blows 1 and 2 leave the body unstruck, blow 3 marks it, and blow 4 is
  // ignored, so three effects remain.
  for (int blow = 1; blow <= 4; ++blow) {
    body.ReceiveHit(SphereHit({0, 0, 0}));
    EXPECT_EQ(body.IsHit() != 0, blow >= 3) << blow;
  }
  EXPECT_EQ(Manager().GetCreatedEffects().size(), 3u) << "the fourth blow does nothing";

  Manager().ClearCreatedEffects();
  // Effect 345 is shown on the attacker, which has to be found on the field first. No attacker is
  // there, so no effect is made, yet the body's only hit is used up.
  row.contactEffect = 345;
  TEventHit onAttacker(3, 0, 1, TEventHit::ModeElement, 1);
  onAttacker.ReceiveHit(SphereHit({0, 0, 0}));
  EXPECT_TRUE(Manager().GetCreatedEffects().empty()) << "the attacker is not on the field";
  EXPECT_NE(onAttacker.IsHit(), 0) << "the blow still counts";
}

// The trigger's kind decides the shape: 1 gives a sphere, 4 a box, and 2 no shape, though that
// body is registered too. The box's half extents include the object's scale: 4 * 2 / 2 = 4 along
// z.
TEST_F(EventHitTest, TriggersGiveTheirBodyAShapeAndRegisterIt) {
  TEventObject& sphere = Place(1, TriggerRecord(1, 2), "Hit_Atrribute:1:0:0:0:0:0:0:0:2");
  TEventObject& box = Place(2, TriggerRecord(4, 0, {4, 2, 4}), "Hit_EffectId:8:0:1", {0.5f, 1, 2});
  TEventObject& none = Place(3, TriggerRecord(2, 1), "Hit_EffectId:8:0:1");
  const TEventHit& round = *sphere.GetTrigger()->GetHitBody();
  EXPECT_EQ(round.GetShape(), TEventHit::SphereBody);
  EXPECT_FLOAT_EQ(round.GetRadius(), 2.0f);
  EXPECT_EQ(box.GetTrigger()->GetHitBody()->GetShape(), TEventHit::BoxBody);
  EXPECT_EQ(box.GetTrigger()->GetHitBody()->GetHalfExtents(), D3DXVECTOR3(1, 1, 4));
  EXPECT_EQ(none.GetTrigger()->GetHitBody()->GetShape(), TEventHit::NoBody);
  const auto& registered = GetHitManager()->GetEventHits();
  ASSERT_EQ(registered.size(), 3u);
  EXPECT_EQ(registered.at(round.GetId()).get(), &round);
  EXPECT_NE(round.GetId(), box.GetTrigger()->GetHitBody()->GetId());
}

// Switching off marks a body as struck so that it takes no blows. Switching on clears the mark
// only while hits are left, or a used-up trigger could be struck again. The last number of each
// text is that count: 2 for the armed body and 0 for the spent one.
TEST_F(EventHitTest, SwitchingTheTriggerOffAndOnRearmsOnlyBodiesWithHitsLeft) {
  TEventTrigger& armed = *Place(1, TriggerRecord(1, 1), "Hit_Atrribute:1:0:0:0:0:0:0:0:2").GetTrigger();
  TEventTrigger& spent = *Place(2, TriggerRecord(1, 1), "Hit_Atrribute:1:0:0:0:0:0:0:0:0").GetTrigger();
  armed.Disable();
  // Marked directly, because blows on a body with 0 hits would not set the mark.
  spent.GetHitBody()->MarkHit();
  spent.Disable();
  EXPECT_NE(armed.GetHitBody()->IsHit(), 0) << "a switched-off body counts as struck";
  armed.Enable();
  spent.Enable();
  EXPECT_EQ(armed.GetHitBody()->IsHit(), 0);
  EXPECT_NE(spent.GetHitBody()->IsHit(), 0);
}

TEST_F(EventHitTest, AHitStrikesTheRegisteredBodyOnlyFromAnotherSide) {
  Manager().SetScene(NodeAt({0, 0, 0}));
  TEventTrigger& trigger = *Place(1, TriggerRecord(1, 1), "Hit_Atrribute:1:0:0:0:0:0:0:0:1").GetTrigger();
  // Taken from the manager to get a reference that can be changed, and to strike the very body the
  // trigger watches.
  TEventHit& body = *GetHitManager()->GetEventHits().at(trigger.GetHitBody()->GetId());
  THit& effectSide = SphereHit({0.5f, 0, 0});
  // The side is what differs between the two hits: both lie at 0.5, well inside the reach, so the
  // first refusal cannot come from distance.
  effectSide.targetRecord = smart_ptr<THitTarget>(new THitTarget(THit::EffectSide, 5, 0, 1));
  EXPECT_FALSE(effectSide.TestEventHit(body, false));
  THit& heroSide = SphereHit({0.5f, 0, 0});
  heroSide.targetRecord = smart_ptr<THitTarget>(new THitTarget(0, 5, 0, 1));
  EXPECT_TRUE(heroSide.TestEventHit(body, false));
  // The one allowed hit is used up, so the trigger sees its body struck and the same hit is
  // refused afterwards.
  EXPECT_TRUE(trigger.Update()) << "the trigger fires on the strike";
  EXPECT_FALSE(heroSide.TestEventHit(body, false)) << "a struck body takes no more blows";
}

class DamageFloorTest : public EventHitTest {
 protected:
  // A character at the point whose battle method notes its floor hits.
  TCharacter& Walker(const D3DXVECTOR3& at) {
    TCharacter& walker = Hero(at);
    // The method is attached and the character added to the field only on the first call; later
    // calls just move the walker, so the noted floor hits keep adding up.
    if (!walker.HasBattleMethod()) {
      method = new character_test::TSphereBattleMethod(&walker, {0.5f}, 0.5f);
      // The character holds the method through the smart pointer. The raw pointer kept by the
      // fixture only reads it and must not delete it.
      walker.SetBattleMethod(smart_ptr<TBattleMethod>(method));
      GetFieldManager()->AddCharacter(&walker);
    }
    return walker;
  }
  void TearDown() override {
    // The field manager was given a plain pointer to the walker, so it is taken out before the
    // base teardown runs. A null method means no walker was ever added.
    if (method != nullptr) GetFieldManager()->RemoveCharacter(Hero({0, 0, 0}).GetId());
    EventHitTest::TearDown();
  }
  character_test::TSphereBattleMethod* method = nullptr;
};

// The floors reach 2 and 3 units from the origin. At 0 both hold the walker, but each pass notes
// only kind 3, the first placed. At x 2.8 only the second floor reaches it, and at 9 neither does.
TEST_F(DamageFloorTest, OverlappingFloorsStrikeACharacterOnceAPass) {
  Place(1, TriggerRecord(4, 0, {4, 2, 4}), "DamageFloor:3");
  Place(2, TriggerRecord(4, 0, {6, 2, 6}), "DamageFloor:5");
  Walker({0, 0, 0});
  Manager().CheckTriggers();
  Manager().CheckTriggers();
  EXPECT_EQ(method->floorKinds, (std::vector<uint8_t>{3, 3})) << "the first floor in order, once a pass";
  Walker({2.8f, 0, 0});
  Manager().CheckTriggers();
  EXPECT_EQ(method->floorKinds.back(), 5) << "only the larger floor holds it";
  Walker({9, 0, 0});
  Manager().CheckTriggers();
  EXPECT_EQ(method->floorKinds.size(), 3u);
  GameOverFlag = 1;
  // Back at the origin, where both floors would strike, so the unchanged count of 3 can only come
  // from the flag.
  Walker({0, 0, 0});
  Manager().CheckTriggers();
  // The flag is global and has to be put back, or later tests would run as if the game were over.
  GameOverFlag = 0;
  EXPECT_EQ(method->floorKinds.size(), 3u) << "nothing strikes once the game is over";
}

}  // namespace
}  // namespace map_event_test
