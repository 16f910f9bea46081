// The class skill states: what each class's skill writes and plays, the
// take-over of the chain, the healing and the summoning.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Char/charstate/THeroComboState.h"
#include "Char/charstate/THeroLastingSkillStates.h"
#include "Char/charstate/THeroNeutralState.h"
#include "Char/charstate/THeroSupportSkillStates.h"
#include "Char/charstate/THeroWeaponSkillStates.h"
#include "Char/composite/TButtonEvent.h"
#include "Field/TFieldManager.h"
#include "HitEffect/THitEffect.h"
#include "Status/TAllyStatus.h"
#include "Status/TStatusManager.h"
#include "sample_world/character_model_files.h"
#include "formats/exm_writer.h"
#include "formats/msh_writer.h"
#include "support/monster_kinds.h"
#include "support/mounted_archive.h"
#include "HitEffect/TAfterImage.h"
#include "Input/TButtonTracker.h"
#include "battle_fixture.h"

namespace hero_test {
namespace {

using namespace vornSDK;

// Grade 2 stretches the duration of 100 to the countdown of 120 in the table below; grade 0 leaves
// it at 100.
constexpr uint8_t Grade = 2;

class ClassSkillTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    TClassRecord& record = Status().GetCurrentClass();
    record.skillDuration = 100;
    record.skillFactor = 1.5f;
    record.skillGrowth = 10.0f;
    record.chargeSpeed = 3;
    // Different values show which parameter a bonus came from. With the factor 1.5, 10 gives 15
    // for class 0x2 and 20 gives 30 for class 0x4. With r1 = 30, class 0x8 gets 30 x 10 = 300 and
    // -30 x 30 = -900, and class 0x100 gets 30 x 20 = 600 and -30 x 40 = -1200.
    Weapon().params[0] = 10;
    Weapon().params[2] = 20;
    Weapon().params[4] = 30;
    Weapon().params[5] = 40;
    Weapon().weaponValues[0] = 2.0f;
    Weapon().weaponValues[1] = 1.0f;
    Ring().params[6] = 50;  // fire: element 1
    // Monster kind 1 of a small model, to be summoned.
    ASSERT_TRUE(vorn_test::MountArchive(
        meshDir, {{"dark0012.msh", vorn_tools::WriteMsh(vorn_tools::MakeQuadMsh("dark0012", "orb", ""))},
                  {TAfterImage::MeshName, vorn_tools::WriteMsh(vorn_tools::MakeStripMsh("ef_swd", "strip", "", 22))},
                  {"shadow00_00.msh", vorn_tools::WriteMsh(vorn_tools::MakePartMesh("shadow00_00", "", 1))},
                  {"mon01.tob", vorn_tools::WriteMsh(vorn_tools::MakePartMesh("mon01", "", 1))},
                  {"mon01.exm", vorn_tools::WriteExm(vorn_tools::MakeClothFile(8, 1))}}));
    vorn_test::FileMonsterKind(1);
    smart_ptr<TMonsterModel> model(new TMonsterModel);
    // The mesh is named by file, so the archive that holds it has to be mounted before this.
    model->mesh = DX8::CMesh8("mon01.tob", "", false);
    model->extensionFrameFile = "mon01.exm";
    model->radius = 0.5f;
    GetStatusManager()->FileMonsterModel(1, model);
  }
  void TearDown() override {
    // The map with its summoned allies is left first, while the hit manager, the meshes and the
    // archive are still in place.
    GetFieldManager()->LeaveMap();
    BattleTest::TearDown();
  }
  // Builds the class's skill state through the hero status.
  void Start(uint32_t classBit, uint8_t grade = Grade) {
    // A class that builds no state leaves this one standing, which is how the test of the counter
    // classes recognises it.
    Give(new THeroNeutralState(hero.get()));
    UseClass(classBit);
    // The bonuses and the countdown of the previous skill would otherwise still be there when a
    // test starts several classes in turn.
    for (int16_t& bonus : Status().GetCurrentClass().classSkillBonus) bonus = 0;
    Status().SetClassSkillCountdown(0);
    // Forgets what was played so far, so that a later TakePlayed answers for this skill alone.
    TakePlayed();
    // Draw 0 picks element 1 for a skill that chooses one, as only the fire parameter of the ring
    // is raised.
    random.Queue(0);
    Status().CreateClassSkillState(hero.get(), grade);
  }
  // Only asks whether each wanted number is among the played ones: order and extra effects are
  // ignored, and an empty list passes whatever was played.
  bool Played(const std::vector<uint32_t>& played, std::initializer_list<uint32_t> wanted) {
    for (uint32_t n : wanted) {
      if (std::find(played.begin(), played.end(), n) == played.end()) return false;
    }
    return true;
  }
};

