// A consumable used in a dungeon: what it gives the hero, its allies close by
// and the equipment at the end of motion 123, the return warp, and the item
// used up only then.
#include <gtest/gtest.h>
#include <platform/dsound_testing.h>

#include "Char/charstate/THeroNeutralState.h"
#include "Char/charstate/THeroReturnState.h"
#include "Char/composite/TBattleMethod.h"
#include "Char/composite/TButtonEvent.h"
#include "Common/vornException.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Item/TItemManager.h"
#include "Status/TStatusManager.h"
#include "hero_fixture.h"
#include "support/monster_kinds.h"

namespace hero_test {
namespace {

// Uses up a consumable filed in the bag under one fixed serial and checks what reaches the hero,
// its allies and the equipment. A test sets the amounts on the item, gives the hero a
// THeroReturnState that knows the item by its serial, and steps frames until motion 123 gives way.
// Results are then read from hit points, durability, effect timers, the event manager's lists and
// the sounds. The hero starts at 100 of 200 hit points, weapon and ring at 50 durability.
constexpr uint32_t Serial = 400;

class ItemUseTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    Status().SetMaxHp(200);
    Status().SetHp(100);
  }
  TItem& Consumable(uint32_t itemId, uint16_t heal, uint16_t weaponRepair, uint16_t ringRepair, uint16_t cure) {
    item = BagItem(itemId, 0x1, Serial);
    // The amounts go straight onto the filed item, so they must be in place before the state
    // reaches the end of motion 123 and applies them.
    item->recovery[TItem::HitPointRecovery] = heal;
    item->recovery[TItem::WeaponRepair] = weaponRepair;
    item->recovery[TItem::RingRepair] = ringRepair;
    item->recovery[TItem::Cure] = cure;
    return *item;
  }
  // An event figure at x with voices, an ally status (hit points 10 of 100)
  // when asked.
  smart_ptr<TCharacter> Figure(uint32_t number, float x, bool ally) {
    auto figure = character_test::MakeCharacter(scene, {x, 0, 0}, 0.5f, TCharacter::RankEventFigure, &mesh);
    figure->LoadVoices("character00.tbl");
    GetEventManager()->AddEventObject(smart_ptr<TEventObject>(new TEventObject(number, figure)));
    if (ally) {
      vorn_test::FileMonsterKind(1);
      smart_ptr<TAllyStatus> status(new TAllyStatus(hero->GetId(), 1, 1, 0));
      // Set after construction so that a heal of 30 fits under the maximum: 10 + 30 = 40 of 100.
      status->MaxHp = 100;
      status->Hp = 10;
      GetStatusManager()->AddAllyStatus(figure->GetId(), status);
    }
    return figure;
  }
  uint32_t AllyHp(const TCharacter& figure) const { return GetStatusManager()->GetAllyStatus(figure.GetId())->Hp; }
  bool VoiceSounded(const TCharacter& character) const { return character.GetVoiceBank()->Find(201)->IsPlaying(); }
  // Frames until motion 123 has given way (at most 10).
  void UseUp() {
    // Running out of frames raises no failure here, so a test has to notice it through its own
    // checks.
    for (int i = 0; i < 10 && Motion() == 123u; ++i) Frame();
  }
  std::vector<const TEventManager::TPlayedEffect*> Played(uint32_t effect) const {
    std::vector<const TEventManager::TPlayedEffect*> found;
    for (const auto& played : GetEventManager()->GetPlayedEffects()) {
      // These pointers lead into the manager's own list; read them before stepping another frame,
      // which may add to it.
      if (played.effectNo == effect) found.push_back(&played);
    }
    return found;
  }
  bool ItemOwned() const { return static_cast<bool>(GetItemManager()->GetItem(Serial)); }

  smart_ptr<TItem> item;
};

TEST_F(ItemUseTest, AHealGoesToTheHeroAndToAlliesNearerThanFourWhileEveryFigureCallsOut) {
  Consumable(5100, 30, 0, 0, 0);
  // The two distances enclose the limit: 3.9 is healed, exactly 4.0 is not.
  auto near = Figure(1, 3.9f, true);
  auto far = Figure(2, 4.0f, true);
  auto bystander = Figure(3, 1.0f, false);  // no ally status: skipped
  Give(new THeroReturnState(hero.get(), Serial));
  UseUp();
  EXPECT_EQ(Motion(), 124u);
  EXPECT_EQ(Status().GetHp(), 130u);
  EXPECT_TRUE(Sounded(100));
  const auto heal = Played(591);
  ASSERT_EQ(heal.size(), 1u);
  CFrame* body = hero->GetBodyNode().get();
  EXPECT_EQ(heal[0]->positionFrame, body);
  EXPECT_EQ(heal[0]->local, body);
  EXPECT_EQ(heal[0]->owner, nullptr);
  // Calling out depends on neither distance nor ally status, so the far figure and the bystander
  // are expected here too.
  for (const TCharacter* figure : {hero.get(), near.get(), far.get(), bystander.get()}) {
    EXPECT_TRUE(VoiceSounded(*figure)) << figure->GetId();
  }
  EXPECT_EQ(AllyHp(*near), 40u);
  EXPECT_EQ(AllyHp(*far), 10u);
  const auto allyHeal = Played(703);
  // One effect for three figures: the far ally and the bystander, who stands closer but has no
  // ally status, get none.
  ASSERT_EQ(allyHeal.size(), 1u);
  EXPECT_EQ(allyHeal[0]->positionFrame, near->GetBodyNode().get());
  EXPECT_EQ(allyHeal[0]->local, near->GetBodyNode().get());
  EXPECT_FALSE(ItemOwned());
  EXPECT_FALSE(GetItemManager()->IsInBag(Serial));
  RunUntilMotionChanges();
  EXPECT_NE(StateAs<THeroNeutralState>(), nullptr);
}

