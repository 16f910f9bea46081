// What the neutral state starts from the oldest queued input: a combo, a
// plain swing, a magic, a class skill, the check action or the level-up, with
// what each costs the equipment.
#include <gtest/gtest.h>

#include <functional>

#include "Char/SocketRecords.h"
#include "Char/charstate/THeroCheckActionState.h"
#include "Char/charstate/THeroComboState.h"
#include "Char/charstate/THeroLevelUpState.h"
#include "Char/charstate/THeroMagicState.h"
#include "Char/charstate/THeroNeutralAttackState.h"
#include "Char/charstate/THeroNeutralState.h"
#include "Char/composite/TButtonEvent.h"
#include "Common/vornException.h"
#include "Common/vornRandom.h"
#include "Global/GameState.h"
#include "Item/TItemManager.h"
#include "hero_fixture.h"

namespace hero_test {
namespace {

// Plays button releases to a hero in the neutral state and checks which action starts, with which
// motion and at what price in durability. SetSocketRecords supplies a skill and a magic with
// chosen costs, Release brings the input to the hero, and Current names the resulting state by its
// dynamic type. Weapon and ring start at 50, so a cost above that is unpayable and makes the hero
// fall back or do nothing. Other tests call CheckCostMp directly to pin down its rounding, its
// limit and its exception.
enum class Started { Neutral, Swing, Combo, Magic, CheckAction, LevelUp };

class NeutralDispatchTest : public HeroTest {
 protected:
  Started Current() const {
    if (StateAs<THeroNeutralAttackState>()) return Started::Swing;
    if (StateAs<THeroComboState>()) return Started::Combo;
    if (StateAs<THeroMagicState>()) return Started::Magic;
    if (StateAs<THeroCheckActionState>()) return Started::CheckAction;
    if (StateAs<THeroLevelUpState>()) return Started::LevelUp;
    // A state outside this list records a test failure, yet Neutral is still returned.
    EXPECT_NE(StateAs<THeroNeutralState>(), nullptr);
    return Started::Neutral;
  }
  // A skill (first motion 61) in the weapon's socket 1, a magic (casting kind
  // 3: start motion 94) in the ring's socket 1.
  void SetSocketRecords(uint32_t skillCost, uint32_t magicCost) {
    BagItem(6101, TItem::KindSkill, 301);
    // Socket 1 is index 0. The chain runs from the socket's serial to the bag item, and from its
    // item id 6101 to the record registered under that id.
    Weapon().socketSerials[0] = 301;
    TSkillTableRecord skill;
    skill.motions[0] = 61;
    skill.cost = skillCost;
    // Registering the same id again has to put the new cost in force: the case table goes from
    // cost 10 to cost 60 this way.
    RegisterSkillRecord(6101, skill);
    BagItem(7101, TItem::KindMagic, 302);
    Ring().socketSerials[0] = 302;
    TMagicTableRecord magic;
    magic.magicId = 7101;
    magic.castingKind = 3;
    magic.cost = magicCost;
    RegisterMagicRecord(7101, magic);
  }
};

TEST_F(NeutralDispatchTest, EachInputStartsItsActionAndPaysForIt) {
  struct Case {
    const char* name;
    uint32_t buttons;
    uint16_t hold;  // 3: grade 0, 35: grade 3
    uint32_t skillCost, magicCost;
    std::function<void()> prepare;
    Started started;
    uint32_t motion;
    uint32_t weaponLeft, ringLeft;
  };
  const auto none = [] {};
  // A special action takes its own cost, such as 50 - 10 = 40 for the skill or 50 - 5 = 45 for the
  // magic. When it is too dear, nothing of it is taken and a plain swing starts instead for 2,
  // leaving 48.
  const Case cases[] = {
      {"grade 3, skill in socket 1, payable", WeaponButton, 35, 10, 5, none, Started::Combo, 61, 40, 50},
      {"grade 3, skill too dear", WeaponButton, 35, 60, 5, none, Started::Swing, 23, 48, 50},
      {"axe, skill too dear", WeaponButton, 35, 60, 5, [this] { Weapon().weaponKind = 0x20; },
       Started::Swing, 134, 48, 50},
      {"plain weapon press", WeaponButton, 3, 10, 5, none, Started::Swing, 23, 48, 50},
      {"grade 3, no skill in reach", WeaponButton, 35, 10, 5, [this] { Weapon().socketSerials[0] = 0; }, Started::Swing, 23, 48, 50},
      {"plain ring press", RingButton, 3, 10, 5, none, Started::Swing, 35, 50, 48},
      {"grade 3, magic in socket 1, payable", RingButton, 35, 10, 5, none, Started::Magic, 94, 50, 45},
      {"grade 3, magic too dear", RingButton, 35, 10, 51, none, Started::Swing, 35, 50, 48},
  };
  for (const Case& c : cases) {
    // A fresh neutral state keeps the previous case's action from running on into this one.
    Give(new THeroNeutralState(hero.get()));
    Weapon().durability = Ring().durability = 50;
    Weapon().weaponKind = 0x1;
    SetSocketRecords(c.skillCost, c.magicCost);
    // Must follow the resets above: SetSocketRecords would put serial 301 back into a socket the
    // case empties, and the weapon kind would lose the axe's 0x20.
    c.prepare();
    Release(c.buttons, c.hold);
    EXPECT_EQ(Current(), c.started) << c.name;
    EXPECT_EQ(Motion(), c.motion) << c.name;
    EXPECT_EQ(Weapon().GetDurability(), c.weaponLeft) << c.name;
    EXPECT_EQ(Ring().GetDurability(), c.ringLeft) << c.name;
  }
}

TEST_F(NeutralDispatchTest, APlainRingSwingChoosesTheAttackElementWithOneDraw) {
  vornSDK::Common::CRandomScript script;
  // The queued draw counts from 0 and the element from 1, so 4 gives element 5.
  script.Queue(4);  // all six elements tie: the fifth
  Release(RingButton, 3);
  EXPECT_EQ(script.DrawCount("ChooseAttackElement"), 1u);
  EXPECT_EQ(Status().GetAttackElement(), 5);
}

TEST_F(NeutralDispatchTest, AClassSkillThatCannotBePaidEmptiesTheQueueAndLetsTheCheckActionStart) {
  Status().GetCurrentClass().weaponCost = 60;  // more than the weapon holds
  // The ring could pay its share; the class skill still fails as a whole, and the ring keeps its
  // 50.
  Status().GetCurrentClass().ringCost = 1;
  // A dual input with a plain press behind it, queued while the hero waits.
  for (uint32_t buttons : {WeaponButton | RingButton, RingButton}) {
    for (uint32_t word : {buttons, 0u, 0u, 0u}) Track(word);
    hero->GetButtonEvent().AddAttackQueue();
  }
  ASSERT_EQ(hero->GetButtonEvent().GetQueueLength(), 2u);
  // One frame does it all: the unpayable dual input is met first, the ring press behind it is
  // dropped with it, and the empty queue lets the check action start. Had the ring press survived,
  // a swing would have cost the ring 2.
  Frame(Up | CheckButton);
  EXPECT_EQ(Current(), Started::CheckAction);
  EXPECT_EQ(Motion(), 109u);
  EXPECT_EQ(hero->GetButtonEvent().GetQueueLength(), 0u);
  EXPECT_EQ(Weapon().GetDurability(), 50u);
  EXPECT_EQ(Ring().GetDurability(), 50u);
}

TEST_F(NeutralDispatchTest, APaidClassSkillTakesBothCostsByTheGrade) {
  TClassRecord& currentClass = Status().GetCurrentClass();
  currentClass.weaponCost = 10;
  currentClass.ringCost = 4;
  currentClass.costGrowth = 0.5f;
  // The grades add up to 4, so the factor is 1 + 4 * 0.5 = 3: the weapon pays 10 * 3 = 30 and the
  // ring 4 * 3 = 12.
  Release(WeaponButton | RingButton, 25);  // grades 2 + 2
  EXPECT_EQ(Weapon().GetDurability(), 50u - 30u);
  EXPECT_EQ(Ring().GetDurability(), 50u - 12u);
}

TEST_F(NeutralDispatchTest, WithNothingQueuedAWaitingLevelUpIsCelebratedOnce) {
  Status().SetLevelUpPending(1);
  Frame();
  EXPECT_EQ(Current(), Started::LevelUp);
  // Starting the celebration clears the mark, so the next neutral state does not start it again.
  EXPECT_EQ(Status().GetLevelUpPending(), 0);
  EXPECT_EQ(Motion(), 121u);
}

TEST_F(NeutralDispatchTest, TheCheckButtonWithoutADirectionStartsNothing) {
  Frame(CheckButton);
  EXPECT_EQ(Current(), Started::Neutral);
}

TEST_F(NeutralDispatchTest, TheMenuFlagFreezesTheLogicAndGivesUpTheCheckPress) {
  MenuRequestFlag = 1;
  // Set by hand so that the frame has a press to give up.
  hero->GetButtonEvent().checkPress = 1;
  Release(WeaponButton, 3);
  EXPECT_EQ(Current(), Started::Neutral);
  EXPECT_EQ(hero->GetButtonEvent().checkPress, 0);
  EXPECT_EQ(Weapon().GetDurability(), 50u);
}

TEST_F(NeutralDispatchTest, PayingFromMissingEquipmentThrowsWithItsLine) {
  TSkillTableRecord skill;
  skill.cost = 1;
  TMagicTableRecord magic;
  magic.cost = 1;
  GetItemManager()->SetEquipped(TItem::KindWeapon, 0, {});
  GetItemManager()->SetEquipped(TItem::KindRing, 0, {});
  // The magic overload pays from the ring and the skill overload from the weapon; both slots are
  // empty, and a cost of 1 makes each need its equipment.
  for (int overload = 0; overload < 2; ++overload) {
    try {
      if (overload == 0) {
        THeroNeutralAttackState::CheckCostMp(magic);
      } else {
        THeroNeutralAttackState::CheckCostMp(skill);
      }
      // Reached when the call returns instead of throwing.
      ADD_FAILURE() << overload;
    } catch (const vornSDK::Common::CException& e) {
      const std::string report = e.GetReport();
      EXPECT_NE(report.find("THeroNeutralAttackState::CheckCostMp"), std::string::npos);
      // The figure in parentheses tells the two overloads apart in the report.
      EXPECT_NE(report.find(overload == 0 ? "(527)" : "(543)"), std::string::npos) << report;
    }
  }
}

TEST_F(NeutralDispatchTest, PassiveTwentySevenScalesTheRingCostOfAMagic) {
  TMagicTableRecord magic;
  magic.cost = 7;
  Status().SetPassive(27, true, 0.5f);
  // 7 * 0.5 = 3.5, of which the fraction is dropped: 50 - 3 = 47.
  EXPECT_TRUE(THeroNeutralAttackState::CheckCostMp(magic));
  EXPECT_EQ(Ring().GetDurability(), 47u);
  Status().SetPassive(27, false, 0.5f);
  // One more than the ring holds: refused, and nothing is taken.
  magic.cost = 48;
  EXPECT_FALSE(THeroNeutralAttackState::CheckCostMp(magic));
  EXPECT_EQ(Ring().GetDurability(), 47u);
  // A cost equal to what is left is accepted and brings the ring down to exactly 0.
  EXPECT_TRUE(THeroNeutralAttackState::CheckCostMp(TMagicTableRecord{7001, 6, 0, 0, 0, 0, 0, 47, 0}));
  EXPECT_EQ(Ring().GetDurability(), 0u);
}

TEST_F(NeutralDispatchTest, ASwingGoesOnWithTheRingPressQueuedMeanwhile) {
  Release(WeaponButton, 3);
  ASSERT_EQ(Current(), Started::Swing);
  EXPECT_EQ(Motion(), 23u);
  // The hero stands still during these words, so the press is queued while the first swing is
  // under way.
  for (uint32_t word : {RingButton, 0u, 0u, 0u}) Track(word);
  hero->GetButtonEvent().AddAttackQueue();
  for (int i = 0; i < 10 && Motion() == 23; ++i) Frame();
  EXPECT_EQ(Current(), Started::Swing);
  // The follow-up has its own motion; a ring swing started from the neutral state would show 35.
  EXPECT_EQ(Motion(), 44u) << "the ring swing after the first";
  EXPECT_EQ(hero->GetButtonEvent().GetQueueLength(), 0u);
}

}  // namespace
}  // namespace hero_test
