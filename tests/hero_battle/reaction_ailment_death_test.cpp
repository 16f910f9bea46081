// The knock-back and down states, the freeze and the stun, and the death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Char/TCharacter.h"
#include "Char/charstate/THeroAilmentStates.h"
#include "Char/charstate/THeroDeathState.h"
#include "Char/charstate/THeroKnockbackState.h"
#include "Char/charstate/THeroNeutralState.h"
#include "Char/charstate/THeroWeaponSkillStates.h"
#include "Char/composite/TButtonEvent.h"
#include "Event/TEventManager.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "battle_fixture.h"

namespace hero_test {
namespace {

using namespace vornSDK;

using ReactionTest = BattleTest;

// The rows pair a weight and a strength with the motion the state must start in. Weight 1 gets
// motion 5, 6 or 7 at strengths 1.5, 2.5 and 3.0, and weight 2 gets 8 at 1.0 but 9 at 2.9.
TEST_F(ReactionTest, KnockbackMotionsByWeightAndStrength) {
  const struct {
    uint8_t weight;
    float strength;
    uint32_t motion;
    // Differs from the given weight only in the last two rows: 0 and 11 are both stored as 1, and
    // 0 at strength 2.5 also starts weight 1's motion 6.
    uint8_t weightAfter;
  } cases[] = {{1, 1.5f, 5, 1}, {1, 2.5f, 6, 1}, {1, 3.0f, 7, 1}, {2, 1.0f, 8, 2}, {2, 2.9f, 9, 2},
               {3, 1.0f, 14, 3}, {4, 1.0f, 11, 4}, {5, 1.0f, 14, 5}, {7, 1.0f, 15, 7},
               {0, 2.5f, 6, 1},  {11, 1.0f, 5, 1}};
  for (const auto& c : cases) {
    // Going back to neutral first keeps one row's knock-back from being the state that the next
    // row is entered from.
    Give(new THeroNeutralState(hero.get()));
    Give(new THeroKnockbackState(hero.get(), c.weight, c.strength, 0));
    EXPECT_EQ(Motion(), c.motion) << int(c.weight) << " " << c.strength;
    EXPECT_EQ(StateAs<THeroKnockbackState>()->GetWeight(), c.weightAfter) << int(c.weight);
  }
  // Weights 0 and above 10 end like weight 1: back to neutral.
  Give(new THeroKnockbackState(hero.get(), 0, 1.0f, 0));
  RunUntilMotionChanges();
  EXPECT_NE(StateAs<THeroNeutralState>(), nullptr);
}

// The states are followed from outside, one frame at a time, until neutral returns, and the list
// of motions seen is compared with the row's.
TEST_F(ReactionTest, HeavyWeightsSlideFallAndGoDownThroughTheirMotions) {
  const struct {
    uint8_t weight;
    bool launched;
    std::vector<uint32_t> motions;
    // Only weight 3 slides, by 0.03; the other rows must not move sideways in their first frame.
    float slide;  // the first frame's displacement
  } cases[] = {{3, false, {14, 15, 17, 18, 19}, 0.03f},
               {4, false, {11, 12, 13}, 0.0f},
               {6, true, {14, 15, 16, 15, 17, 18, 19}, 0.0f},
               {7, false, {15, 16, 15, 17, 18, 19}, 0.0f}};  // the bounce continues as weight 5
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.weight));
    Give(new THeroNeutralState(hero.get()));
    // The floor answer is set before the knock-back is given, so the new state meets it from its
    // start.
    hero->GetCollisionQuery()->hitFloor = c.launched ? 0 : 1;
    hero->GetCollisionQuery()->hitCeiling = 0;
    *hero->GetVelocity() = D3DXVECTOR3(0, 0, 0);
    Give(new THeroKnockbackState(hero.get(), c.weight, 0.0f, 20));
    // Drops the effects played so far, so the 258 looked for at the end must come from this row's
    // own frames.
    TakePlayed();
    std::vector<uint32_t> motions{Motion()};
    // The limit of 400 frames stops a state that never ends; the neutral check after the loop then
    // reports it.
    for (int i = 0; i < 400 && StateAs<THeroNeutralState>() == nullptr; ++i) {
      // The ground comes a few frames into every fall.
      if (hero->GetVelocity()->y < -0.03f) hero->GetCollisionQuery()->hitFloor = 1;
      Frame();
      if (i == 0) {
        const D3DXVECTOR3 moved = *hero->GetDisplacement();
        // Only x and z count here, so a rise or fall in the same frame does not disturb the slide.
        EXPECT_NEAR(std::sqrt(moved.x * moved.x + moved.z * moved.z), c.slide, 1e-5f);
      }
      // Comparing with the last entry folds a repeated motion into one but keeps a later return to
      // it, as with 15 in weight 6's 15, 16, 15. Neutral's own motion is left out.
      if (StateAs<THeroNeutralState>() == nullptr && Motion() != motions.back()) motions.push_back(Motion());
    }
    EXPECT_EQ(motions, c.motions);
    EXPECT_NE(StateAs<THeroNeutralState>(), nullptr);
    const std::vector<uint32_t> played = TakePlayed();
    EXPECT_NE(std::find(played.begin(), played.end(), 258u), played.end()) << "the landing's effect";
  }
}

