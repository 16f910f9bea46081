// The hero's battle method: its attack hits and added effects, spheres, the
// trail, the charge effects, the lasting status effects, damage floors and
// the class-skill effects.
#include <gtest/gtest.h>

#include "Char/TCharacter.h"
#include "Char/charstate/THeroDeathState.h"
#include "Common/vornException.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Hit/THitManager.h"
#include "HitEffect/TAfterImage.h"
#include "HitEffect/TEffectTable.h"
#include "HitEffect/THitEffect.h"
#include "Input/TButtonTracker.h"
#include "Item/TItem.h"
#include "battle_fixture.h"

namespace hero_test {
namespace {

using namespace vornSDK;

using HeroBattleMethodTest = BattleTest;

// AddHit works as a switch for each number: a call with no hit under that number creates one, and
// the next call finishes it and takes it out of the map.
TEST_F(HeroBattleMethodTest, OneNumberCreatesFinishesCreates) {
  Pose(23);
  // The row key is the motion times 256 plus the hit number, here 5889.
  FileRow(23 * 256 + 1);
  Method().AddHit(1);
  // The count is checked before indexing, because indexing a map with a missing key would insert
  // an empty entry.
  ASSERT_EQ(Method().hits.count(1), 1u);
  // This pointer keeps the first hit alive after it leaves the map. Its finished flag can then be
  // read, and its address cannot be reused by the third call's hit.
  const smart_ptr<THit> first = Method().hits[1];
  EXPECT_EQ(first->record->key, 23u * 256 + 1);
  EXPECT_EQ(first->GetSide(), 0u);
  EXPECT_EQ(first->damageScale, 1.0f);
  Method().AddHit(1);
  EXPECT_TRUE(first->IsFinished());
  EXPECT_EQ(Method().hits.count(1), 0u);
  Method().AddHit(1);
  ASSERT_EQ(Method().hits.count(1), 1u);
  EXPECT_NE(Method().hits[1].get(), first.get());
  // Finishing only marks a hit; the finished one is still in the manager's list beside the new
  // one.
  EXPECT_EQ(GetHitManager()->GetLiveHits().size(), 2u);
}

TEST_F(HeroBattleMethodTest, WeaponHitsAlongTheReachRingHitsByElement) {
  Pose(0x25);
  // The reach becomes the far end of the blade along negative z, so 1.5 gives -1.5.
  Weapon().weaponValues[0] = 1.5f;
  FileRow(0x25 * 256 + 2);
  Method().AddHit(2);
  const THit& blade = *Method().hits[2];
  EXPECT_FLOAT_EQ(blade.pointB.z, -1.5f);
  EXPECT_FLOAT_EQ(blade.radius, 0.5f);

  Ring().params[9] = 40;  // earth, element 4
  // The element must be chosen before AddHit, since the ring's row key is built from it. The
  // queued draw makes that choice fixed.
  random.Queue(0);
  Status().ChooseAttackElement();
  // (m x 256) OR (n + element): 0x80 + 4 in the low byte.
  FileRow((0x25 * 256) | (0x80 + 4));
  Method().AddHit(0x80);
  EXPECT_EQ(Method().hits[0x80]->record->key, (0x25u * 256) | 0x84u);
  EXPECT_FLOAT_EQ(Method().hits[0x80]->radius, 1.0f);
  // The sum is not cut to the byte: 0xFE + 4 reaches into the motion byte.
  FileRow((0x25 * 256) | (0xFE + 4));
  Method().AddHit(0xFE);
  EXPECT_EQ(Method().hits[0xFE]->record->key, (0x25u * 256) | 0x102u);
}

TEST_F(HeroBattleMethodTest, WornWeaponOrRingStrikesAtAFifth) {
  Pose(23);
  FileRow(23 * 256 + 1);
  // The ring hit 0x80 looks up 0x81 here, because the chosen element adds 1 to the number.
  FileRow(23 * 256 + 0x81);
  Weapon().durability = 0;
  Ring().params[6] = 10;
  random.Queue(0);
  Status().ChooseAttackElement();
  Method().AddHit(1);
  EXPECT_FLOAT_EQ(Method().hits[1]->damageScale, 0.2f);
  Method().AddHit(0x80);
  EXPECT_FLOAT_EQ(Method().hits[0x80]->damageScale, 1.0f) << "the ring is not worn";
  // Without this, the next AddHit(0x80) would finish the existing ring hit instead of creating one
  // with the new scale.
  Method().ClearHits();
  Ring().durability = 0;
  Method().AddHit(0x80);
  EXPECT_FLOAT_EQ(Method().hits[0x80]->damageScale, 0.2f);
}

TEST_F(HeroBattleMethodTest, ClassSkillsChangeTheWeaponHits) {
  Pose(23);
  FileRow(23 * 256 + 1);
  UseClass(0x2000);
  Status().SetClassSkillCountdown(100);
  Status().SetClassSkillCharge(3);
  Method().AddHit(1);
  // Under this class the charge of 3 becomes the hit's element while the class skill is counting
  // down.
  EXPECT_EQ(Method().hits[1]->element, 3);
  EXPECT_EQ(Method().hits[1]->GetAttackKind(), 2);
  Method().ClearHits();
  UseClass(0x10000);
  Status().SetClassSkillCountdown(100);
  Status().GetCurrentClass().skillFactor = 0.5f;
  // As fractions of 2^32 the draws are 0.5625 and 0.0625, on either side of the factor 0.5. The
  // first hit gets scale 0 and the second the full scale.
  random.Queue({0x90000000u, 0x10000000u});
  Method().AddHit(1);
  EXPECT_FLOAT_EQ(Method().hits[1]->damageScale, 0.0f);
  Method().ClearHits();
  Method().AddHit(1);
  EXPECT_FLOAT_EQ(Method().hits[1]->damageScale, 1.0f);
}

TEST_F(HeroBattleMethodTest, AHitOfAMissingRowMakesNoHit) {
  Pose(23);
  EXPECT_THROW(Method().AddHit(1), Common::CNullPointerException);
  // The failed call must leave no entry behind, or the next AddHit(1) would take it for a live hit
  // to finish.
  EXPECT_TRUE(Method().hits.empty());
}

TEST_F(HeroBattleMethodTest, AddMagicPlaysTheRowOfTheMagicKey) {
  TEffectTable& table = *GetEffectTable();
  TMagicEffectRow row;
  row.magicKey = 7001;
  row.keyNumber = 2;
  row.effectId = 600;
  row.parentPart = 0;
  row.positionPart = 1;
  row.thirdPart = 9;
  table.AddMagicEffectRow(row);
  Method().addedEffectKey = 7001;
  Method().AddMagic(1);
  // An unknown number is passed over quietly, unlike AddHit, which throws when its row is missing.
  EXPECT_TRUE(TakePlayed().empty()) << "no row for the number";
  Method().AddMagic(2);
  const auto& played = GetEventManager()->GetPlayedEffects();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].effectNo, 600u);
  // Part 0 means no parent, part 1 gives the body node for both position and base frame, and part
  // 9 gives the node of part 7.
  EXPECT_EQ(played[0].parent, nullptr);
  EXPECT_EQ(played[0].positionFrame, hero->GetBodyNode().get());
  EXPECT_EQ(played[0].baseFrame, hero->GetBodyNode().get());
  EXPECT_EQ(played[0].local, hero->GetPart(7).get());
  EXPECT_EQ(played[0].owner, hero.get());
}