TEST_F(ClassSkillTest, EachClassWritesAndPlaysItsSkill) {
  const struct {
    uint32_t classBit;
    uint32_t first, second;
    // The value as it is written; 0 is for skills that do not last.
    uint16_t countdown;
    int bonusIndex;  // -1 none
    int16_t bonus;
    int secondIndex;
    int16_t secondBonus;
    std::initializer_list<uint32_t> effects;
  } cases[] = {
      {0x1, 119, 120, 120, -1, 0, -1, 0, {594, 475, 497, 498, 499, 500}},
      {0x2000, 119, 120, 120, -1, 0, -1, 0, {475, 497, 498, 499, 500}},
      {0x2, 119, 120, 120, 0, 15, -1, 0, {594, 552}},
      {0x4, 119, 120, 120, 2, 30, -1, 0, {554}},
      // r1 = g x G + G = 30: Int from Str, Men less by Vit; the duration alone.
      {0x8, 119, 120, 100, 2, 300, 5, -900, {560}},
      {0x20, 119, 120, 120, -1, 0, -1, 0, {573}},
      {0x100, 119, 120, 100, 2, 600, 5, -1200, {558}},
      {0x8000, 119, 120, 120, 2, 30, -1, 0, {562}},
      {0x10000, 119, 120, 120, -1, 0, -1, 0, {532, 534, 535, 536, 537}},
      {0x20000, 119, 120, 120, -1, 0, -1, 0, {564}},
      {0x40000, 119, 120, 120, 17, 1, -1, 0, {519, 520, 521, 522, 523}},
      {0x10, 110, 111, 0, -1, 0, -1, 0, {594, 546, 547, 548, 549, 550}},
      {0x80, 112, 113, 0, -1, 0, -1, 0, {594}},
      {0x1000, 114, 115, 0, -1, 0, -1, 0, {}},
      {0x80000, 114, 115, 0, -1, 0, -1, 0, {}},
      {0x4000, 72, 32, 0, -1, 0, -1, 0, {539, 541, 542, 543, 544}},
      {0x400, 83, 84, 0, -1, 0, -1, 0, {594, 591}},
      {0x800, 119, 120, 0, -1, 0, -1, 0, {}},
  };
  for (const auto& c : cases) {
    Start(c.classBit);
    // Has to be an ASSERT, because the state is dereferenced below. A failure also skips the
    // classes that follow.
    ASSERT_NE(StateAs<THeroSkillState>(), nullptr) << std::hex << c.classBit;
    EXPECT_EQ(Motion(), c.first) << std::hex << c.classBit;
    EXPECT_FALSE(StateAs<THeroSkillState>()->IsChainOpen());
    // The skill takes effect by the change to the second motion: the chain opens, and the
    // countdown, bonuses and effects are read only after it.
    RunUntilMotionChanges();
    EXPECT_EQ(Motion(), c.second) << std::hex << c.classBit;
    EXPECT_TRUE(StateAs<THeroSkillState>()->IsChainOpen()) << std::hex << c.classBit;
    // The frame that wrote the countdown has counted it down once.
    EXPECT_EQ(Status().GetClassSkillCountdown(), c.countdown == 0 ? 0 : c.countdown - 1) << std::hex << c.classBit;
    const int16_t* bonus = Status().GetCurrentClass().classSkillBonus;
    if (c.bonusIndex >= 0) EXPECT_EQ(bonus[c.bonusIndex], c.bonus) << std::hex << c.classBit;
    if (c.secondIndex >= 0) EXPECT_EQ(bonus[c.secondIndex], c.secondBonus) << std::hex << c.classBit;
    EXPECT_TRUE(Played(TakePlayed(), c.effects)) << std::hex << c.classBit;
  }
  // The grade goes with the hits of three weapon skills.
  Start(0x80, 4);
  EXPECT_EQ(Status().GetClassSkillCharge(), 4u);
  // The element skill keeps its element.
  Start(0x2000);
  RunUntilMotionChanges();
  // The field that held grade 4 for class 0x80 holds the element here: 1, from the draw that Start
  // queued.
  EXPECT_EQ(Status().GetClassSkillCharge(), 1u);
}

