// A monster on the hero's side idling, following, reacting and leaving: runs
// in bursts to a far master, wanders near him with turns of 30 to 59
// degrees, searches with its ranges x 1.3; flinches by strength, rewinds a
// stagger, launches and bounces; lies untouchable; dies with its notice (a
// protected companion takes the hero with it), fades at the end of a spent
// lifetime, and a won-over one turns back into a field enemy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Char/charstate/THeroDeathState.h"
#include "Common/vornRandom.h"
#include "Enemy/AllyStates.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Interface/TInterfaceManager.h"
#include "Status/TStatusManager.h"
#include "monster_kit.h"

namespace monster_states_test {
namespace {

using vornSDK::Common::CRandomScript;

// Each test stands up a fresh ally, sets its surroundings, status or pose, hands it a state and
// steps frames, then reads the motions, counters, effects and the state that followed. The order
// matters: what a state reads on entry is set before it is given, and what it overwrites on entry
// is set after. Where a choice is random, a script queues the draws, so the outcome is fixed.
class AllyStateTest : public MonsterKit {
 protected:
  void SetUp() override {
    MonsterKit::SetUp();
    if (HasFatalFailure()) return;
    // Motion 13 needs this length so that the stagger test can start it as late as frame 25.
    lengths[13] = 30;
  }
  // The ally facing +z; without a master it idles where it stands.
  void Stand(bool withMaster = true) {
    Ally();
    enemy->GetControl().SetDirection({0, 0, 1});
    if (!withMaster) ally->MasterId = 0xFFFFFFu;
  }
  void SetMotion(uint32_t motion, uint32_t frame) {
    enemy->GetMainMesh()->motion = motion;
    enemy->GetMainMesh()->SetFrame(frame);
  }
  // Measured from +z, positive towards +x. The reference cast throws when the current state is not
  // an idle one, so call it only while the ally idles or follows.
  float HeadingDegrees() const {
    const D3DXVECTOR3& heading = dynamic_cast<TAllyIdleState&>(*enemy->GetState()).GetHeading();
    return std::atan2(heading.x, heading.z) * 57.29578f;
  }
};

TEST_F(AllyStateTest, AFollowerRunsInBurstsToAFarMasterAndEndsTheRunNearHim) {
  Stand();
  PlaceHero({0, 0, 10});
  CRandomScript script;
  script.Queue({0, 1});  // a run of 2 + 1 loops
  Give(new TAllyFollowState(enemy));
  Run(1);
  EXPECT_EQ(Motion(), 1u);
  EXPECT_EQ(StateAs<TAllyFollowState>()->GetCounter(), 3);
  Run(9);
  EXPECT_EQ(Motion(), 2u) << "the run goes on in its loop";
  // Moved near in mid-run, the master cuts the count from 3 to 1 and not to 0, so the loop being
  // played is still finished.
  PlaceHero({0, 0, 3});
  Run(1);
  EXPECT_EQ(StateAs<TAllyFollowState>()->GetCounter(), 1) << "the run ends with the loop it is in";

  PlaceHero({0, 0, 10});
  script.Queue(1);  // a single walking loop, straight on
  Give(new TAllyFollowState(enemy));
  Run(1);
  EXPECT_EQ(Motion(), 3u);
  EXPECT_EQ(StateAs<TAllyFollowState>()->GetCounter(), 1);
}

TEST_F(AllyStateTest, IdleTurnsAreThirtyToFiftyNineDegreesEitherWay) {
  struct Case {
    uint32_t side;
    uint32_t size;
    float degrees;
  };
  // The draws are taken round their range: size 29 gives 30 + 29 = 59 degrees, and size 59 gives
  // 59 again, as 30 + 59 % 30 does. Side 2 turns the same way as side 0.
  for (const Case& c : {Case{0, 0, 30.0f}, Case{1, 29, -59.0f}, Case{2, 59, 59.0f}}) {
    Stand(false);
    CRandomScript script;
    script.Queue({0, c.side, c.size});
    Give(new TAllyNeutralState(enemy));
    enemy->Update();
    EXPECT_EQ(Motion(), 3u);
    // Amount and sign are checked apart, so a failure tells whether the size draw or the side draw
    // went wrong.
    EXPECT_NEAR(std::fabs(HeadingDegrees()), std::fabs(c.degrees), 0.01f) << c.size;
    EXPECT_EQ(HeadingDegrees() > 0.0f, c.degrees > 0.0f) << c.side;
  }
}

TEST_F(AllyStateTest, TheSearchReachesTheKindsRangesTimesOnePointThree) {
  kind->DetectionType = 0;
  // 4.0 x 1.3 = 5.2, so the foes at 5.1 and 5.3 stand just inside and just outside. With hearing
  // at 0, sight alone can find them.
  kind->SightRange = 4.0f;
  kind->HearingRange = 0.0f;
  for (const auto& [distance, found] : {std::pair{5.1f, true}, std::pair{5.3f, false}}) {
    Stand(false);
    const uint32_t foe = Foe({0, 0, distance})->GetId();
    Give(new TAllyNeutralState(enemy));
    Run(1);
    EXPECT_EQ(ally->TargetFound != 0, found) << distance;
    if (found) {
      EXPECT_EQ(ally->TargetId, foe);
    }
  }
}

TEST_F(AllyStateTest, FlinchesByStrengthRewoundStaggersAndLaunches) {
  // 1.9 and 2.0 pin the first limit: a strength of exactly 2.0 already gets the stronger flinch.
  for (const auto& [strength, motion] : {std::pair{1.9f, 7u}, std::pair{2.0f, 8u}, std::pair{3.0f, 9u}}) {
    Stand();
    Give(new TAllyDamageState(enemy, 1, strength, 0));
    EXPECT_EQ(Motion(), motion) << strength;
  }
  // A stagger under way goes back ten frames but not below the first: 25 becomes 15, and 4 becomes
  // 0.
  for (const auto& [frame, rewound] : {std::pair{4u, 0u}, std::pair{25u, 15u}}) {
    Stand();
    SetMotion(13, frame);
    Give(new TAllyDamageState(enemy, 10, 1.0f, 0));
    EXPECT_EQ(Frame(), rewound);
    EXPECT_EQ(StateAs<TAllyDamageState>()->GetReaction(), 4);
  }
  Stand();
  Give(new TAllyDamageState(enemy, 5, 0.0f, 100));
  EXPECT_NEAR(enemy->GetVelocity()->y, 0.7f, 1e-5f);
  EXPECT_EQ(enemy->GetBodyRank(), TCharacter::RankFieldMonster);
}

TEST_F(AllyStateTest, AHardLandingBouncesAndASoftOneLies) {
  for (const auto& [speed, bounce] : {std::pair{-0.2f, true}, std::pair{-0.1f, false}}) {
    Stand();
    Give(new TAllyDamageState(enemy, 5, 1.0f, 0));
    // Set after the state is given, because the launch writes its own upward speed on entry. The
    // ally then lands in the next update with the speed of the case.
    SetMotion(17, 0);
    enemy->GetVelocity()->y = speed;
    enemy->Update();
    if (bounce) {
      ASSERT_NE(StateAs<TAllyDamageState>(), nullptr);
      // The bounce is a damage state again, told from the first by its power of 9 instead of 5.
      EXPECT_EQ(StateAs<TAllyDamageState>()->GetPower(), 9);
      EXPECT_FLOAT_EQ(StateAs<TAllyDamageState>()->GetStrength(), 0.8f);
    } else {
      EXPECT_EQ(Motion(), 19u) << "b = 4: it lies";
    }
  }
}

TEST_F(AllyStateTest, ADownedAllyLiesUntouchableAndRises) {
  Stand();
  Give(new TAllyDownState(enemy, 20, 30));
  EXPECT_TRUE(enemy->GetBattleMethod().IsNoHit());
  EXPECT_EQ(enemy->GetBattleMethod().noHitCountdown, 90);
  EXPECT_EQ(enemy->GetBattleMethod().noHitEffectFlag, 1);
  RunUntil<TAllyFollowState>(400);
  const Sequence seen = Seen();
  ASSERT_GE(seen.size(), 2u);
  // The 30 given to the state shows as 31 plays of the lying motion, before the rise plays once.
  EXPECT_EQ(seen[0], (std::pair<uint32_t, uint32_t>{20, 31}));
  EXPECT_EQ(seen[1], (std::pair<uint32_t, uint32_t>{21, 1}));
}

TEST_F(AllyStateTest, AFaintPlaysItsChainAndAFreezeHoldsThePoseWithTheKeysOff) {
  Stand();
  ally->TargetFound = 1;
  Give(new TAllyAilment1State(enemy));
  // Read before any frame runs: the target is dropped on entry, not at the end of the faint.
  EXPECT_EQ(ally->TargetFound, 0);
  RunUntil<TAllyFollowState>(200);
  const Sequence seen = Seen();
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], (std::pair<uint32_t, uint32_t>{22, 1}));
  EXPECT_EQ(seen[1], (std::pair<uint32_t, uint32_t>{23, 5}));
  EXPECT_EQ(seen[2].first, 24u);