TEST_F(HeroBattleMethodTest, AddMagicNodeByteTenThrowsWithItsLine) {
  TEffectTable& table = *GetEffectTable();
  // Each case puts 10 into one of the three node bytes, and the number in the exception's report
  // tells which byte was refused.
  const struct {
    uint8_t parent, position, further;
    const char* line;
  } cases[] = {{10, 0, 0, "(419)"}, {0, 10, 0, "(442)"}, {0, 0, 10, "(465)"}};
  for (const auto& c : cases) {
    TMagicEffectRow row;
    row.magicKey = 7101;
    row.keyNumber = 1;
    row.effectId = 601;
    row.parentPart = c.parent;
    row.positionPart = c.position;
    row.thirdPart = c.further;
    // The three rows share one key and number, so the row added last has to be the one AddMagic
    // finds; otherwise the first case's report would come up again.
    table.AddMagicEffectRow(row);
    Method().addedEffectKey = 7101;
    try {
      Method().AddMagic(1);
      // Reached only when AddMagic returns without throwing.
      ADD_FAILURE() << c.line;
    } catch (const Common::CException& e) {
      EXPECT_NE(e.GetReport().find("TCharacter::AddMagic"), std::string::npos);
      EXPECT_NE(e.GetReport().find(c.line), std::string::npos) << e.GetReport();
    }
  }
  // A row without an effect looks at no node byte.
  TMagicEffectRow none;
  none.magicKey = 7101;
  none.keyNumber = 2;
  none.parentPart = 10;
  table.AddMagicEffectRow(none);
  EXPECT_NO_THROW(Method().AddMagic(2));
}