// At a speed of 0.5 the bounce's 0.07 would slow the rise, so speed and motion stay as they are.
// From a speed of 0 the same hit gives both the launch and motion 16.
TEST_F(ReactionTest, TheBounceDoesNotLaunchAHeroRisingFaster) {
  hero->GetVelocity()->y = 0.5f;
  Give(new THeroKnockbackState(hero.get(), 8, 1.0f, 10));  // 10 x 0.007 = 0.07
  // The weight turns into 5 even though the launch itself is skipped.
  EXPECT_EQ(StateAs<THeroKnockbackState>()->GetWeight(), 5);
  EXPECT_EQ(Motion(), 0u) << "no motion change";
  EXPECT_FLOAT_EQ(hero->GetVelocity()->y, 0.5f);
  hero->GetVelocity()->y = 0.0f;
  Give(new THeroKnockbackState(hero.get(), 8, 1.0f, 10));
  EXPECT_EQ(Motion(), 16u);
  EXPECT_FLOAT_EQ(hero->GetVelocity()->y, 0.07f);
}

TEST_F(ReactionTest, ALaunchAgainstTheCeiling) {
  Give(new THeroKnockbackState(hero.get(), 5, 1.0f, 20));
  hero->GetCollisionQuery()->hitFloor = 0;
  hero->GetCollisionQuery()->hitCeiling = 1;
  // Forgets the sounds and effects of the entry, so that sound 304 and the missing effect belong
  // to the ceiling frame alone.
  Hush();
  TakePlayed();
  Frame();
  EXPECT_EQ(Motion(), 15u);
  EXPECT_TRUE(Sounded(304));
  EXPECT_TRUE(TakePlayed().empty()) << "no effect 258";
  // The ceiling is taken away so that the next two frames do nothing but fall.
  hero->GetCollisionQuery()->hitCeiling = 0;
  const float before = hero->GetVelocity()->y;
  Frame();
  Frame();
  // 0.007 + 0.0002 x airborne frames, counted from the ceiling.
  EXPECT_NEAR(before, -0.007f, 1e-6f);
  // Traced: -0.007 - 0.0072 - 0.0074 = -0.0216, each frame pulling 0.0002 harder than the one
  // before.
  EXPECT_NEAR(hero->GetVelocity()->y, before - 0.0072f - 0.0074f, 1e-5f);
  hero->GetCollisionQuery()->hitFloor = 1;
  Frame();
  EXPECT_NE(StateAs<THeroDownState>(), nullptr);
  EXPECT_EQ(Motion(), 17u);
  // Comparing the whole list also proves that the landing plays 258 once and nothing else.
  EXPECT_EQ(TakePlayed(), std::vector<uint32_t>{258});
}

