// The attack chain: the follow-up of each chain motion by the weapon's group
// and the input, the finishing swings and recoveries, the costs and the hit
// stop.
#include <gtest/gtest.h>

#include "Char/SocketRecords.h"
#include "Char/charstate/THeroComboState.h"
#include "Char/charstate/THeroMagicState.h"
#include "Char/charstate/THeroNeutralAttackState.h"
#include "Char/charstate/THeroNeutralState.h"
#include "Char/composite/TButtonEvent.h"
#include "Common/vornException.h"
#include "Item/TItemManager.h"
#include "battle_fixture.h"

namespace hero_test {
namespace {

using namespace vornSDK;

// Each group is a single bit of the weapon's kind. NoGroup is a bit without a follow-up of its
// own: a plain press from 27 ends the chain.
constexpr uint16_t Blade = 0x1, Light = 0x4, Heavy = 0x20, Staff = 0x40, NoGroup = 0x200;
enum Input { None, WeaponPlain, RingPlain, WeaponCharged };

class AttackChainTest : public BattleTest {
 protected:
  // Plays `motion` in the chain with the input queued and answers the motion
  // that follows it (0 back in the neutral state).
  uint32_t After(uint32_t motion, uint16_t weaponKind, Input input) {
    // Passing through the neutral state keeps the chain state built below from directly following
    // whatever the previous call ended in, such as a magic state.
    Give(new THeroNeutralState(hero.get()));
    Weapon().weaponKind = weaponKind;
    // Both pieces are refilled on each call, so costs do not add up over a table of cases and a
    // test can read one call's cost as the difference from 50.
    Weapon().durability = Ring().durability = 50;
    Give(new THeroNeutralAttackState(hero.get(), motion));
    if (input == WeaponPlain) QueueInput(WeaponButton);
    if (input == RingPlain) QueueInput(RingButton);
    if (input == WeaponCharged) QueueInput(WeaponButton, 35);
    RunUntilMotionChanges();
    // The neutral state plays a motion of its own, so 0 stands for it and a case can say that the
    // chain is over without naming that motion.
    if (StateAs<THeroNeutralState>() != nullptr) return 0;
    return Motion();
  }
};

TEST_F(AttackChainTest, ChainMotionsByGroupAndInput) {
  // The same motion branches by group and by button: from 23 a plain weapon press gives 25 with
  // Blade but 130 with Light, the ring gives 44, and no input gives the recovery 24. This test
  // sockets no skill, and a charged press from 36 with Heavy then leads to 133 like the plain one.
  const struct {
    uint32_t motion;
    uint16_t kind;
    Input input;
    uint32_t next;
  } cases[] = {
      {23, Blade, None, 24},         {23, Blade, WeaponPlain, 25},  {23, Light, WeaponPlain, 130},
      {23, Blade, RingPlain, 44},    {134, Heavy, WeaponPlain, 25}, {134, Heavy, None, 24},
      {25, Staff, WeaponPlain, 27},  {25, Blade, RingPlain, 45},    {130, Light, WeaponPlain, 27},
      {130, Light, None, 26},        {130, Blade, WeaponPlain, 0},  {27, Blade, WeaponPlain, 29},
      {27, Light, WeaponPlain, 131}, {27, Heavy, WeaponPlain, 126}, {27, Staff, WeaponPlain, 132},
      {27, Blade, None, 125},        {27, NoGroup, WeaponPlain, 0}, {36, Blade, WeaponPlain, 31},
      {36, Staff, WeaponPlain, 31},  {36, Light, WeaponPlain, 129}, {36, Heavy, WeaponPlain, 133},
      {36, Heavy, WeaponCharged, 133}, {36, Blade, RingPlain, 38},  {38, Staff, WeaponPlain, 127},
      {45, Blade, WeaponPlain, 33},  {38, Light, WeaponPlain, 128}, {45, Heavy, WeaponPlain, 40},
      {38, Blade, None, 40},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(After(c.motion, c.kind, c.input), c.next) << c.motion << " kind " << c.kind << " input " << c.input;
  }
}

TEST_F(AttackChainTest, FinishingSwingsFallBackToTheirRecoveries) {
  // Each pair is a swing and its recovery. The swings are started directly, so Blade serves even
  // for 131, which the chain table reaches with Light.
  const std::pair<uint32_t, uint32_t> finishing[] = {{29, 30},  {131, 34}, {126, 28}, {132, 34}, {31, 32},
                                                     {129, 32}, {127, 32}, {33, 34},  {128, 34}};
  for (const auto& [swing, recovery] : finishing) {
    EXPECT_EQ(After(swing, Blade, None), recovery) << swing;
    EXPECT_EQ(After(swing, Blade, WeaponPlain), recovery) << swing << ": a plain press is dropped";
  }
  // A recovery takes no plain follow-up. The queue is checked as well, because a press left in it
  // would outlive the chain.
  for (uint32_t recovery : {24u, 26u, 28u, 30u, 32u, 34u, 40u, 125u, 133u}) {
    EXPECT_EQ(After(recovery, Blade, WeaponPlain), 0u) << recovery;
    EXPECT_EQ(hero->GetButtonEvent().GetQueueLength(), 0u) << recovery;
  }
  EXPECT_EQ(After(99, Blade, None), 0u) << "a motion of no row";
}

TEST_F(AttackChainTest, TwentyThreeThenTwentyFourThenNeutralWithTheQueueEmpty) {
  Give(new THeroNeutralAttackState(hero.get(), 23));
  RunUntilMotionChanges();
  EXPECT_EQ(Motion(), 24u);
  // The press comes only after 24 has begun. Queued earlier, it would have turned 23 into the ring
  // swing 44.
  QueueInput(RingButton);
  RunUntilMotionChanges();
  EXPECT_NE(StateAs<THeroNeutralState>(), nullptr);
  EXPECT_EQ(hero->GetButtonEvent().GetQueueLength(), 0u);
}

TEST_F(AttackChainTest, PlainSwingsWearTheEquipment) {
  // One plain follow-up costs 2, taken from the piece whose button was pressed: 50 - 2 = 48.
  EXPECT_EQ(After(23, Blade, WeaponPlain), 25u);
  EXPECT_EQ(Weapon().GetDurability(), 48u);
  EXPECT_EQ(After(23, Blade, RingPlain), 44u);
  EXPECT_EQ(Ring().GetDurability(), 48u);
}

TEST_F(AttackChainTest, AChargedInputCutsARecoveryShortButNotTheLongOne) {
  TSkillTableRecord skill;
  skill.motions[0] = 61;
  skill.cost = 10;
  SocketSkill(skill);
  Give(new THeroNeutralAttackState(hero.get(), 24));
  QueueInput(WeaponButton, 35);
  // A single frame is enough, since 24 looks at the queue while it is still playing. The skill's
  // cost of 10 is paid on the way into the combo.
  Frame();
  EXPECT_NE(StateAs<THeroComboState>(), nullptr);
  EXPECT_EQ(Weapon().GetDurability(), 40u);

  Give(new THeroNeutralAttackState(hero.get(), 125));
  QueueInput(WeaponButton, 35);
  Frame();
  EXPECT_NE(StateAs<THeroNeutralAttackState>(), nullptr) << "125 looks only at its end";
  RunUntilMotionChanges();
  EXPECT_NE(StateAs<THeroComboState>(), nullptr);
}

TEST_F(AttackChainTest, APlainRingInputAtTheChainsEndCastsElementMagic) {
  TMagicTableRecord fire;
  fire.magicId = 7001;
  fire.castingKind = 0;
  // The cost is above the 50 that the ring holds, so the durability stops at 0 instead of wrapping
  // below it, and the magic is cast all the same.
  fire.cost = 60;
  RegisterMagicRecord(7001, fire);
  Ring().params[6] = 50;
  // The draw that picks the element has to be queued before the chain runs, and each cast below
  // needs one of its own.
  random.Queue(0);
  EXPECT_EQ(After(27, Blade, RingPlain), 46u) << "casting kind 6";
  ASSERT_NE(StateAs<THeroMagicState>(), nullptr);
  EXPECT_EQ(StateAs<THeroMagicState>()->GetMagic().magicId, 7001u);
  // The chain sets the casting kind: the record was registered with 0, yet the cast carries 6 from
  // motion 27.
  EXPECT_EQ(StateAs<THeroMagicState>()->GetMagic().castingKind, 6u);
  EXPECT_EQ(Ring().GetDurability(), 0u) << "paid without a check";
  random.Queue(0);
  EXPECT_EQ(After(38, Blade, RingPlain), 41u) << "casting kind 5";
  random.Queue(0);
  EXPECT_EQ(After(45, Heavy, RingPlain), 41u);
}

TEST_F(AttackChainTest, EachElementCastsItsOwnMagicAndTheLastOneTheFallback) {
  for (uint32_t id : {7001u, 7101u, 7201u, 7301u, 7401u, 7501u}) {
    TMagicTableRecord magic;
    magic.magicId = id;
    RegisterMagicRecord(id, magic);
  }
  // With every element attack equal, the draw picks the element: draw k gives element k + 1.
  const struct {
    uint32_t draw;
    uint32_t magicId;
  } cases[] = {{1, 7101}, {2, 7201}, {3, 7301}, {4, 7401}, {5, 7501}};
  for (const auto& c : cases) {
    // Draw 3, for example, gives element 4 and so magic 7301. Element 1 with 7001 is covered by
    // the test above.
    random.Queue(c.draw);
    After(27, Blade, RingPlain);
    ASSERT_NE(StateAs<THeroMagicState>(), nullptr) << c.draw;
    EXPECT_EQ(Status().GetAttackElement(), c.draw + 1);
    EXPECT_EQ(StateAs<THeroMagicState>()->GetMagic().magicId, c.magicId) << "element " << c.draw + 1;
  }
}

TEST_F(AttackChainTest, RingCostWithPassiveTwentySevenAndTheMissingRing) {
  TMagicTableRecord magic;
  magic.cost = 7;
  Status().SetPassive(27, true, 0.5f);
  Ring().durability = 10;
  EXPECT_TRUE(THeroNeutralAttackState::CheckCostMp(magic));
  EXPECT_EQ(Ring().GetDurability(), 7u) << "7 x 0.5, truncated: 3";
  // The reduced cost of 3 is more than the 2 left, so the check refuses and takes nothing.
  // CheckCostMp both tests and pays, so a true answer means that the cost is already gone.
  Ring().durability = 2;
  EXPECT_FALSE(THeroNeutralAttackState::CheckCostMp(magic));
  EXPECT_EQ(Ring().GetDurability(), 2u);
  // An empty pointer takes the ring off. That is an exception and not a false, so a caller has to
  // make sure of a ring first.
  GetItemManager()->SetEquipped(TItem::KindRing, 0, smart_ptr<TItem>());
  EXPECT_THROW(THeroNeutralAttackState::CheckCostMp(magic), Common::CException);
}

TEST_F(AttackChainTest, HitStopHoldsTheSwingWithoutKeys) {
  Give(new THeroNeutralAttackState(hero.get(), 23));
  Frame();
  ASSERT_EQ(FrameNumber(), 1u);
  // The stop of 4 holds frame 1 for four frames with the keys off. The keys are back once the
  // fourth has run, and the fifth moves the swing on to frame 2.
  hero->GetState()->OnAttackConnected(4);
  EXPECT_EQ(hero->GetKeyFlag(), 0);
  for (int i = 0; i < 4; ++i) {
    Frame();
    EXPECT_EQ(FrameNumber(), 1u) << i;
  }
  EXPECT_EQ(hero->GetKeyFlag(), 1);
  Frame();
  EXPECT_EQ(FrameNumber(), 2u);
  hero->GetState()->OnAttackConnected(0);
  EXPECT_EQ(hero->GetKeyFlag(), 1) << "no hit stop";
}

TEST_F(AttackChainTest, RingSwingsHoldInThirtySixAndEndTheirHits) {
  Give(new THeroNeutralAttackState(hero.get(), 35));
  Pose(35);
  // The motion sits above the low byte of the key: 35 x 256 + 0x81 = 9089.
  FileRow(35 * 256 + 0x81);
  Ring().params[6] = 10;
  random.Queue(0);
  Status().ChooseAttackElement();
  Method().AddHit(0x80);
  // A pointer of its own keeps the hit readable after the swing, even if the method has let go of
  // it by then.
  const smart_ptr<THit> hit = Method().hits[0x80];
  RunUntilMotionChanges();
  EXPECT_EQ(Motion(), 36u);
  EXPECT_TRUE(hit->IsFinished());
}

}  // namespace
}  // namespace hero_test