  Stand();
  // A pose away from frame 0 and a running timer make it visible that the freeze keeps the one and
  // clears the other.
  SetMotion(9, 3);
  enemy->GetBattleMethod().kind2Timer = 50;
  GetEventManager()->ClearPlayedEffects();
  Give(new TAllyAilment3State(enemy));
  EXPECT_EQ(enemy->GetKeyFlag(), 0);
  EXPECT_EQ(enemy->GetBattleMethod().kind2Timer, 0);
  Run(60);
  EXPECT_EQ(Motion(), 9u);
  EXPECT_EQ(Frame(), 3u) << "the pose is kept";
  EXPECT_EQ(RunUntil<TAllyFollowState>(200), 60) << "120 frames in all";
  EXPECT_EQ(enemy->GetKeyFlag(), 1);
  EXPECT_EQ(EffectsPlayed(), (std::vector<uint32_t>{295, 296}));
}

TEST_F(AllyStateTest, AProtectedCompanionsDeathTakesTheHeroWithIt) {
  kind->Name = "ゴブリン";
  // The unprotected case goes first, because the protected one leaves the hero in his death state,
  // which would spoil the other's check.
  for (const bool isProtected : {false, true}) {
    Stand();
    ally->Hired = 1;
    ally->Protected = isProtected ? 1 : 0;
    GetStatusManager()->GetHeroStatus()->SetMaxHp(100);
    GetStatusManager()->GetHeroStatus()->SetHp(100);
    GetInterfaceManager()->GetNoticeBanner().Reset();
    Give(new TAllyDeathState(enemy, 1));
    EXPECT_EQ(Notices(), std::vector<std::string>{"ゴブリンが倒れた"});
    EXPECT_EQ(GetStatusManager()->GetHeroStatus()->GetHp() == 0, isProtected);
    EXPECT_EQ(dynamic_cast<THeroDeathState*>(hero->GetState().get()) != nullptr, isProtected);
  }
}

