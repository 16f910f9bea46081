// The weapon-skill combo with its counter stance, and the magic with its
// loops and volleys.
#include <gtest/gtest.h>

#include "Char/charstate/THeroComboState.h"
#include "Char/charstate/THeroMagicState.h"
#include "Char/charstate/THeroNeutralState.h"
#include "Char/composite/TButtonEvent.h"
#include "Event/TEventManager.h"
#include "HitEffect/TEffectTable.h"
#include "battle_fixture.h"

namespace hero_test {
namespace {

using namespace vornSDK;

// Fills the motion slots from index 0 in the order given and leaves the rest at the record's
// defaults. The index is not checked against the array, so the list must not be longer than
// motions.
TSkillTableRecord Skill(std::initializer_list<uint32_t> motions, uint8_t counter = 0) {
  TSkillTableRecord skill;
  int k = 0;
  for (uint32_t m : motions) skill.motions[k++] = m;
  skill.counter = counter;
  return skill;
}

class ComboMagicTest : public BattleTest {
 protected:
  // The motions played, each once, until the hero is back in neutral.
  std::vector<uint32_t> PlayedUntilNeutral(int limit = 100) {
    // The motion already playing is recorded before the first frame, so a caller that has advanced
    // to 51 gets a list that starts with 51.
    std::vector<uint32_t> motions{Motion()};
    for (int i = 0; i < limit && StateAs<THeroNeutralState>() == nullptr; ++i) {
      Frame();
      // Neutral is tested again after the frame, because that frame may have ended the action and
      // neutral's own motion must stay out of the list. A motion that repeats back to back is
      // recorded once.
      if (StateAs<THeroNeutralState>() == nullptr && Motion() != motions.back()) motions.push_back(Motion());
    }
    // The limit stops a state that never ends. EXPECT lets the function go on, so the caller still
    // gets the motions to compare.
    EXPECT_NE(StateAs<THeroNeutralState>(), nullptr);
    return motions;
  }
};

TEST_F(ComboMagicTest, APlainComboPlaysItsMotionsWatchingTheLast) {
  Give(new THeroComboState(hero.get(), Skill({50, 51})));
  // Watching belongs to the last motion alone: it is off during 50 because 51 still follows.
  EXPECT_FALSE(StateAs<THeroComboState>()->IsWatching());
  RunUntilMotionChanges();
  EXPECT_EQ(Motion(), 51u);
  EXPECT_TRUE(StateAs<THeroComboState>()->IsWatching());
  EXPECT_EQ(PlayedUntilNeutral(), std::vector<uint32_t>{51});

  Give(new THeroComboState(hero.get(), Skill({50, 51, 52, 53})));
  EXPECT_EQ(PlayedUntilNeutral(), (std::vector<uint32_t>{50, 51, 52, 53}));
}

TEST_F(ComboMagicTest, AOneMotionComboDropsWhatWasQueued) {
  Give(new THeroComboState(hero.get(), Skill({50})));
  // The press arrives while the only motion plays, and it must be gone once the hero is back in
  // neutral rather than start something there.
  QueueInput(WeaponButton);
  PlayedUntilNeutral();
  EXPECT_EQ(hero->GetButtonEvent().GetQueueLength(), 0u);
}

TEST_F(ComboMagicTest, MotionSixtyFourWaitsForTheGround) {
  Give(new THeroComboState(hero.get(), Skill({50, 64})));
  hero->GetCollisionQuery()->hitFloor = 0;
  hero->SetMapCollisionFlag(0);
  for (int i = 0; i < 10; ++i) {
    // The flag is cleared before each frame, so all ten updates see the hero in the air whatever
    // the previous frame left in it.
    hero->GetCollisionQuery()->hitFloor = 0;
    Frame();
  }
  EXPECT_EQ(Motion(), 50u) << "held on the last frame in the air";
  hero->GetCollisionQuery()->hitFloor = 1;
  Frame();
  EXPECT_EQ(Motion(), 64u);
}

TEST_F(ComboMagicTest, TheCounterStanceUnhitAndHit) {
  // With the counter set, the four motions form two pairs: 60 and 61 play when nothing hits the
  // hero, 62 and 63 when something does.
  Give(new THeroComboState(hero.get(), Skill({60, 61, 62, 63}, 1)));
  EXPECT_EQ(hero->GetState()->GetCounterCode(), THeroComboState::CounterStance);
  EXPECT_EQ(PlayedUntilNeutral(), (std::vector<uint32_t>{60, 61}));

  Give(new THeroComboState(hero.get(), Skill({60, 61, 62, 63}, 1)));
  Frame();
  // The state is told of the hit directly. It must switch at once: the counter code is read and 62
  // recorded before another frame runs.
  hero->GetState()->OnAttackConnected(0);
  EXPECT_EQ(hero->GetState()->GetCounterCode(), 0u);
  EXPECT_EQ(PlayedUntilNeutral(), (std::vector<uint32_t>{62, 63}));
}

TEST_F(ComboMagicTest, TheWatchedLastMotionTakesAnotherSkillButNotItself) {
  // The skill in the socket and the skill being played are the same record, which is what makes
  // the press below a repeat.
  TSkillTableRecord same = Skill({50, 51});
  same.cost = 1;
  SocketSkill(same);
  Give(new THeroComboState(hero.get(), same));
  RunUntilMotionChanges();  // into 51, watching
  QueueInput(WeaponButton, 35);
  Frame();
  EXPECT_EQ(hero->GetButtonEvent().GetQueueLength(), 0u) << "dropped";
  EXPECT_EQ(Motion(), 51u);

  TSkillTableRecord other = Skill({70});
  other.cost = 1;
  SocketSkill(other, 6102);
  // The combo is still in 51 and still watching after the dropped press, so this second press
  // meets the same conditions with a different skill in the socket.
  QueueInput(WeaponButton, 35);
  Frame();
  EXPECT_EQ(Motion(), 70u);
}

TEST_F(ComboMagicTest, LiftingMotionsJumpAndFallFasterEachFrame) {
  Give(new THeroComboState(hero.get(), Skill({62})));
  hero->GetCollisionQuery()->hitFloor = 1;
  hero->SetMapCollisionFlag(0);
  Frame();
  // The fall per frame grows as well: 0.2 loses 0.007 on the first frame and 0.0072 on the second,
  // leaving 0.1858.
  EXPECT_NEAR(hero->GetVelocity()->y, 0.2f - 0.007f, 1e-6f);
  Frame();
  EXPECT_NEAR(hero->GetVelocity()->y, 0.2f - 0.007f - 0.0072f, 1e-6f);
  EXPECT_EQ(hero->GetState()->GetHitReaction(), 5);
}

// The fixed magicId is also the key under which the volley test files its effect rows, so the two
// must stay equal.
TMagicTableRecord Magic(uint16_t loops, uint16_t shots, uint8_t interval, uint8_t perVolley, uint8_t free) {
  TMagicTableRecord magic;
  magic.magicId = 5001;
  magic.castingKind = 1;  // 92, 39, 40
  magic.loopCount = loops;
  magic.shotCount = shots;
  magic.volleyInterval = interval;
  magic.shotsPerVolley = perVolley;
  magic.freeShots = free;
  magic.cost = 1;
  magic.voiceId = 208;
  return magic;
}

TEST_F(ComboMagicTest, LoopCountZeroPlaysOneLoopThenTheEnd) {
  Give(new THeroMagicState(hero.get(), Magic(0, 0, 1, 1, 0)));
  // The key is set on entering the state, before any frame runs, so the shots can find their
  // effect rows.
  EXPECT_EQ(Method().addedEffectKey, 5001u);
  EXPECT_EQ(hero->GetState()->GetVoiceId(), 208u);
  EXPECT_EQ(PlayedUntilNeutral(), (std::vector<uint32_t>{92, 39, 40}));
}

TEST_F(ComboMagicTest, FreeShotsOnePaymentThenPlainPressesPay) {
  // Nine shots in volleys of three, with three of them free: shots 1 to 3 need no press, and shots
  // 4 to 6 wait for one and cost another point.
  Give(new THeroMagicState(hero.get(), Magic(1, 9, 1, 3, 3)));
  RunUntilMotion(39);
  // The first loop ends: the loop countdown is 0, a volley may fire.
  while (Motion() == 39 && StateAs<THeroMagicState>()->GetShotNumber() == 0) Frame();
  EXPECT_EQ(StateAs<THeroMagicState>()->GetShotNumber(), 3);
  EXPECT_EQ(Ring().GetDurability(), 49u) << "one payment";
  // The rest of this loop and the start of the next: no volley without a
  // press.
  for (int i = 0; i < 4; ++i) Frame();
  // An ASSERT, because the lines below follow the state pointer.
  ASSERT_NE(StateAs<THeroMagicState>(), nullptr);
  EXPECT_EQ(Motion(), 39u);
  EXPECT_EQ(StateAs<THeroMagicState>()->GetShotNumber(), 3) << "the next volley needs a press";
  QueueInput(RingButton);
  // The volley may come some frames after the press, so up to twelve are allowed.
  for (int i = 0; i < 12 && StateAs<THeroMagicState>()->GetShotNumber() == 3; ++i) Frame();
  EXPECT_EQ(StateAs<THeroMagicState>()->GetShotNumber(), 6);
  EXPECT_EQ(Ring().GetDurability(), 48u);
  EXPECT_EQ(hero->GetButtonEvent().GetQueueLength(), 0u);
}

TEST_F(ComboMagicTest, AVolleyFiresAtMostTheShotsLeft) {
  TEffectTable& table = *GetEffectTable();
  // Six rows for four shots: a fifth shot would find a row and show up as 705.
  for (uint8_t n = 1; n <= 6; ++n) {
    TMagicEffectRow row;
    row.magicKey = 5001;
    row.keyNumber = n;
    row.effectId = 700 + n;
    table.AddMagicEffectRow(row);
  }
  // Six free shots cover all four, so no press is needed. The second volley is cut from three to
  // the one shot left.
  Give(new THeroMagicState(hero.get(), Magic(1, 4, 1, 3, 6)));
  // Empties the list of whatever entering the state played, so that only the shots are compared.
  TakePlayed();
  PlayedUntilNeutral();
  EXPECT_EQ(StateAs<THeroNeutralState>() != nullptr, true);
  const std::vector<uint32_t> played = TakePlayed();
  EXPECT_EQ(played, (std::vector<uint32_t>{701, 702, 703, 704})) << "3, then 1";
}

TEST_F(ComboMagicTest, AQueuedInputInTheEndMotionStartsAnotherMagicNotTheSame) {
  TMagicTableRecord same = Magic(0, 0, 1, 1, 0);
  SocketMagic(same);
  Give(new THeroMagicState(hero.get(), same));
  RunUntilMotion(40);
  QueueInput(RingButton, 35);
  Frame();
  EXPECT_EQ(hero->GetButtonEvent().GetQueueLength(), 0u) << "the same magic is dropped";
  EXPECT_NE(StateAs<THeroMagicState>(), nullptr);
  // A restart would show the opening motion 92 here.
  EXPECT_EQ(Motion(), 40u);
}

}  // namespace
}  // namespace hero_test