TEST_F(ReactionTest, DownFromSeventeenThenNeutralOutOfReach) {
  Give(new THeroDownState(hero.get(), 17));
  EXPECT_EQ(Method().noHitCountdown, 90u);
  EXPECT_TRUE(Method().IsNoHit());
  std::vector<uint32_t> motions{Motion()};
  int eighteens = 0;
  // The frame number seen last time, which tells a new start of motion 18 from a frame 0 that
  // merely lasts.
  uint32_t lastFrame = 0;
  for (int i = 0; i < 200 && StateAs<THeroNeutralState>() == nullptr; ++i) {
    Frame();
    // Leaves before recording, or neutral's motion would end up in the list.
    if (StateAs<THeroNeutralState>() != nullptr) break;
    // Each play of 18 starts at frame 0, after another frame.
    if (Motion() == 18 && FrameNumber() == 0 && lastFrame != 0) ++eighteens;
    if (Motion() != motions.back()) motions.push_back(Motion());
    lastFrame = FrameNumber();
  }
  EXPECT_EQ(motions, (std::vector<uint32_t>{17, 18, 19}));
  // The count includes the first play, the one that follows 17.
  EXPECT_EQ(eighteens, 11);
  EXPECT_NE(StateAs<THeroNeutralState>(), nullptr);
}

TEST_F(ReactionTest, ALightFlinchOfClassTwoHundredCountersAQueuedDualInput) {
  UseClass(0x200);
  Give(new THeroKnockbackState(hero.get(), 1, 1.0f, 0));
  QueueInput(WeaponButton | RingButton);
  // Makes sure the queued input reads as a dual attack, so a failure below points to the state and
  // not to the input.
  ASSERT_NE(hero->GetButtonEvent().FindDualAttack(), 0);
  Frame();
  ASSERT_NE(StateAs<THeroSkillStateDRD>(), nullptr);
  EXPECT_EQ(Motion(), 116u);
  EXPECT_EQ(Method().noHitCountdown, 15u);

  // The same hit and input with another class: only the class decides whether the counter starts.
  UseClass(0x1);
  Give(new THeroKnockbackState(hero.get(), 1, 1.0f, 0));
  QueueInput(WeaponButton | RingButton);
  Frame();
  EXPECT_NE(StateAs<THeroKnockbackState>(), nullptr) << "another class waits";
}

TEST_F(ReactionTest, AFreezeLastsOneHundredFiftyFramesLessForStruggles) {
  Give(new THeroFreezeState(hero.get()));
  // The key flag and the body rank change on entry, and both must be back once the freeze is over.
  EXPECT_EQ(hero->GetKeyFlag(), 0);
  EXPECT_EQ(hero->GetBodyRank(), TCharacter::RankFieldMonster);
  int frames = 0;
  while (StateAs<THeroFreezeState>() != nullptr && frames < 200) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 150);
  EXPECT_EQ(hero->GetKeyFlag(), 1);
  EXPECT_EQ(hero->GetBodyRank(), TCharacter::RankCharacter);

  Give(new THeroFreezeState(hero.get()));
  // One frame with two new presses takes 1 for the frame and 6 for the struggle, which leaves 143.
  Frame(WeaponButton | RingButton);
  EXPECT_EQ(StateAs<THeroFreezeState>()->GetRemainingFrames(), 150 - 1 - 6);
  // Struggling presses are not queued, so none is left over to act on later.
  EXPECT_EQ(hero->GetButtonEvent().GetQueueLength(), 0u);
}

TEST_F(ReactionTest, StunStrugglesCutLoopsButNeverTheLast) {
  Give(new THeroStunState(hero.get()));
  EXPECT_EQ(Motion(), 20u);
  RunUntilMotion(21);
  // 2 + 2 + 4 points over three frames: presses and directions let go.
  const uint32_t words[] = {WeaponButton | RingButton | Up | Left, Down | Right, WeaponButton | RingButton};
  // Two presses give 2, letting go of up and left gives 2, and two presses with down and right let
  // go give 4: 8 points, after which 4 loops are left.
  for (uint32_t word : words) Frame(word);
  EXPECT_EQ(StateAs<THeroStunState>()->GetLoops(), 4);
  EXPECT_EQ(Motion(), 21u);
  // Struggling on, the loops run down to the last one, which plays out.
  int least = 5;
  for (int i = 0; i < 60 && Motion() == 21; ++i) {
    // Each round now scores 6, not 8: the first word finds both buttons still held from the third,
    // so it counts no new press.
    Frame(words[i % 3]);
    // The motion is checked again because this very frame may have moved on to 22.
    if (Motion() == 21) least = std::min<int>(least, StateAs<THeroStunState>()->GetLoops());
  }
  EXPECT_EQ(least, 1);
  EXPECT_EQ(Motion(), 22u);
  EXPECT_EQ(hero->GetButtonEvent().GetQueueLength(), 0u) << "nothing was queued";
  RunUntilMotionChanges();
  EXPECT_NE(StateAs<THeroNeutralState>(), nullptr);
}