TEST_F(HeroBattleMethodTest, SpheresOfBodyAndPartSeven) {
  hero->SetPosition(D3DXVECTOR3(1, 2, 3));
  D3DXVECTOR3 centre(9, 9, 9);
  float radius = 0;
  uint32_t index = 0;
  Method().GetHitSphere(index, &centre, &radius);
  // The body sphere stands on the hero's position: height 2 plus the radius 0.5.
  EXPECT_FLOAT_EQ(centre.y, 2.5f);
  EXPECT_FLOAT_EQ(radius, 0.5f);
  centre = D3DXVECTOR3(9, 9, 9);
  index = 5;
  Method().GetHitSphere(index, &centre, &radius);
  EXPECT_FLOAT_EQ(centre.x, 9.0f) << "a sphere past the second leaves the centre";
  // The two calls differ past the end: GetHitSphere leaves the centre as it was, GetColCharInfo
  // throws. With two spheres, 0 and 1 are the valid indices.
  EXPECT_THROW(Method().GetColCharInfo(2, &centre, &radius), Common::CException);
  EXPECT_EQ(hero->GetBodySphereCount(), 2u);
}

TEST_F(HeroBattleMethodTest, TheTrailFollowsTheSwitchAndFades) {
  Method().SetAfterImage(1);
  // Ten updates against a limit of eight samples show that the trail stops growing.
  for (int i = 0; i < 10; ++i) Method().UpdateAfterImage();
  ASSERT_TRUE(Method().GetTrail());
  EXPECT_EQ(Method().GetTrail()->GetSampleCount(), 8);
  Method().SetAfterImage(0);
  // The switch takes effect on the next update, which moves the trail to the fading list. That
  // update counts as the first of the seven fades, and the loop below adds the other six.
  Method().UpdateAfterImage();
  EXPECT_FALSE(Method().GetTrail());
  EXPECT_EQ(Method().GetFadingTrails().size(), 1u);
  for (int i = 0; i < 6; ++i) Method().UpdateAfterImage();
  EXPECT_TRUE(Method().GetFadingTrails().empty()) << "seven fades end a trail of eight";
  hero->SetKeyFlag(0);
  Method().SetAfterImage(1);
  Method().UpdateAfterImage();
  EXPECT_FALSE(Method().GetTrail()) << "no trail while the keys are off";
}

TEST_F(HeroBattleMethodTest, ChargeEffectsShowFromTenToNinetyNineFrames) {
  // Both ends of the range are tested from each side, and the last step returns to 10 to show that
  // an effect can come back after it was taken away.
  const struct {
    uint16_t hold;
    bool shown;
  } steps[] = {{9, false}, {10, true}, {99, true}, {100, false}, {10, true}};
  for (const auto& s : steps) {
    SharedButtonTracker->holdFrames[0] = s.hold;
    SharedButtonTracker->holdFrames[1] = s.hold;
    Method().UpdateChargeEffects();
    EXPECT_EQ(static_cast<bool>(Method().weaponChargeEffect), s.shown) << s.hold;
    EXPECT_EQ(static_cast<bool>(Method().ringChargeEffect), s.shown) << s.hold;
  }
  // Holding the effect here lets the test see that it was ended, not merely let go, when the
  // method clears its own pointer.
  const smart_ptr<THitEffect> held = Method().weaponChargeEffect;
  EXPECT_EQ(held->GetEffectNo(), 251u);
  EXPECT_EQ(Method().ringChargeEffect->GetEffectNo(), 255u);
  // The hold is still 10 frames from the last step, so only the lost hit points can end the
  // effects.
  Status().SetHp(0);
  Method().UpdateChargeEffects();
  EXPECT_TRUE(held->IsEnded());
  EXPECT_FALSE(Method().weaponChargeEffect);
  EXPECT_FALSE(Method().ringChargeEffect);
}