TEST_F(ClassSkillTest, TheCounterClassesHaveNoStateOfTheirOwn) {
  for (uint32_t classBit : {0x40u, 0x200u, 0x100000u}) {
    Start(classBit);
    EXPECT_NE(StateAs<THeroNeutralState>(), nullptr) << std::hex << classBit;
  }
}

TEST_F(ClassSkillTest, GradeZeroLastsTheDuration) {
  Start(0x4, 0);
  RunUntilMotionChanges();
  EXPECT_EQ(Status().GetClassSkillCountdown(), 100u - 1) << "less the frame that wrote it";
}

TEST_F(ClassSkillTest, SageThresholdsWhileItLastsThenTheClasssOwn) {
  Start(0x8000);
  RunUntilMotionChanges();
  // The steps shrink from 15 to 13 while the skill lasts, so the second threshold falls from 30 to
  // 26. The table is shared, so the end of the skill must put the old values back.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(ChargeGradeThresholds[k], (k + 1) * 13) << k;
  // Kept by pointer, so that its end can still be checked once the list has dropped it.
  const smart_ptr<THitEffect> lasting = Method().GetClassEffects().front();
  // Brings the end within one update instead of running the countdown down frame by frame.
  Status().SetClassSkillCountdown(1);
  Method().Update();
  for (int k = 0; k < 5; ++k) EXPECT_EQ(ChargeGradeThresholds[k], (k + 1) * 15) << k;
  EXPECT_TRUE(lasting->IsEnded());
  EXPECT_EQ(Status().GetCurrentClass().classSkillBonus[2], 0);
}

TEST_F(ClassSkillTest, ANewLastingSkillEndsTheEffectsOfTheLastAndRestartsOnEntry) {
  Start(0x2);
  RunUntilMotionChanges();
  const smart_ptr<THitEffect> first = Method().GetClassEffects().front();
  Start(0x4);
  RunUntilMotionChanges();
  EXPECT_TRUE(first->IsEnded());
  // A size of 1 shows that the old effect was also taken out of the list, not just ended.
  ASSERT_EQ(Method().GetClassEffects().size(), 1u);
  EXPECT_EQ(Method().GetClassEffects().front()->GetEffectNo(), 554u);
  // Clears the effects of the start, so the next answer holds only what the restore plays.
  TakePlayed();
  Status().RestoreClassSkillEffect(hero.get());
  EXPECT_EQ(TakePlayed(), std::vector<uint32_t>{554});
  UseClass(0x10);
  Status().RestoreClassSkillEffect(hero.get());
  EXPECT_TRUE(TakePlayed().empty()) << "a weapon skill does not last";
}

