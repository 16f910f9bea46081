// The attack-input queue through the shared tracker: what a release queues,
// how the grades are capped by the class, which charged inputs are dropped,
// the failures without equipment, and the check press.
#include <gtest/gtest.h>

#include "Char/composite/TButtonEvent.h"
#include "Common/vornException.h"
#include "Global/GameState.h"
#include "Input/TButtonTracker.h"
#include "Item/TItemManager.h"
#include "hero_fixture.h"

namespace hero_test {
namespace {

using vornSDK::Common::CException;

class AttackQueueTest : public HeroTest {
 protected:
  TButtonEvent& Queue() { return hero->GetButtonEvent(); }
  // The release reported by the tracker, then one AddAttackQueue.
  void Queued(uint32_t buttons, uint16_t hold) {
    // The first two released frames count toward the hold, so a hold of 3 is one frame pressed and
    // then three zero words, the last of which reports the release. The hold must be at least 2:
    // below that the difference is negative and becomes a huge size.
    std::vector<uint32_t> words(hold - 2, buttons);
    words.insert(words.end(), {0, 0, 0});
    for (uint32_t word : words) Track(word);
    Queue().AddAttackQueue();
  }
  // Stops at the first 0, which is how the queue answers when empty; a real input is never 0
  // because its kind is at least 1. It also leaves the queue empty for the next case.
  std::vector<uint16_t> Drain() {
    std::vector<uint16_t> inputs;
    while (uint16_t input = Queue().PopAttackQueue()) inputs.push_back(input);
    return inputs;
  }
};

// The kind sits in the low byte and the grade in the high one: Input(3, 8) is 0x0803. Kind 1 is
// the weapon, 2 the ring and 3 both together.
constexpr uint16_t Input(uint8_t kind, uint8_t grade) { return static_cast<uint16_t>(grade << 8 | kind); }

TEST_F(AttackQueueTest, AReleaseQueuesItsKindWithTheGradeCappedByTheClass) {
  struct Case {
    const char* name;
    uint32_t buttons;
    uint16_t hold;
    uint8_t weaponLevel, magicLevel;
    std::vector<uint16_t> queued;
  };
  // Each button's grade is capped by its own level and a dual input carries the sum: 60 frames
  // give grade 5 for both, the magic level cuts the ring to 3, and 5 + 3 makes 8. A hold of 99
  // frames still queues and one of 100 does not.
  const Case cases[] = {
      {"weapon after 99 frames", WeaponButton, 99, 5, 5, {Input(1, 5)}},
      {"weapon after 100 frames", WeaponButton, 100, 5, 5, {}},
      {"ring after 3 frames", RingButton, 3, 5, 5, {Input(2, 0)}},
      {"weapon grade 3, level 2", WeaponButton, 35, 2, 5, {Input(1, 2)}},
      {"weapon grade 3, level 0", WeaponButton, 35, 0, 5, {Input(1, 0)}},
      {"ring grade 4, magic level 1", RingButton, 45, 5, 1, {Input(2, 1)}},
      {"both grade 5, levels 5 and 3", WeaponButton | RingButton, 60, 5, 3, {Input(3, 8)}},
  };
  for (const Case& c : cases) {
    TClassRecord& currentClass = Status().GetCurrentClass();
    currentClass.weaponLevels[0] = c.weaponLevel;  // the sword, the weapon's kind
    currentClass.ringLevel = c.magicLevel;
    Queued(c.buttons, c.hold);
    EXPECT_EQ(Drain(), c.queued) << c.name;
  }
}

TEST_F(AttackQueueTest, OnlyOneChargedOrDualInputWaitsWhilePlainOnesQueueBehindIt) {
  struct Case {
    const char* name;
    uint32_t firstButtons;
    uint16_t firstHold;
    std::vector<uint16_t> queued;
  };
  // In the last row the first input is plain, so the ring's 35 frames are accepted as Input(2, 3).
  // In the other two that release is dropped and only the plain ring press follows.
  const Case cases[] = {
      {"behind a grade-1 input", WeaponButton, 12, {Input(1, 1), Input(2, 0)}},
      {"behind a plain dual input", WeaponButton | RingButton, 3, {Input(3, 0), Input(2, 0)}},
      {"behind a plain weapon input", WeaponButton, 3, {Input(1, 0), Input(2, 3), Input(2, 0)}},
  };
  for (const Case& c : cases) {
    Queued(c.firstButtons, c.firstHold);
    Queued(RingButton, 35);  // charged: dropped behind a charged or dual input
    Queued(RingButton, 3);   // plain: always appended
    EXPECT_EQ(Drain(), c.queued) << c.name;
  }
}

TEST_F(AttackQueueTest, AReleaseWithoutAWeaponOrARingThrowsAndQueuesNothing) {
  struct Case {
    uint32_t missingKind;
    uint32_t buttons;
    long line;
  };
  // The first row shows that the weapon is checked even when only the ring button was released.
  // The numbers are source lines in TButtonEvent.cpp, so moving the two throwing lines there means
  // changing them here.
  for (const Case& c : {Case{TItem::KindWeapon, RingButton, 36}, Case{TItem::KindRing, WeaponButton, 45},
                        Case{TItem::KindWeapon, WeaponButton, 36}}) {
    // Both are put back first, because the case before took one of them away.
    GetItemManager()->SetEquipped(TItem::KindWeapon, 0, weapon);
    GetItemManager()->SetEquipped(TItem::KindRing, 0, ring);
    // One valid input goes in before the equipment is removed. Finding exactly this one at the end
    // shows that the failed release added nothing and did not disturb what was waiting.
    Queued(WeaponButton, 3);
    GetItemManager()->SetEquipped(c.missingKind, 0, {});
    try {
      Queued(c.buttons, 3);
      ADD_FAILURE() << "no exception for line " << c.line;
    } catch (const CException& e) {
      const std::string report = e.GetReport();
      EXPECT_NE(report.find("TButtonEvent::AddAttackQueue"), std::string::npos) << report;
      EXPECT_NE(report.find("TButtonEvent.cpp(" + std::to_string(c.line) + ")"), std::string::npos) << report;
    }
    EXPECT_EQ(Drain(), std::vector<uint16_t>{Input(1, 0)}) << c.line;
  }
}

TEST_F(AttackQueueTest, EmptyQueueQueriesAnswerZeroAndFindDualLooksPastOtherInputs) {
  EXPECT_EQ(Queue().PopAttackQueue(), 0);
  EXPECT_EQ(Queue().PeekAttackQueue(), 0);
  EXPECT_EQ(Queue().FindDualAttack(), 0);
  Queued(WeaponButton, 3);
  Queued(WeaponButton | RingButton, 25);
  // Both buttons held for 25 frames give grade 2 each, so 4 together. Neither this search nor the
  // peek removes anything, as the length of 2 below confirms.
  EXPECT_EQ(Queue().FindDualAttack(), Input(3, 4));
  EXPECT_EQ(Queue().PeekAttackQueue(), Input(1, 0));
  EXPECT_EQ(Queue().GetQueueLength(), 2u);
}

TEST_F(AttackQueueTest, TheCheckPressIsOnlyTakenWithoutADirectionOnceAndNotAfterGameOver) {
  struct Case {
    const char* name;
    uint32_t word;
    uint8_t flag;
    uint8_t gameOver;
    bool pressed;
  };
  const Case cases[] = {
      {"plain press", CheckButton, 1, 0, true},
      {"with a direction", CheckButton | Up, 1, 0, false},
      {"taken by another object", CheckButton, 0, 0, false},
      {"game over", CheckButton, 1, 1, false},
      {"held, not pressed this frame", 0, 1, 0, false},
  };
  for (const Case& c : cases) {
    // A frame without buttons comes first, so that the case's word counts as newly pressed and not
    // as held over from the row before.
    Track(0);
    GameOverFlag = c.gameOver;
    Track(c.word);
    // Set by hand after the tracker's update, standing in for the hero's state, which otherwise
    // offers the press.
    Queue().checkPress = c.flag;
    EXPECT_EQ(Queue().IsCheckPressed(), c.pressed) << c.name;
    GameOverFlag = 0;
  }
}

}  // namespace
}  // namespace hero_test
