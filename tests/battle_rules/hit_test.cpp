// Hits: the figures taken from the owner or the effect's level, the volume's
// shape, the contact test with its wall check and contact point, the push
// direction and the construction errors.
#include <gtest/gtest.h>

#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "HitEffect/THitEffect.h"
#include "Map/TMapCollision.h"
#include "collision/collision_fixtures.h"
#include "hit_fixture.h"
#include "Event/TEventManager.h"
#include "sound_manager/sound_manager_fixture.h"
#include "support/exception_text.h"

namespace battle_test {
namespace {

using namespace vornSDK;
using namespace vornSDK::DX8;

// The target stands exactly 1.0 from the owner, the sum of two radii of 0.5, so the slightest loss
// of reach shows. The owner's four figures all differ, so a rate built from the wrong one gives
// another number.
class HitBuildTest : public HitTest {
 protected:
  void SetUp() override {
    HitTest::SetUp();
    owner = Place(0, {0, 0, 0});
    target = Place(1, {1, 0, 0});
    Method(owner).status.physicalAttack = 40;
    Method(owner).status.dex = 20;
    Method(owner).status.magicAttack = 30;
    Method(owner).status.con = 10;
  }
  void TearDown() override {
    // The current collisions outlive the test, so a wall left in place would stop hits in the next
    // one.
    SetCurrentCollisions({}, {}, {});
    HitTest::TearDown();
  }
  // A wall at x = 0.5 between the owner and the target.
  void WallBetween() {
    smart_ptr<CCollisionMesh> mesh(new CCollisionMesh);
    collision_test::Collect(*mesh, collision_test::WallFacingMinusX(0.5f, -5, 5, -5, 5));
    smart_ptr<TMapCollision> world(new TMapCollision(mesh, 2.5f, 2.5f));
    world->Build();
    SetCurrentCollisions(world, world, world);
  }
  // Gives CreateHit the two end points and the radius directly, where Hit lets AddHit take the
  // volume from the row. Equal points make a sphere, distinct ones a capsule.
  smart_ptr<THit> Volume(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float radius = 0.5f) {
    manager->FileRecord(Row(1));
    smart_ptr<THit> hit;
    manager->CreateHit(hit, 1, owner, nullptr, a, b, radius);
    return hit;
  }