TEST_F(ClassSkillTest, HealingByTheClassLevelAndTheGrade) {
  Status().GetCurrentClass().skillFactor = 10.0f;
  Status().GetCurrentClass().level = 10;
  // Half of the 100 hit points leaves room for the healing: 3.0875 + 3 = 6.0875, cut to 6, gives
  // 56.
  Status().SetHp(50);
  Start(0x400, 0);
  RunUntilMotionChanges();
  EXPECT_EQ(Status().GetHp(), 56u) << "trunc(10 x 24.7 x 0.0125 + 10 x 300 x 0.001)";
}

TEST_F(ClassSkillTest, TheSummonAppearsHalfAUnitAhead) {
  hero->SetPosition(D3DXVECTOR3(1, 0, 2));
  Start(0x800);
  RunUntilMotionChanges();
  // Has to be an ASSERT, since the next line dereferences the first ally.
  ASSERT_EQ(GetFieldManager()->GetAllies()->size(), 1u);
  TCharacter* summoned = GetFieldManager()->GetAllies()->begin()->second.get();
  const TAllyStatus* status = GetStatusManager()->GetAllyStatus(summoned->GetId());
  EXPECT_EQ(status->MasterId, hero->GetId());
  EXPECT_EQ(status->MonsterId, 1u);
  EXPECT_EQ(status->Level, 1u);
  // The summon's time is kept in its own status: 120 for grade 2, while the class countdown stays
  // 0 for this skill in the table above.
  EXPECT_EQ(status->Lifetime, 120u);
  EXPECT_NEAR(summoned->GetPosition().x, 1.0f, 1e-5f);
  EXPECT_NEAR(summoned->GetPosition().y, 0.0f, 1e-5f);
  // The hero stands at z = 2, and half a unit ahead is 2.5; x and y are his own.
  EXPECT_NEAR(summoned->GetPosition().z, 2.5f, 1e-5f);
}

TEST_F(ClassSkillTest, TheChainTakesOverOnlyOnceTheSkillHasTakenEffect) {
  TSkillTableRecord skill;
  skill.motions[0] = 61;
  skill.cost = 1;
  SocketSkill(skill);
  Start(0x4);
  QueueInput(WeaponButton, 35);
  // While 119 plays the chain is closed. The input must stay queued and not be dropped, or the
  // combo below could not start from it.
  Frame();
  EXPECT_EQ(Motion(), 119u) << "the graded input waits";
  EXPECT_EQ(hero->GetButtonEvent().GetQueueLength(), 1u);
  RunUntilMotionChanges();
  EXPECT_EQ(Motion(), 120u);
  // The first frame after the change to 120 finds the chain open and takes the waiting input.
  Frame();
  EXPECT_NE(StateAs<THeroComboState>(), nullptr);
  EXPECT_EQ(Motion(), 61u);
}

TEST_F(ClassSkillTest, TheChainDropsDualInputs) {
  Start(0x4);
  QueueInput(WeaponButton | RingButton);
  // Makes sure that the two buttons really were queued as a dual input; otherwise the empty queue
  // below would prove nothing.
  ASSERT_NE(hero->GetButtonEvent().FindDualAttack(), 0);
  RunUntilMotionChanges();
  Frame();
  // The dual input is removed once the chain is open, and the skill plays on in its second motion.
  EXPECT_EQ(hero->GetButtonEvent().GetQueueLength(), 0u);
  EXPECT_NE(StateAs<THeroSkillStateSCR>(), nullptr) << "no second class skill from within one";
  EXPECT_EQ(Motion(), 120u);
}

TEST_F(ClassSkillTest, ASkillThatNeverTookEffectEmptiesTheQueue) {
  Start(0x10);
  QueueInput(WeaponButton, 35);
  // The first motion is cut short by hand: the chain never opens.
  Pose(111, 3);
  // With the chain still closed, the end of the skill leads to neutral and takes the charged input
  // with it, so that no combo starts from it later.
  Frame();
  EXPECT_NE(StateAs<THeroNeutralState>(), nullptr);
  EXPECT_EQ(hero->GetButtonEvent().GetQueueLength(), 0u);
}

}  // namespace
}  // namespace hero_test
