// The hit manager's frame: finished hits leave, older hits strike first,
// characters before event hit objects, a game-over stops everything; the
// registries and Clear.
#include <gtest/gtest.h>

#include "Global/GameState.h"
#include "hit_fixture.h"

namespace battle_test {
namespace {

// The owner stands on side 0 and the target on side 1, half a unit apart. A default row's sphere
// and the target's sphere each have radius 0.5, so every hit of the owner's reaches the target.
class HitManagerTest : public HitTest {
 protected:
  void SetUp() override {
    HitTest::SetUp();
    owner = Place(0, {0, 0, 0});
    target = Place(1, {0.5f, 0, 0});
  }
  TCharacter* owner = nullptr;
  TCharacter* target = nullptr;
};

TEST_F(HitManagerTest, OlderHitsStrikeFirstAndFinishedOnesLeaveTheNextFrame) {
  smart_ptr<THit> older = Hit(Row(1), owner);
  smart_ptr<THit> newer = Hit(Row(2), owner);
  // Both rows allow one contact, so each hit is used up in this frame, but the list drops finished
  // hits only in the next Update.
  manager->Update();
  EXPECT_EQ(Method(target).received, (std::vector<uint32_t>{older->GetSerial(), newer->GetSerial()}));
  EXPECT_TRUE(older->IsFinished());
  EXPECT_EQ(manager->GetLiveHits().size(), 2u) << "finished at t, still listed at t";
  manager->Update();
  EXPECT_TRUE(manager->GetLiveHits().empty()) << "gone at t + 1";
}

TEST_F(HitManagerTest, AGameOverStopsEverything) {
  THitRecord& row = Row(1);
  row.rehitInterval = 3;
  row.unlimited = 1;
  smart_ptr<THit> hit = Hit(row, owner);
  manager->Update();
  ASSERT_EQ(Method(target).received.size(), 1u);
  GameOverFlag = 1;
  manager->Update();
  // The contact set the countdown to the interval, 3. A frame that ran would have lowered it.
  EXPECT_EQ(hit->GetTargetRecord()->GetEntries().at(target->GetId()).countdown, 3) << "nothing ticks";
}

TEST_F(HitManagerTest, AContactThatEndsTheGameStopsTheLaterTargetsAndHits) {
  // This character shares the target's position, so only the flag raised during the target's
  // contact can spare it.
  TCharacter* later = Place(1, {0.5f, 0, 0});
  Method(target).onHit = [](THit*) { GameOverFlag = 1; };
  smart_ptr<THit> first = Hit(Row(1), owner);
  smart_ptr<THit> second = Hit(Row(2), owner);
  manager->Update();
  EXPECT_EQ(Method(target).received, std::vector<uint32_t>{first->GetSerial()});
  EXPECT_TRUE(Method(later).received.empty());
}

TEST_F(HitManagerTest, HitsMadeByAContactAreTestedInThatPass) {
  smart_ptr<THit> made;
  Method(target).onHit = [&](THit*) {
    // The hit is made while the manager is going through its hits. It belongs to the target on
    // side 1, so it strikes the owner on side 0, and the check on the pointer keeps it to one.
    if (!made) made = Hit(Row(2), target);
  };
  smart_ptr<THit> first = Hit(Row(1), owner);
  manager->Update();
  ASSERT_TRUE(made);
  EXPECT_EQ(Method(owner).received, std::vector<uint32_t>{made->GetSerial()});
  EXPECT_EQ(manager->GetCharacters().size(), 2u);
}

TEST_F(HitManagerTest, RegistriesReplaceByIdAndRemoveCharactersFirst) {
  // The object takes the target's own id, so both registries hold that id and each RemoveTarget
  // call can take only one of them: the character first, then the object.
  TSphereEventHit* body = new TSphereEventHit(target->GetId(), 1, {0.5f, 0, 0}, 0.5f);
  manager->AddEventHit(smart_ptr<TEventHit>(body));
  manager->RemoveTarget(target->GetId());
  EXPECT_EQ(manager->GetCharacters().count(target->GetId()), 0u);
  EXPECT_EQ(manager->GetEventHits().count(target->GetId()), 1u) << "only the character goes";
  manager->RemoveTarget(target->GetId());
  EXPECT_FALSE(manager->HasTarget(target->GetId()));

  manager->AddCharacter(target);
  smart_ptr<THit> hit = Hit(Row(1), owner);
  manager->Clear();
  // The local pointer keeps the hit alive after the manager has let it go, so its state can still
  // be read.
  EXPECT_FALSE(hit->IsFinished()) << "dropped unfinished";
  EXPECT_TRUE(manager->GetLiveHits().empty());
  EXPECT_FALSE(manager->HasTarget(target->GetId()));
}

}  // namespace
}  // namespace battle_test
