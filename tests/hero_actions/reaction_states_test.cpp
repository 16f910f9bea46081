// The short hero states: the guard reaction with the class 0x40 counter, the
// check action, the two item motions and the level-up celebration.
#include <gtest/gtest.h>

#include "Char/charstate/THeroCheckActionState.h"
#include "Char/charstate/THeroDamageState.h"
#include "Char/charstate/THeroItemMotionState.h"
#include "Char/charstate/THeroItemUseState.h"
#include "Char/charstate/THeroLevelUpState.h"
#include "Char/charstate/THeroNeutralState.h"
#include "Char/charstate/THeroWeaponSkillStates.h"
#include "Char/composite/TBattleMethod.h"
#include "Char/composite/TButtonEvent.h"
#include "Event/TEventManager.h"
#include "HitEffect/THitEffect.h"
#include "hero_fixture.h"

namespace hero_test {
namespace {

using Texts = std::vector<std::string>;

// Puts the hero into its short reaction states and follows each one to its end, checking motions,
// effects, notices and what becomes of queued input. A test usually gives the state directly,
// steps frames until the motion changes and expects the neutral state afterwards. The states
// differ in how they treat the attack queue: the guard reaction and the check action leave a press
// for the neutral state, while the two item motions drop it. The level-up also guards the hero
// from hits through two fields of the battle method, which the tests read from a stand-alone
// method given to the hero.
class ReactionStatesTest : public HeroTest {
 protected:
  // An input queued while the hero waits.
  void QueueInput(uint32_t buttons) {
    for (uint32_t word : {buttons, 0u, 0u, 0u}) Track(word);
    // The tracker ran without the hero's update, so the finished press has to be queued by hand.
    hero->GetButtonEvent().AddAttackQueue();
  }
  size_t QueueLength() const { return hero->GetButtonEvent().GetQueueLength(); }
  std::vector<const TEventManager::TPlayedEffect*> Played(uint32_t effect) const {
    std::vector<const TEventManager::TPlayedEffect*> found;
    for (const auto& played : GetEventManager()->GetPlayedEffects()) {
      if (played.effectNo == effect) found.push_back(&played);
    }
    return found;
  }
  character_test::TSphereBattleMethod& GiveBattleMethod() {
    auto* method = new character_test::TSphereBattleMethod(hero.get(), {0.5f}, 0.5f);
    hero->SetBattleMethod(smart_ptr<TBattleMethod>(method));
    // The hero's smart_ptr owns the method; the reference holds good as long as the hero keeps it.
    return *method;
  }
};

TEST_F(ReactionStatesTest, ASecondGuardedHitRestartsTheReaction) {
  Give(new THeroDamageState(hero.get()));
  Frame();
  Frame();
  ASSERT_EQ(Motion(), 100u);
  ASSERT_EQ(FrameNumber(), 2u);
  // The motion number stays 100, so the restart shows in the frame number alone, which is why two
  // frames are stepped first.
  Give(new THeroDamageState(hero.get()));
  EXPECT_EQ(FrameNumber(), 0u);
  RunUntilMotionChanges();
  EXPECT_NE(StateAs<THeroNeutralState>(), nullptr);
}

TEST_F(ReactionStatesTest, OnlyClassFortyCountersAGuardWithAPaidDualInput) {
  struct Case {
    const char* name;
    uint32_t classBit;
    uint16_t weaponCost;
    bool counters;
  };
  for (const Case& c : {Case{"class 0x40", 0x40, 10, true}, Case{"class 0x40, too dear", 0x40, 60, false},
                        Case{"class 0x1", 0x1, 10, false}}) {
    UseClass(c.classBit);
    // Taken after UseClass, which changes the class that is current.
    TClassRecord& currentClass = Status().GetCurrentClass();
    currentClass.weaponCost = c.weaponCost;
    currentClass.ringCost = 4;
    Weapon().durability = Ring().durability = 50;
    // A case without a counter leaves its input in the queue; without this the following case
    // would find 2 instead of 1.
    hero->GetButtonEvent().ClearAttackQueue();
    Give(new THeroDamageState(hero.get()));
    QueueInput(WeaponButton | RingButton);
    Frame();
    if (c.counters) {
      const auto* counter = StateAs<THeroSkillStatePDN>();
      ASSERT_NE(counter, nullptr) << c.name;
      // A short press gives grade 0, so the base costs apply: 50 - 10 = 40 and 50 - 4 = 46.
      EXPECT_EQ(counter->GetGrade(), 0) << c.name;
      EXPECT_EQ(Motion(), 72u) << c.name;
      EXPECT_EQ(QueueLength(), 0u) << c.name;
      EXPECT_EQ(Weapon().GetDurability(), 40u) << c.name;
      EXPECT_EQ(Ring().GetDurability(), 46u) << c.name;
      continue;
    }
    EXPECT_NE(StateAs<THeroDamageState>(), nullptr) << c.name;
    RunUntilMotionChanges();
    EXPECT_NE(StateAs<THeroNeutralState>(), nullptr) << c.name;
    // The refused input stays queued, unlike in the neutral state, where an unpayable dual input
    // empties the queue.
    EXPECT_EQ(QueueLength(), 1u) << c.name;
    EXPECT_EQ(Weapon().GetDurability(), 50u) << c.name;
  }
}

TEST_F(ReactionStatesTest, TheCheckActionPlaysItsSoundAndKeepsThePressesForTheNeutralState) {
  Give(new THeroCheckActionState(hero.get()));
  EXPECT_EQ(Motion(), 109u);
  EXPECT_TRUE(Sounded(1104));
  // The hero runs on the reporting frame alone, so the four frames of motion 109 are not used up
  // while the button is held.
  Release(RingButton, 3, 0, false);
  EXPECT_EQ(QueueLength(), 1u);
  RunUntilMotionChanges();
  EXPECT_NE(StateAs<THeroNeutralState>(), nullptr);
  EXPECT_EQ(QueueLength(), 1u);
}

TEST_F(ReactionStatesTest, Item9001HitsOnceAtFrameFifteenAlsoWhileFalling) {
  Status().GetCurrentClass().level = 12;
  // Without a floor the hero falls throughout the motion, which the downward speed at the end
  // confirms.
  hero->GetCollisionQuery()->hitFloor = 0;
  QueueInput(RingButton);
  Give(new THeroItemMotionState(hero.get()));
  EXPECT_EQ(Motion(), 118u);
  D3DXVECTOR3 position(0, 0, 0);
  while (StateAs<THeroItemMotionState>() != nullptr && FrameNumber() < 15) Frame();
  ASSERT_EQ(FrameNumber(), 15u);
  Frame();  // the movement step of this frame sees frame 15
  // Read right after the hit, since the hero keeps falling and a later position would not match
  // the hit point.
  hero->GetBodyNode()->GetPositionRelativeTo(nullptr, position);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_NE(StateAs<THeroNeutralState>(), nullptr);
  const auto played = Played(465);
  // The frames after 15 belong to the same motion and must not hit again.
  ASSERT_EQ(played.size(), 1u);
  const THitEffect& effect = *played[0]->effect;
  EXPECT_TRUE(effect.HasHitInfo());
  // The hit value is the class level set above, 12.
  EXPECT_EQ(effect.GetHitValue(), 12u);
  EXPECT_EQ(effect.GetHitFlag(), 1);
  EXPECT_EQ(effect.GetHitPoint(), position);
  CFrame* body = hero->GetBodyNode().get();
  EXPECT_EQ(played[0]->positionFrame, body);
  EXPECT_EQ(played[0]->baseFrame, body);
  EXPECT_EQ(played[0]->local, nullptr);
  EXPECT_EQ(played[0]->owner, nullptr);
  EXPECT_LT(hero->GetVelocity()->y, -0.3f);
  EXPECT_EQ(QueueLength(), 0u);
}

TEST_F(ReactionStatesTest, Item9002TurnsOneTwentyThreeIntoOneTwentyFourInTheSameEndStep) {
  QueueInput(RingButton);
  Give(new THeroItemUseState(hero.get()));
  EXPECT_EQ(Motion(), 123u);
  bool sawFinish = false;
  for (int i = 0; i < 12 && StateAs<THeroItemUseState>() != nullptr; ++i) {
    Frame();
    if (Motion() == 123u) {
      // Frame 3 is the last of the motion; the step that reaches it already switches to 124, so it
      // is not seen from here.
      EXPECT_LT(FrameNumber(), 3u) << i;
    }
    // Collected on the way, because motion 124 is over by the time the loop ends.
    sawFinish |= Motion() == 124u;
  }
  EXPECT_TRUE(sawFinish);
  EXPECT_NE(StateAs<THeroNeutralState>(), nullptr);
  EXPECT_EQ(QueueLength(), 0u);
}

TEST_F(ReactionStatesTest, TheLevelUpCheersThenTellsTheLevelAndWhatWasLearned) {
  auto& method = GiveBattleMethod();
  Status().GetCurrentClass().level = 8;
  Status().GetLevelUpMessages() = {"ファイアを習得した", "受け流しを習得した"};
  Status().SetLevelUpPending(1);
  Frame();
  ASSERT_NE(StateAs<THeroLevelUpState>(), nullptr);
  EXPECT_EQ(Motion(), 121u);
  EXPECT_TRUE(Sounded(26));
  EXPECT_EQ(method.noHitEffectFlag, 1);
  // The state began within this frame, and the countdown still stands at its full 120.
  EXPECT_EQ(method.noHitCountdown, 120);
  const auto cheer = Played(275);
  ASSERT_EQ(cheer.size(), 1u);
  CFrame* body = hero->GetBodyNode().get();
  EXPECT_EQ(cheer[0]->positionFrame, body);
  EXPECT_EQ(cheer[0]->local, body);
  EXPECT_EQ(cheer[0]->owner, hero.get());
  // The notices wait for motion 122; during the cheer the banner is empty.
  EXPECT_EQ(Notices(), Texts{});

  RunUntilMotionChanges();
  EXPECT_EQ(Motion(), 122u);
  EXPECT_EQ(Notices(), (Texts{"Lvが8になった", "ファイアを習得した", "受け流しを習得した"}));
  // Showing the messages does not remove them from the status.
  EXPECT_EQ(Status().GetLevelUpMessages().size(), 2u);
  RunUntilMotionChanges();
  EXPECT_NE(StateAs<THeroNeutralState>(), nullptr);
  EXPECT_EQ(method.noHitCountdown, 40);
}

TEST_F(ReactionStatesTest, ALevelUpCutShortStillLeavesFortyFramesWithoutHits) {
  auto& method = GiveBattleMethod();
  Give(new THeroLevelUpState(hero.get()));
  Frame();
  // Here the state was given before the frame, so one step has been counted: 120 - 1 = 119.
  EXPECT_EQ(method.noHitCountdown, 119);
  Give(new THeroDamageState(hero.get()));
  // The 40 is set on leaving the state, whether the motions ran out or another state cut in.
  EXPECT_EQ(method.noHitCountdown, 40);
}

TEST_F(ReactionStatesTest, ALevelUpMarkedTwiceIsCelebratedOnceAndALearnlessOneShowsTheLevelOnly) {
  Status().SetLevelUpPending(1);
  // The mark is a flag and not a count, so the second call adds no second celebration.
  Status().SetLevelUpPending(1);
  Frame();
  ASSERT_NE(StateAs<THeroLevelUpState>(), nullptr);
  RunUntilMotionChanges();
  // The first call ends motion 121, the second ends 122 and with it the state.
  RunUntilMotionChanges();
  ASSERT_NE(StateAs<THeroNeutralState>(), nullptr);
  // One more neutral frame would start a second celebration if a mark were left.
  Frame();
  EXPECT_NE(StateAs<THeroNeutralState>(), nullptr);
  EXPECT_EQ(Notices(), Texts{"Lvが7になった"});
}

}  // namespace
}  // namespace hero_test
