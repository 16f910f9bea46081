// Hit targets: the hit's total contacts, each target's re-hits and countdown,
// sides, immunity and the event hit objects.
#include <gtest/gtest.h>

#include "hit_fixture.h"

namespace battle_test {
namespace {

// Both targets stand half a unit from the owner on opposite sides, within the reach of 1.0 that
// the two radii of 0.5 make, so refusals come from the counters and never from distance.
class HitTargetTest : public HitTest {
 protected:
  void SetUp() override {
    HitTest::SetUp();
    owner = Place(0, {0, 0, 0});
    p = Place(1, {0.5f, 0, 0});
    q = Place(1, {-0.5f, 0, 0});
  }
  // Each call files key 1 again with new figures, and the hit made right after takes those.
  smart_ptr<THit> Limited(uint16_t contacts, uint16_t interval, uint8_t unlimited = 0) {
    THitRecord& row = Row(1);
    row.contacts = contacts;
    row.rehitInterval = interval;
    row.unlimited = unlimited;
    return Hit(row, owner);
  }
  // One frame of the hit: its countdowns, then the test against the target.
  bool Frame(THit& hit, TCharacter* target) {
    // The countdown runs before the contact test, so an interval of 1 lets the hit touch again in
    // the very next frame, and an interval of 2 skips one frame.
    hit.Update();
    return hit.TestCharacter(*target);
  }
  uint16_t RehitsLeft(THit& hit, TCharacter* target) {
    // The look-up throws for a target without an entry, so ask only after the hit has touched it.
    return hit.GetTargetRecord()->GetEntries().at(target->GetId()).rehitsLeft;
  }

  TCharacter* owner = nullptr;
  TCharacter* p = nullptr;
  TCharacter* q = nullptr;
};

TEST_F(HitTargetTest, LimitedContactsCountDownAcrossTargets) {
  smart_ptr<THit> one = Limited(1, 0);
  EXPECT_TRUE(Frame(*one, p));
  EXPECT_TRUE(one->IsFinished());
  // The target's re-hits come out one below the contacts left: after the only contact 0 are left,
  // and 0 - 1 wraps to 65535 in 16 bits.
  EXPECT_EQ(RehitsLeft(*one, p), 65535);
  EXPECT_FALSE(Frame(*one, q)) << "a finished hit touches nothing";

  smart_ptr<THit> three = Limited(3, 2);
  EXPECT_TRUE(Frame(*three, p));
  EXPECT_EQ(three->GetTargetRecord()->GetContactsLeft(), 2);
  // Three contacts become 2 with p, whose re-hits are then 1; q's contact leaves 1, and its
  // re-hits are 0. The hit's total is shared, while each target has its own re-hits.
  EXPECT_EQ(RehitsLeft(*three, p), 1);
  EXPECT_TRUE(three->TestCharacter(*q));
  EXPECT_EQ(three->GetTargetRecord()->GetContactsLeft(), 1);
  EXPECT_EQ(RehitsLeft(*three, q), 0);
  // The countdown of 2 drops to 1 here and refuses the contact; one frame later it reaches 0, and
  // that third contact uses up the hit.
  EXPECT_FALSE(Frame(*three, p)) << "t + 1: the countdown runs";
  EXPECT_TRUE(Frame(*three, p)) << "t + 2";
  EXPECT_TRUE(three->IsFinished());

  smart_ptr<THit> zero = Limited(0, 0);
  EXPECT_TRUE(Frame(*zero, p));
  EXPECT_FALSE(zero->IsFinished()) << "0 contacts wrap to 65535";
  EXPECT_EQ(zero->GetTargetRecord()->GetContactsLeft(), 65535);
}

TEST_F(HitTargetTest, UnlimitedHitsGiveEveryTargetItsOwnRehits) {
  smart_ptr<THit> zero = Limited(0, 0, 1);
  EXPECT_TRUE(Frame(*zero, p));
  EXPECT_EQ(RehitsLeft(*zero, p), 65535);
  EXPECT_TRUE(Frame(*zero, p)) << "interval 0: again the very next frame";

  smart_ptr<THit> three = Limited(3, 1, 1);
  int touches = 0;
  // Three touches come in the first three frames, then p's own allowance is spent and the other
  // seven frames give none. The allowance of q is untouched, and the hit itself doesn't finish.
  for (int frame = 0; frame < 10; ++frame) touches += Frame(*three, p) ? 1 : 0;
  EXPECT_EQ(touches, 3);
  EXPECT_TRUE(Frame(*three, q));
  EXPECT_FALSE(three->IsFinished());
}

TEST_F(HitTargetTest, SidesImmunityAndSparedMonsters) {
  // Hero and enemy share p's position, so a refusal below can only come from the side rules.
  TCharacter* hero = Place(0, {0.5f, 0, 0});
  TCharacter* enemy = Place(1, {0.5f, 0, 0});
  THitRecord& own = Row(1);
  own.unlimited = 1;
  EXPECT_FALSE(Hit(own, owner)->TestCharacter(*owner)) << "never its own owner";
  EXPECT_FALSE(Hit(own, owner)->TestCharacter(*hero)) << "side 0 spares the hero's side";
  EXPECT_FALSE(Hit(own, enemy)->TestCharacter(*p)) << "side 1 spares the enemies";

  THitRecord& effectRow = Row(2);
  effectRow.unlimited = 1;
  effectRow.sparesMonsters = 1;
  manager->FileRecord(effectRow);
  smart_ptr<THit> carried = Hit(effectRow, owner);
  // A hit made through an owner carries the owner's side. The target record keeps a side of its
  // own, so both are changed before any contact is tested.
  carried->side = THit::EffectSide;
  *carried->targetRecord = THitTarget(THit::EffectSide, 1, 0, 1);
  EXPECT_TRUE(carried->TestCharacter(*hero));
  EXPECT_FALSE(carried->TestCharacter(*enemy)) << "spares-monsters";

  Method(p).untouchable = true;
  EXPECT_FALSE(Hit(own, owner)->TestCharacter(*p));
  EXPECT_TRUE(Method(p).received.empty());
}

TEST_F(HitTargetTest, EventHitObjectsShareTheEntriesByTheirId) {
  THitRecord& row = Row(1);
  row.element = 2;
  row.contacts = 5;
  row.rehitInterval = 10;
  smart_ptr<THit> hit = Hit(row, owner);
  TSphereEventHit body(p->GetId(), 1, {0.5f, 0, 0}, 0.5f);
  EXPECT_TRUE(hit->TestCharacter(*p));
  // The object has p's id, so it meets the entry p's contact made, whose countdown of 10 is still
  // running.
  EXPECT_FALSE(hit->TestEventHit(body, false)) << "the character's contact counts against the object";

  // The mask has bit 1 set only, and the hit's element is 2.
  TSphereEventHit otherElement(9999, 1, {0.5f, 0, 0}, 0.5f, 1u << 1);
  EXPECT_FALSE(hit->TestEventHit(otherElement, false)) << "another element";
  TSphereEventHit other(9999, 1, {0.5f, 0, 0}, 0.5f);
  other.MarkHit();
  EXPECT_FALSE(hit->TestEventHit(other, false)) << "already struck";
  other.Rearm();
  // Fifty units away the body test must fail, so the contact that follows is owed to the second
  // argument alone.
  other.centre = {50, 0, 0};
  EXPECT_FALSE(hit->TestEventHit(other, false));
  EXPECT_TRUE(hit->TestEventHit(other, true)) << "the body test skipped";
  EXPECT_EQ(other.IsHit(), 1);
}

}  // namespace
}  // namespace battle_test