TEST_F(HeroBattleMethodTest, LastingStatusEffectsTickButNeverKill) {
  const struct {
    const char* name;
    uint16_t frames;
    bool kind5;
    int ticks;
  } cases[] = {{"kind 5 from 900", 900, true, 30}, {"kind 2 from 300", 300, false, 5}};
  for (const auto& c : cases) {
    Status().SetHp(100);
    if (c.kind5) {
      Method().kind5Timer = c.frames;
      Method().kind5Damage = 1;
    } else {
      Method().kind2Timer = c.frames;
      Method().kind2Damage = 1;
    }
    // The 50 extra frames show that nothing more is taken or played once the timer has run out.
    for (int i = 0; i < c.frames + 50; ++i) Method().UpdateAilments();
    EXPECT_EQ(Status().GetHp(), 100u - c.ticks) << c.name;
    const std::vector<uint32_t> played = TakePlayed();
    EXPECT_EQ(played.size(), static_cast<size_t>(c.frames / 10)) << c.name;
    EXPECT_EQ(played.front(), c.kind5 ? 405u : 390u) << c.name;
  }
  Status().SetHp(2);
  Method().kind5Timer = 900;
  // One tick of 50 would far exceed the 2 hit points left, so the loss has to be cut to leave 1.
  Method().kind5Damage = 50;
  for (int i = 0; i < 900; ++i) Method().UpdateAilments();
  EXPECT_EQ(Status().GetHp(), 1u) << "never below 1";
  Method().kind2Timer = 300;
  Status().SetHp(0);
  Method().UpdateAilments();
  EXPECT_EQ(Method().kind2Timer, 0u) << "nothing lasts on a dead hero";
}

TEST_F(HeroBattleMethodTest, DamageFloorOfFloorOne) {
  random.Queue(1);
  // Nine frames of 11 make 99, and no hit points are lost before the round of ten is complete.
  for (int i = 0; i < 9; ++i) Method().TakeFloorDamage(2);
  EXPECT_EQ(Method().floorDamageTotal, 99) << "base 11 a frame";
  EXPECT_EQ(Status().GetHp(), 100u);
  Hush();
  Method().TakeFloorDamage(2);
  EXPECT_EQ(Status().GetHp(), 99u);
  // The tenth frame brings the total to 110, which costs 1 hit point. The total then holds that 1,
  // not the remainder 10 and not 0, so it carries into the next round.
  EXPECT_EQ(Method().floorDamageTotal, 1) << "the damage stays in the total";
  EXPECT_EQ(Method().floorDamageFrames, 0u);
  EXPECT_TRUE(Sounded(714));
  const std::vector<uint32_t> played = TakePlayed();
  ASSERT_EQ(played.size(), 1u) << "on the first frame of a round only";
  EXPECT_EQ(played[0], 405u);
  EXPECT_EQ(random.DrawCount(), 3u) << "the floor's draw, then the two of the damage popup";
}

TEST_F(HeroBattleMethodTest, DamageFloorKillsOrSparesWithPassiveThree) {
  Status().SetHp(1);
  // The high total makes sure the tenth frame costs more than the single hit point left.
  Method().floorDamageTotal = 500;
  for (int i = 0; i < 10; ++i) Method().TakeFloorDamage(1);
  EXPECT_EQ(Status().GetHp(), 0u);
  ASSERT_NE(StateAs<THeroDeathState>(), nullptr);
  EXPECT_EQ(StateAs<THeroDeathState>()->GetPhase(), 3) << "death kind 1 falls backwards";

  Status().SetHp(50);
  // Restarts the count, so the twenty frames below are two full rounds.
  Method().floorDamageFrames = 0;
  Status().SetPassive(3, true, 1.0f);
  random.ClearDraws();
  for (int i = 0; i < 20; ++i) Method().TakeFloorDamage(1);
  EXPECT_EQ(Status().GetHp(), 50u);
  // Passive 3 has to stop the damage before the floor's draw, not just cancel the loss afterwards.
  EXPECT_EQ(random.DrawCount(), 0u);
}

TEST_F(HeroBattleMethodTest, ClassEffectsEndWithTheCountdown) {
  // The test's own pointer keeps the effect readable after the method has emptied its list.
  smart_ptr<THitEffect> effect(new THitEffect(552));
  Method().AddClassEffect(effect);
  Status().SetClassSkillCountdown(2);
  Status().GetCurrentClass().classSkillBonus[2] = 9;
  Status().GetCurrentClass().chargeSpeed = 3;
  Method().Update();
  EXPECT_FALSE(effect->IsEnded());
  // The countdown goes from 2 to 1 to 0. The frame that reaches 0 ends the effects, empties the
  // list and clears the class bonus together.
  Method().Update();
  EXPECT_TRUE(effect->IsEnded());
  EXPECT_TRUE(Method().GetClassEffects().empty());
  EXPECT_EQ(Status().GetCurrentClass().classSkillBonus[2], 0);
  EXPECT_EQ(ChargeGradeThresholds[4], 5 * 15);
}

}  // namespace
}  // namespace hero_test