  TCharacter* owner = nullptr;
  TCharacter* target = nullptr;
};

TEST_F(HitBuildTest, TheOwnersFiguresByAttackKind) {
  // Kind 0 uses physical attack and dex: 20 * 1.5 / 40 = 0.75. Kind 1 uses magic attack and con:
  // 10 * 1.5 / 30 = 0.5. Kind 2 takes the mean attack, (40 + 30) / 2 = 35, and both other figures:
  // 30 * 0.75 / 35, about 0.643.
  struct Case {
    uint8_t kind;
    int16_t basePower;
    float powerRate;
  } cases[] = {{0, 40, 20 * 1.5f / 40}, {1, 30, 10 * 1.5f / 30}, {2, 35, 30 * 0.75f / 35}};
  for (const Case& c : cases) {
    THitRecord& row = Row(10 + c.kind);
    row.attackKind = c.kind;
    row.element = 2;
    Method(owner).status.elementAttackRate = 1.25f;
    smart_ptr<THit> hit = Hit(row, owner);
    EXPECT_EQ(hit->basePower, c.basePower) << int(c.kind);
    EXPECT_FLOAT_EQ(hit->GetPowerRate(), c.powerRate) << int(c.kind);
    EXPECT_FLOAT_EQ(hit->elementMultiplier, 1.25f);
    EXPECT_EQ(hit->GetSide(), 0u);
    EXPECT_EQ(hit->GetTargetRecord()->GetSide(), 0);
  }
}

TEST_F(HitBuildTest, ABasePowerOfZeroOrLessGivesTheRateOne) {
  // The base power is the divisor of the rate, so zero can't be divided by and a negative one
  // would turn the rate's sign; both give 1 instead.
  for (int16_t attack : {0, -5}) {
    Method(owner).status.physicalAttack = attack;
    smart_ptr<THit> hit = Hit(Row(1), owner);
    EXPECT_FLOAT_EQ(hit->GetPowerRate(), 1.0f) << attack;
    hit->SetMagicAttack(owner, 1);
  }
  // Physical attack is still -5 from the loop, so now neither attack figure is above zero.
  Method(owner).status.magicAttack = 0;
  smart_ptr<THit> hit = Hit(Row(2), owner);
  hit->SetMagicAttack(owner, 3);
  EXPECT_EQ(hit->GetAttackKind(), 2);
  EXPECT_FLOAT_EQ(hit->GetPowerRate(), 1.0f);
}

TEST_F(HitBuildTest, AnEffectsHitTakesItsPowerFromItsLevel) {
  THitEffect effect(1);  // with a frame of its own
  THitRecord& row = Row(5);
  row.effectRecord = 1;
  // With selector 10 the hit's node hangs under the effect's frame, so the hit needs no owner.
  row.frameSelector = 10;
  manager->FileRecord(row);
  // Power grows faster than the level: 3 from level 0 to 1, but 406 from 10 to 50, about 10 a
  // level.
  const std::pair<uint32_t, int16_t> cases[] = {{0, 31}, {1, 34}, {10, 73}, {50, 479}};
  uint32_t lastSerial = 0;
  for (const auto& [level, power] : cases) {
    smart_ptr<THit> hit;
    manager->AddEffectHit(hit, 5, level, &effect);
    EXPECT_EQ(hit->basePower, power) << level;
    EXPECT_EQ(hit->GetSide(), THit::EffectSide);
    EXPECT_EQ(hit->node->GetParent(), effect.GetFrameObject());
    // Serials rise by one with each hit made. The first round has no earlier serial, which 0
    // marks.
    if (lastSerial != 0) EXPECT_EQ(hit->GetSerial(), lastSerial + 1);
    lastSerial = hit->GetSerial();
  }
}

// An effect's hit made near the hero over a sound manager of effects 1-30.
class EffectSwingTest : public HitTest {
 protected:
  void SetUp() override {
    HitTest::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so the body can rely on a mounted
    // sound manager.
    ASSERT_TRUE(sound.Started());
    ThreadObserverId = sound.ObserverId();
    SeVolume = 100;
    ASSERT_TRUE(sound.Mount(sound_manager_test::Join(
        {sound_manager_test::EffectFiles(), sound_manager_test::Tables({}, {})})));
  }
  void TearDown() override {
    // The event manager lets go of the hero first, before the fixture drops its characters and
    // scene.
    GetEventManager()->SetHero(smart_ptr<TCharacter>());
    TSoundManager::Release();
    HitTest::TearDown();
  }
  vorn_test::SoundWorld sound;
};

TEST_F(EffectSwingTest, TheSwingSoundsOnlyWithinSixOfTheHero) {
  THitEffect effect(1);  // its frame at the origin
  THitRecord& row = Row(5);
  row.frameSelector = 10;
  row.effectRecord = 1;
  row.swingSound = 7;
  manager->FileRecord(row);
  // The limit itself is outside: 5.99 sounds and 6.0 does not.
  const std::pair<float, bool> cases[] = {{5.99f, true}, {6.0f, false}, {8.0f, false}};
  for (const auto& [distance, played] : cases) {
    // The hero isn't registered with the hit manager; only its distance from the effect matters
    // here.
    Place(0, {0, 0, distance}, false);
    GetEventManager()->SetHero(characters.back());
    Sound::CSound8& swing = *GetSoundManager()->GetEffectBank().Find(7);
    // Stopped before each hit, or a swing still playing from the round before would pass for a new
    // one.
    swing.Stop(true);
    smart_ptr<THit> hit;
    manager->AddEffectHit(hit, 5, 1, &effect);
    EXPECT_EQ(swing.IsPlaying(), played) << distance;
  }
  GetEventManager()->SetHero(smart_ptr<TCharacter>());
  Sound::CSound8& swing = *GetSoundManager()->GetEffectBank().Find(7);
  swing.Stop(true);
  smart_ptr<THit> hit;
  manager->AddEffectHit(hit, 5, 1, &effect);
  EXPECT_FALSE(swing.IsPlaying()) << "no hero, no sound";
}

TEST_F(HitBuildTest, PointsWithinTheFloatEpsilonMakeASphere) {
  // The float epsilon is about 1.2e-7: 1e-8 lies below it and counts as one point, while 1e-6 lies
  // above and leaves a capsule.
  EXPECT_EQ(Volume({0, 0, 0}, {1e-8f, 0, 0})->sphere, 1);
  EXPECT_EQ(Volume({0, 0, 0}, {0, 1e-6f, 0})->sphere, 0);
}

TEST_F(HitBuildTest, ContactReachesTheSumOfTheRadiiAndKeepsItsPoint) {
  // The target's sphere (radius 0.5) is 1.0 from the hit's centre.
  smart_ptr<THit> touching = Volume({0, 0, 0}, {0, 0, 0});
  // 0.5 + 0.5 equals the distance of 1.0, and equality counts as contact. With radius 0.49 the
  // reach is 0.99 and falls short.
  EXPECT_TRUE(touching->CheckContact(*target));
  EXPECT_FLOAT_EQ(touching->UpdateTransform()->_41, 1.0f) << "mode 0: the touched sphere's centre";
  owner->SetPosition({0, 0, 5});
  EXPECT_FLOAT_EQ(touching->UpdateTransform()->_41, 1.0f) << "the contact transform stays";
  owner->SetPosition({0, 0, 0});
  EXPECT_FALSE(Volume({0, 0, 0}, {0, 0, 0}, 0.49f)->CheckContact(*target));

  // A capsule reaches the target along its segment.
  EXPECT_TRUE(Volume({0, 0, -3}, {0, 0, 3})->CheckContact(*target));

  // Volume would file a default row again, so its last row is changed and filed here, and
  // CreateHit is called directly. The centre at 0.2 keeps the hit's own place apart from both the
  // origin and the target at 1.0.
  rows.back().contactPointMode = 3;
  manager->FileRecord(rows.back());
  smart_ptr<THit> origin;
  manager->CreateHit(origin, 1, owner, nullptr, D3DXVECTOR3(0.2f, 0, 0), D3DXVECTOR3(0.2f, 0, 0), 0.5f);
  ASSERT_TRUE(origin->CheckContact(*target));
  EXPECT_FLOAT_EQ(origin->UpdateTransform()->_41, 0.0f) << "mode 3: the world origin";
}

TEST_F(HitBuildTest, WallsStopPushingHitsOnly) {
  WallBetween();
  // Push mode 2 also fails when the owner is on no field map. Adding the owner leaves the wall as
  // the only reason for that refusal.
  GetFieldManager()->AddCharacter(owner);
  struct Case {
    uint8_t pushMode;
    bool touches;
  } cases[] = {{0, true}, {1, false}, {2, false}};
  for (const Case& c : cases) {
    THitRecord& row = Row(20 + c.pushMode);
    row.pushMode = c.pushMode;
    EXPECT_EQ(Hit(row, owner)->CheckContact(*target), c.touches) << int(c.pushMode);
  }
  GetFieldManager()->RemoveCharacter(owner->GetId());
  THitEffect effect(1);
  // The effect's frame hangs under the owner's body, so the hit starts on the owner's side of the
  // wall. Push mode 1 would stop an owner's hit there.
  owner->GetBodyNode()->AddChild(*vornEffect::CEffect::FrameObjectOf(effect));
  THitRecord& carried = Row(30);
  carried.effectRecord = 1;
  carried.frameSelector = 10;
  carried.pushMode = 1;
  manager->FileRecord(carried);
  smart_ptr<THit> hit;
  manager->AddEffectHit(hit, 30, 1, &effect);
  EXPECT_TRUE(hit->CheckContact(*target)) << "an effect's hit strikes through walls";
}

TEST_F(HitBuildTest, PushModeTwoNeedsTheOwnerOnTheField) {
  THitRecord& row = Row(40);
  row.pushMode = 2;
  smart_ptr<THit> hit = Hit(row, owner);
  EXPECT_FALSE(hit->CheckContact(*target)) << "the owner is on no field map";
  GetFieldManager()->AddCharacter(owner);
  EXPECT_TRUE(hit->CheckContact(*target));
  D3DXVECTOR3 push;
  // Only the horizontal part counts: from the owner at the origin, (3, 7, 4) becomes (3, 0, 4) of
  // length 5, which gives (0.6, 0, 0.8).
  hit->GetPushDirection(&push, D3DXVECTOR3(3, 7, 4));
  EXPECT_FLOAT_EQ(push.x, 0.6f);
  EXPECT_FLOAT_EQ(push.y, 0.0f);
  EXPECT_FLOAT_EQ(push.z, 0.8f);
  // The point lies straight above, so the horizontal length is 0 and there is nothing to divide
  // by.
  hit->GetPushDirection(&push, D3DXVECTOR3(0, 9, 0));
  EXPECT_EQ(push, D3DXVECTOR3(0, 0, 0)) << "no horizontal difference: no push";
  GetFieldManager()->RemoveCharacter(owner->GetId());
}

TEST_F(HitBuildTest, SelectorsAndKindsPastTheirRangeAreRefused) {
  THitRecord& selector = Row(50);
  // Effect hits use selector 10, and 11 is the first number past the range. Attack kinds likewise
  // run from 0 to 2, so 3 is refused.
  selector.frameSelector = 11;
  EXPECT_NE(vorn_test::ExceptionText([&] { Hit(selector, owner); }).find("THit(79)"), std::string::npos);
  THitRecord& kind = Row(51);
  kind.attackKind = 3;
  const std::string text = vorn_test::ExceptionText([&] { Hit(kind, owner); });
  EXPECT_NE(text.find("THit(143)"), std::string::npos) << text;
  EXPECT_NE(text.find("AddHitError"), std::string::npos) << text;
  THitRecord& part = Row(52);
  part.frameSelector = 4;
  EXPECT_THROW(Hit(part, owner), Common::CNullPointerException) << "the owner has no model part 2";
  // None of the three refused hits may stay behind in the manager's list.
  EXPECT_TRUE(manager->GetLiveHits().empty());
}

}  // namespace
}  // namespace battle_test