TEST_F(ItemUseTest, EachValueAppliedPlaysTheRecoverySoundOnce) {
  Consumable(5101, 30, 20, 10, 0);
  GetEventManager()->RemoveEventObject(0);  // no event characters: no voices
  // A running total, so the test works with the difference; it is taken before the state is given,
  // so a sound at the start would count as well.
  const uint64_t before = platform::SoundPlayCount();
  Give(new THeroReturnState(hero.get(), Serial));
  UseUp();
  // One play each for the heal, the weapon repair and the ring repair; the cure of 0 adds none.
  EXPECT_EQ(platform::SoundPlayCount() - before, 3u);
  EXPECT_EQ(Weapon().GetDurability(), 70u);
  EXPECT_EQ(Ring().GetDurability(), 60u);
  EXPECT_EQ(Played(287).size(), 2u);
}

TEST_F(ItemUseTest, ARepairWithoutThatEquipmentDoesNothingForIt) {
  Consumable(5102, 0, 20, 10, 0);
  // The ring leaves its slot, but Ring() still reads the fixture's own pointer, which is how the
  // untouched 50 can be checked below.
  GetItemManager()->SetEquipped(TItem::KindRing, 0, {});
  GetEventManager()->RemoveEventObject(0);
  const uint64_t before = platform::SoundPlayCount();
  Give(new THeroReturnState(hero.get(), Serial));
  UseUp();
  EXPECT_EQ(platform::SoundPlayCount() - before, 1u);
  EXPECT_EQ(Weapon().GetDurability(), 70u);
  EXPECT_EQ(Ring().GetDurability(), 50u);
  EXPECT_EQ(Status().GetHp(), 100u);
}

TEST_F(ItemUseTest, ACureEndsTheKindFiveEffectOnly) {
  auto* method = new character_test::TSphereBattleMethod(hero.get(), {0.5f}, 0.5f);
  hero->SetBattleMethod(smart_ptr<TBattleMethod>(method));
  method->kind5Timer = 300;
  method->kind2Timer = 200;
  Consumable(5103, 0, 0, 0, 1);
  Give(new THeroReturnState(hero.get(), Serial));
  UseUp();
  EXPECT_EQ(method->kind5Timer, 0);
  // The exact 200 also shows that the frames stepped here do not count this timer down.
  EXPECT_EQ(method->kind2Timer, 200);
}

TEST_F(ItemUseTest, TheReturnItemWarpsAndIsGoneInTheSameFrame) {
  Consumable(999, 0, 0, 0, 0);
  Give(new THeroReturnState(hero.get(), Serial));
  // A reference to the live list, so the loop sees the event in the frame that starts it.
  const auto& started = GetEventManager()->GetStartedEvents();
  for (int i = 0; i < 10 && started.empty(); ++i) {
    Frame();
    // Checked in each frame: the item is owned up to the warp and gone once the warp has started,
    // with no frame in between.
    EXPECT_EQ(ItemOwned(), started.empty()) << i;
  }
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], (TEventManager::StartedEvent{"ReturnChange", ""}));
  EXPECT_TRUE(Sounded(24));
}

TEST_F(ItemUseTest, AStateHandedOverBeforeTheEndLeavesTheItemUnusedAndEmptiesTheQueue) {
  Consumable(5104, 30, 0, 0, 0);
  Give(new THeroReturnState(hero.get(), Serial));
  Frame();
  for (uint32_t word : {RingButton, 0u, 0u, 0u}) Track(word);
  // Track leaves the hero's update out, so the finished ring press is put into the queue by hand.
  hero->GetButtonEvent().AddAttackQueue();
  Give(new THeroNeutralState(hero.get()));
  EXPECT_TRUE(ItemOwned());
  EXPECT_EQ(Status().GetHp(), 100u);
  EXPECT_EQ(hero->GetButtonEvent().GetQueueLength(), 0u);
}

TEST_F(ItemUseTest, AnItemGoneFromItsSerialRaisesBeforeAnythingIsApplied) {
  Consumable(5105, 30, 0, 0, 0);
  Give(new THeroReturnState(hero.get(), Serial));
  // The state was made while the item existed; the lookup by serial at the end of the motion is
  // what fails.
  GetItemManager()->DeleteItemBySerial(Serial);
  bool raised = false;
  for (int i = 0; i < 10 && !raised; ++i) {
    try {
      Frame();
    } catch (const vornSDK::Common::CNullPointerException&) {
      raised = true;
    }
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(Status().GetHp(), 100u);
  EXPECT_FALSE(Sounded(100));
}

}  // namespace
}  // namespace hero_test