TEST_F(AllyStateTest, ASpentLifetimeFadesFromTheLastFrameOrTurnsAWonOverMonsterBack) {
  Stand();
  ally->HasLifetime = 1;
  // The last unit of lifetime is used up in the first frame, so a single step must bring the
  // death.
  ally->Lifetime = 1;
  Give(new TAllyNeutralState(enemy));
  Run(1);
  ASSERT_NE(StateAs<TAllyDeathState>(), nullptr) << "in the very frame";
  EXPECT_EQ(StateAs<TAllyDeathState>()->GetReaction(), 15);
  EXPECT_EQ(Motion(), 0u);
  GetEventManager()->ClearPlayedEffects();
  int vanishedAt = -1;
  int frames = 0;
  // Step returns true in the frame that removes the ally, so that frame is not in the count and is
  // added below.
  while (frames < 100 && !Step()) {
    ++frames;
    const std::vector<uint32_t> played = EffectsPlayed();
    // Effects pile up in the played list, so only the first sighting may set the frame.
    if (vanishedAt < 0 && std::find(played.begin(), played.end(), 263u) != played.end()) vanishedAt = frames;
  }
  // The frame of the death, the frames up to the removal and the removal's.
  EXPECT_EQ(1 + frames + 1, 8 + 30) << "motion 0 reaches its last frame in its 9th, which counts first";
  // Here frames is 36 and the effect comes in loop frame 33, the 34th of the death. The count
  // reads 30 in the 9th frame, so 30 - 25 = 5 in the 34th and 1 in the 38th, which removes the
  // ally.
  EXPECT_EQ(frames + 1 - vanishedAt, 4) << "the vanishing effect while the count reads 5";

  Stand();
  smart_ptr<TEnemyStatus> former(new TEnemyStatus);
  former->MonsterId = 7;
  former->MonsterData = kind;
  former->Level = 1;
  former->MaxHp = 100;
  // The kept enemy status makes the difference: with the same spent lifetime, the ally above died,
  // while this one reverts.
  ally->FormerEnemyStatus = former;
  ally->Hp = 37;
  ally->HasLifetime = 1;
  ally->Lifetime = 1;
  // Counted before the state is given, so that the enemy put back on the field shows as one more.
  const size_t enemies = GetFieldManager()->GetEnemies()->size();
  Give(new TAllyFollowState(enemy));
  Run(1);
  ASSERT_NE(StateAs<TAllyRevertState>(), nullptr);
  EXPECT_TRUE(Step()) << "the ally leaves";
  EXPECT_EQ(GetFieldManager()->GetEnemies()->size(), enemies + 1);
  // The old status object is used again and takes over the ally's 37 hit points, not its own
  // maximum of 100.
  EXPECT_EQ(former->Hp, 37);
}

}  // namespace
}  // namespace monster_states_test
