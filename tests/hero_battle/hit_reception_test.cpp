// A hit on the hero: the guard of frontal hits, the counter, the damage, the
// reaction states, the turn toward the attacker, status effects and death.
#include <gtest/gtest.h>

#include "Char/TCharacterControl.h"
#include "Char/charstate/THeroAilmentStates.h"
#include "Char/charstate/THeroComboState.h"
#include "Char/charstate/THeroDamageState.h"
#include "Char/charstate/THeroDeathState.h"
#include "Char/charstate/THeroKnockbackState.h"
#include "Char/charstate/THeroNeutralState.h"
#include "Event/TEventManager.h"
#include "Field/TBattleEffectObject.h"
#include "Field/TFieldManager.h"
#include "HitEffect/THitEffect.h"
#include "battle_fixture.h"

namespace hero_test {
namespace {

using namespace vornSDK;

// The helpers queue random draws in the order ReceiveHit takes them: the critical, the rate, then
// the status effect. Adding or reordering a roll there shifts the meaning of the draws queued
// here, so both must change together.
class HitReceptionTest : public BattleTest {
 protected:
  // Draws for the damage rate: no critical, rate 1.0.
  void PlainRate() { random.Queue({Fails, Succeeds}); }
  void Strike(THit& hit) { Method().ReceiveHit(&hit); }
  // A row of weight 1 with a status effect of the kind.
  THitRecord& AilmentRow(uint32_t key, uint8_t kind) {
    THitRecord& row = FileRow(key, 1);
    row.ailmentKind = kind;
    row.ailmentChance = 10.0f;
    return row;
  }
  // Strikes with a plain rate and a status-effect roll that succeeds.
  void StrikeRolled(THit& hit) {
    // The third draw must stay last, since the first two are used up by the damage rate.
    random.Queue({Fails, Succeeds, Succeeds});
    Strike(hit);
  }
};

TEST_F(HitReceptionTest, AFrontalHitInMotionZeroIsGuarded) {
  THitRecord& row = FileRow(1, 2);
  // The row gets a contact sound of its own so the test can tell that a guarded hit plays 404 in
  // its place.
  row.contactSound = 5;
  smart_ptr<THit> hit = EnemyHit(row);
  PlainRate();
  Hush();
  Strike(*hit);
  // weight 2: 0.5 x factor 1.0 x 10 = 5 from the weapon; the damage takes 0.2
  // of the factor: 20 x 0.2 = 4.
  EXPECT_EQ(Weapon().GetDurability(), 45u);
  EXPECT_EQ(Status().GetHp(), 96u);
  // The state tells the outcomes apart: a guarded hit leads to the damage state, an unguarded one
  // of this kind to the knockback state.
  EXPECT_NE(StateAs<THeroDamageState>(), nullptr);
  EXPECT_TRUE(Sounded(404));
  EXPECT_FALSE(Sounded(5));
  EXPECT_EQ(GetEventManager()->GetCreatedEffects().size(), 1u);
  EXPECT_EQ(GetEventManager()->GetCreatedEffects()[0]->GetEffectNo(), 302u) << "the weight's default";
  const D3DXVECTOR3 facing = hero->GetDirection();
  EXPECT_NEAR(facing.z, 1.0f, 1e-5f) << "it faces the hit";
}

TEST_F(HitReceptionTest, UnguardedFromBehindWithoutPushOrWithoutDurability) {
  const struct {
    const char* name;
    D3DXVECTOR3 centre;
    uint32_t durability;
    uint8_t unguardable;
    uint32_t motion;
  } cases[] = {
      {"from behind", {0, 0, -2}, 50, 0, 0},
      {"no push", {0, 3, 0}, 50, 0, 0},
      {"short durability", {0, 0, 2}, 4, 0, 0},
      {"unguardable", {0, 0, 2}, 50, 1, 0},
      {"walking", {0, 0, 2}, 50, 0, 2},
  };
  for (const auto& c : cases) {
    Give(new THeroNeutralState(hero.get()));
    // Posing comes after the state change, so the strike sees the motion of the case.
    Pose(c.motion);
    Status().SetHp(100);
    Weapon().durability = c.durability;
    THitRecord& row = FileRow(1, 1);
    row.unguardable = c.unguardable;
    row.contactSound = 5;
    smart_ptr<THit> hit = EnemyHit(row, 7, c.centre);
    PlainRate();
    Hush();
    Strike(*hit);
    // A hit that is not guarded costs the weapon nothing, even when some durability was left, and
    // it takes the full 20 hit points instead of 4.
    EXPECT_EQ(Weapon().GetDurability(), c.durability) << c.name;
    EXPECT_EQ(Status().GetHp(), 80u) << c.name;
    EXPECT_TRUE(Sounded(5)) << c.name;
    EXPECT_NE(StateAs<THeroKnockbackState>(), nullptr) << c.name;
  }
}

TEST_F(HitReceptionTest, TheGuardHoldsInMotionHundredAndUnderClassTwentyWhileItsSkillLasts) {
  const struct {
    uint32_t motion;
    uint32_t classBit;
    uint16_t countdown;
    bool guarded;
  } cases[] = {{100, 0x1, 0, true}, {2, 0x20, 5, true}, {2, 0x20, 0, false}, {2, 0x40, 5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.motion << " " << std::hex << c.classBit << " " << c.countdown);
    UseClass(c.classBit);
    Status().SetClassSkillCountdown(c.countdown);
    Give(new THeroNeutralState(hero.get()));
    Pose(c.motion);
    Status().SetHp(100);
    Weapon().durability = 50;
    smart_ptr<THit> hit = EnemyHit(FileRow(1, 1));
    PlainRate();
    Hush();
    Strike(*hit);
    EXPECT_EQ(Weapon().GetDurability() < 50u, c.guarded);
    EXPECT_EQ(Sounded(404), c.guarded);
    EXPECT_EQ(StateAs<THeroDamageState>() != nullptr, c.guarded);
  }
}

TEST_F(HitReceptionTest, GuardCostGrowsWithTheAttackersLevelsAndPassives) {
  const struct {
    const char* name;
    uint8_t weight;
    uint32_t ownerLevel;
    uint8_t kind;
    uint32_t passive;
    uint32_t cost;
  } cases[] = {
      {"weight 0", 0, 20, 0, 0, 2},
      {"weight 6", 6, 20, 0, 0, 20},
      {"weight 7 as 6", 7, 20, 0, 0, 20},
      {"owner 30 against 20", 2, 30, 0, 0, 30},
      {"passive 7 on a physical hit", 6, 20, 0, 7, 10},
      {"passive 8 on a magic hit", 6, 20, 1, 8, 10},
      {"passive 8 leaves a physical hit", 6, 20, 0, 8, 20},
  };
  // Level 20 equals the owner's level in all cases but one, so the level difference plays no part
  // in those.
  Status().GetCurrentClass().level = 20;
  for (const auto& c : cases) {
    Give(new THeroNeutralState(hero.get()));
    Weapon().durability = 100;
    // The maximum is raised with the durability, so 100 minus what is left reads directly as the
    // cost.
    Weapon().maxDurability = 100;
    // Both passives are set in every round, on or off, so none carries over from the case before.
    Status().SetPassive(7, c.passive == 7, 0.5f);
    Status().SetPassive(8, c.passive == 8, 0.5f);
    THitRecord& row = FileRow(1, c.weight);
    row.attackKind = c.kind;
    smart_ptr<THit> hit = EnemyHit(row, c.ownerLevel);
    PlainRate();
    Strike(*hit);
    EXPECT_EQ(100u - Weapon().GetDurability(), c.cost) << c.name;
  }
}

TEST_F(HitReceptionTest, AFrozenHeroIgnoresAFreezingHit) {
  Give(new THeroFreezeState(hero.get()));
  THitRecord& row = FileRow(1, 1);
  row.ailmentKind = 3;
  // It comes from behind, so the guard cannot be what saves the hit points.
  smart_ptr<THit> hit = EnemyHit(row, 7, {0, 0, -2});
  Strike(*hit);
  EXPECT_EQ(Status().GetHp(), 100u);
  EXPECT_TRUE(GetEventManager()->GetCreatedEffects().empty());
  // The hit is dropped before the damage rate is rolled, which is why no draws are queued.
  EXPECT_EQ(random.DrawCount(), 0u);
  EXPECT_NE(StateAs<THeroFreezeState>(), nullptr);
}

TEST_F(HitReceptionTest, TheReactionFollowsTheStatesClassAndTheWeight) {
  const struct {
    const char* name;
    uint8_t stateWeight;  // 0: the neutral state
    uint8_t weight;
    uint8_t expectedWeight;  // after the new reaction's enter
    uint32_t expectedMotion;
  } cases[] = {
      {"class 0, weight 1: light", 0, 1, 1, 5},
      {"class 0, weight 5: blow", 0, 5, 5, 14},
      {"class 3, weight 2: as 9", 3, 2, 3, 14},
      {"class 4, weight 2: as 10", 4, 2, 4, 11},
      {"class 4, weight 6: blow", 4, 6, 6, 14},
      {"class 5, weight 5: heavy as 8", 5, 5, 5, 16},
      {"class 5, weight 7: blow", 5, 7, 7, 15},
  };
  for (const auto& c : cases) {
    Status().SetHp(100);
    if (c.stateWeight == 0) {
      Give(new THeroNeutralState(hero.get()));
    } else {
      // A knockback of the given weight puts the hero into the class the case needs.
      Give(new THeroKnockbackState(hero.get(), c.stateWeight, 1.0f, 0));
    }
    *hero->GetVelocity() = D3DXVECTOR3(0, 0, 0);
    THitRecord& row = FileRow(1, c.weight);
    row.heavyReactionCount = 10;
    row.heavyReactionForce = 0.1f;
    row.downReactionCount = 20;
    row.downReactionForce = 0.2f;
    smart_ptr<THit> hit = EnemyHit(row, 7, {0, 0, -2});
    PlainRate();
    Strike(*hit);
    const auto* state = StateAs<THeroKnockbackState>();
    ASSERT_NE(state, nullptr) << c.name;
    EXPECT_EQ(state->GetWeight(), c.expectedWeight) << c.name;
    EXPECT_EQ(Motion(), c.expectedMotion) << c.name;
  }
  // A reaction of weight 6 is not broken off.
  Give(new THeroKnockbackState(hero.get(), 6, 1.0f, 10));
  // Comparing addresses also catches a fresh knockback state, which a check of the type would
  // miss.
  const TCharState* before = hero->GetState().get();
  smart_ptr<THit> hit = EnemyHit(FileRow(1, 7), 7, {0, 0, -2});
  PlainRate();
  Strike(*hit);
  EXPECT_EQ(hero->GetState().get(), before);
}

TEST_F(HitReceptionTest, StunAndFreezeRollsAndTheTurnTowardTheAttacker) {
  // The enemy stands to the side while the hits come from behind, so the final turn shows that the
  // hero faces the attacker and not the centre of the hit.
  smart_ptr<TCharacter> enemy = PlaceEnemy(D3DXVECTOR3(3, 0, 0));
  THitRecord& stun = AilmentRow(1, 1);
  smart_ptr<THit> hit = EnemyHit(stun, 7, {0, 0, -2}, enemy->GetId());
  StrikeRolled(*hit);
  EXPECT_NE(StateAs<THeroStunState>(), nullptr);
  EXPECT_NEAR(hero->GetDirection().z, 1.0f, 1e-5f) << "no turn on a stun";

  THitRecord& freeze = AilmentRow(2, 3);
  // Each strike starts from neutral, so the stun or freeze before it cannot affect the reaction.
  Give(new THeroNeutralState(hero.get()));
  smart_ptr<THit> cold = EnemyHit(freeze, 7, {0, 0, -2}, enemy->GetId());
  StrikeRolled(*cold);
  EXPECT_NE(StateAs<THeroFreezeState>(), nullptr);
  EXPECT_NEAR(hero->GetDirection().z, 1.0f, 1e-5f) << "no turn on a freeze";

  THitRecord& plain = FileRow(3, 1);
  Give(new THeroNeutralState(hero.get()));
  smart_ptr<THit> third = EnemyHit(plain, 7, {0, 0, -2}, enemy->GetId());
  PlainRate();
  Strike(*third);
  EXPECT_NEAR(hero->GetDirection().x, 1.0f, 1e-5f) << "it turns to the attacker";
  EXPECT_EQ(GetFieldManager()->GetFirstChaser(hero->GetId()), enemy->GetId());
}

TEST_F(HitReceptionTest, ACounterStanceTakesNoDamageFromAnEnemyOnTheField) {
  smart_ptr<TCharacter> enemy = PlaceEnemy(D3DXVECTOR3(0, 0, -3));
  TSkillTableRecord skill;
  skill.motions[0] = 50;
  skill.motions[1] = 51;
  skill.motions[2] = 52;
  skill.motions[3] = 53;
  skill.counter = 1;
  Give(new THeroComboState(hero.get(), skill));
  THitRecord& row = FileRow(1, 1);
  smart_ptr<THit> hit = EnemyHit(row, 7, {0, 0, -2}, enemy->GetId());
  PlainRate();
  Strike(*hit);
  EXPECT_EQ(Status().GetHp(), 100u);
  // The third motion opens the blow, so the strike itself must have moved the combo out of its
  // stance at 50.
  EXPECT_EQ(Motion(), 52u) << "the counter blow";
  // The hero turns to the enemy at z -3 before striking back.
  EXPECT_NEAR(hero->GetDirection().z, -1.0f, 1e-5f);
  EXPECT_EQ(GetFieldManager()->GetFirstChaser(hero->GetId()), enemy->GetId());

  // Without the attacker on the field, or from an effect, the hit lands.
  Give(new THeroComboState(hero.get(), skill));
  // No character with this id was placed, so there is nobody to counter.
  smart_ptr<THit> stray = EnemyHit(row, 7, {0, 0, -2}, 4242);
  PlainRate();
  Strike(*stray);
  EXPECT_EQ(Status().GetHp(), 80u);
  // The stray hit broke the stance, so a new one is needed. The hit points are not restored, which
  // is why the count goes from 80 to 60.
  Give(new THeroComboState(hero.get(), skill));
  smart_ptr<THit> effect = EnemyHit(row, 7, {0, 0, -2}, enemy->GetId());
  // The attacker is on the field this time; the side alone keeps the hit from being countered.
  effect->side = 3;
  PlainRate();
  Strike(*effect);
  EXPECT_EQ(Status().GetHp(), 60u);
}

TEST_F(HitReceptionTest, LastingEffectsAndHitPointCuts) {
  THitRecord& poison = AilmentRow(1, 5);
  smart_ptr<THit> hit = EnemyHit(poison, 10, {0, 0, -2});
  StrikeRolled(*hit);
  EXPECT_EQ(Method().kind5Timer, 900u);
  EXPECT_EQ(Method().kind5Damage, 3) << "level 10: trunc(3.04375)";

  THitRecord& burn = AilmentRow(2, 2);
  smart_ptr<THit> hot = EnemyHit(burn, 10, {0, 0, -2});
  StrikeRolled(*hot);
  EXPECT_EQ(Method().kind2Timer, 300u);
  // 6 + 6.175 is 12.175, cut to 12.
  EXPECT_EQ(Method().kind2Damage, 12) << "trunc(300 x 0.02 + 24.7 x 0.25)";

  THitRecord& cut = AilmentRow(164, 8);
  smart_ptr<THit> slice = EnemyHit(cut, 7, {0, 0, -2});
  // With no base power the strike does no ordinary damage, so the loss comes from the cut alone.
  slice->basePower = 0;
  Status().SetHp(100);
  GetEventManager()->ClearPlayedEffects();
  StrikeRolled(*slice);
  // 0.9f lies just below 0.9, so the product is about 89.999998 and is cut to 89. Rounded to a
  // float first, it would be 90.
  EXPECT_EQ(Status().GetHp(), 89u) << "100 x 0.9f";
  EXPECT_EQ(TakePlayed(), std::vector<uint32_t>{167});

  Status().SetHp(1);
  Give(new THeroNeutralState(hero.get()));
  StrikeRolled(*slice);
  // The cut may kill: 1 x 0.9 is cut to 0. The lasting effects, by contrast, stop at 1.
  EXPECT_EQ(Status().GetHp(), 0u);
  EXPECT_NE(StateAs<THeroDeathState>(), nullptr);
}

TEST_F(HitReceptionTest, InstantDeathAndDrainingHits) {
  THitRecord& doom = AilmentRow(225, 7);
  smart_ptr<THit> hit = EnemyHit(doom, 7, {0, 0, -2});
  GetEventManager()->ClearPlayedEffects();
  StrikeRolled(*hit);
  ASSERT_NE(StateAs<THeroDeathState>(), nullptr);
  // Phase 3 is also where the death on a damage floor starts.
  EXPECT_EQ(StateAs<THeroDeathState>()->GetPhase(), 3);
  EXPECT_EQ(TakePlayed(), std::vector<uint32_t>{228});

  // Brings the hero back from the death state, so the draining hit has a living target.
  Give(new THeroNeutralState(hero.get()));
  Status().SetHp(100);
  THitRecord& drain = FileRow(2, 1);
  drain.ailmentKind = 9;
  smart_ptr<THit> sip = EnemyHit(drain, 7, {0, 0, -2}, 31);
  PlainRate();
  Strike(*sip);
  const auto& orbs = GetFieldManager()->GetObjectManager()->GetFieldObjects();
  // An ASSERT, because the first orb is read next.
  ASSERT_EQ(orbs.size(), 5u);
  const auto* orb = dynamic_cast<const TBattleEffectObject*>(orbs[0].get());
  ASSERT_NE(orb, nullptr);
  // The amount comes from the hit points actually lost, 100 down to 80, and the orb carries the
  // owner id given to the hit.
  EXPECT_EQ(orb->GetAmount(), 2u) << "20 lost / 10";
  EXPECT_EQ(orb->GetCharacterId(), 31u);
}

}  // namespace
}  // namespace hero_test