TEST_F(ReactionTest, DeathFallsAndWaitsForAPressAfterThreeHundredFrames) {
  const struct {
    uint8_t kind;
    bool grounded;
    std::vector<uint32_t> motions;
  } cases[] = {{0, true, {14, 15, 17}}, {1, true, {14, 15, 17}}, {2, true, {11}}, {7, true, {0}}};
  for (const auto& c : cases) {
    // Each death sets the flag, so without this reset the later rows would pass on the first one's
    // value.
    GameOverFlag = 0;
    Give(new THeroNeutralState(hero.get()));
    hero->GetCollisionQuery()->hitFloor = c.grounded ? 1 : 0;
    Give(new THeroDeathState(hero.get(), c.kind));
    EXPECT_EQ(GameOverFlag, 1) << int(c.kind);
    EXPECT_EQ(hero->GetBodyRank(), TCharacter::RankNone);
    std::vector<uint32_t> motions{Motion()};
    // Thirty frames are enough for the listed motions and also show that no other follows within
    // them.
    for (int i = 0; i < 30; ++i) {
      Frame();
      if (Motion() != motions.back()) motions.push_back(Motion());
    }
    EXPECT_EQ(motions, c.motions) << int(c.kind);
  }
}

TEST_F(ReactionTest, DeathInTheAirFallsAtTheFallBase) {
  hero->GetCollisionQuery()->hitFloor = 0;
  hero->GetVelocity()->y = 0.0f;
  Give(new THeroDeathState(hero.get(), 7));
  EXPECT_EQ(StateAs<THeroDeathState>()->GetPhase(), 5);
  Frame();
  // The first frame from rest gives the bare 0.007, the same start as the fall from a ceiling.
  EXPECT_NEAR(hero->GetVelocity()->y, -0.007f, 1e-6f);
  TakePlayed();
  hero->GetCollisionQuery()->hitFloor = 1;
  Frame();
  EXPECT_EQ(Motion(), 17u);
  EXPECT_EQ(TakePlayed(), std::vector<uint32_t>{258});
}

TEST_F(ReactionTest, TheTitleComesOnlyAfterTheWait) {
  Give(new THeroDeathState(hero.get(), 2));
  RunUntilMotionChanges();  // nothing follows 11: the wait counts at its end
  for (int i = 0; i < 10; ++i) Frame();
  const uint32_t counted = StateAs<THeroDeathState>()->GetWaitCounter();
  ASSERT_GT(counted, 0u);
  Frame(WeaponButton);
  // Letting go makes the later press a new one.
  Frame(0);
  EXPECT_TRUE(GetEventManager()->GetStartedEvents().empty()) << "a press before the 300th frame";
  while (StateAs<THeroDeathState>()->GetWaitCounter() < 299) Frame();
  Hush();
  // The counter stands at 299, so this press falls in the 300th frame and is already accepted.
  Frame(RingButton);
  ASSERT_EQ(GetEventManager()->GetStartedEvents().size(), 1u);
  EXPECT_EQ(GetEventManager()->GetStartedEvents()[0].first, "TitleChange");
  EXPECT_TRUE(Sounded(1));
  Frame(RingButton);
  EXPECT_EQ(GetEventManager()->GetStartedEvents().size(), 1u) << "holding does not repeat it";
  // A release is needed before the next press counts; that press then starts a second event.
  Frame(0);
  Frame(WeaponButton);
  EXPECT_EQ(GetEventManager()->GetStartedEvents().size(), 2u);
}

}  // namespace
}  // namespace hero_test
