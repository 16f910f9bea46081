// The hero's neutral and town states on foot: the equipment shortcuts, the
// walk and strafe motions with their turning, the menu button, the town's
// rules, and the event figure's state.
#include <gtest/gtest.h>

#include "Camera/CurrentCamera.h"
#include "Char/TCharacterControl.h"
#include "Char/charstate/HeroFieldKeys.h"
#include "Char/charstate/TEventCharState.h"
#include "Char/charstate/THeroNeutralState.h"
#include "Char/charstate/THeroTownState.h"
#include "Char/composite/TButtonEvent.h"
#include "Event/FieldMenuFactory.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Global/GameState.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "hero_fixture.h"

namespace hero_test {
namespace {

constexpr int KeyQ = 0x51, KeyW = 0x57;
// Holds for the digits 0 to 9, whose key codes follow one another from 0x30: Key(2) is 0x32.
constexpr int Key(int number) { return 0x30 + number; }

float Facing(const TCharacter& character) { return FacingAngle(character.GetDirection()); }

using Texts = std::vector<std::string>;

class FieldMovementTest : public HeroTest {
 protected:
  // A plain press queued while the hero waits.
  void QueuePlainPress() {
    // One held frame and three empty ones make the shortest release, a hold of 3. Track is used
    // and not Frame, so the hero isn't updated and can't take the input out of the queue
    // meanwhile.
    for (uint32_t word : {RingButton, 0u, 0u, 0u}) Track(word);
    hero->GetButtonEvent().AddAttackQueue();
  }
};

TEST_F(FieldMovementTest, QAndWShowTheirNoticeOnlyWhenTheChoiceChanges) {
  // The same run is made in the neutral state the fixture gives and then in the town state, since
  // both must answer the shortcuts alike.
  for (bool town : {false, true}) {
    GetInterfaceManager()->GetNoticeBanner().Reset();
    if (town) Give(new THeroTownState(hero.get()));
    SelectedEquipmentKind = TItem::KindWeapon;
    // The weapon is already selected, so Q changes nothing. Of the three presses that follow, the
    // second W is silent for the same reason, which leaves two notices.
    Frame(0, {KeyQ});
    EXPECT_EQ(Notices(), Texts{}) << town;
    Frame(0, {KeyW});
    Frame(0, {KeyW});
    Frame(0, {KeyQ});
    EXPECT_EQ(Notices(), (Texts{"指輪に切り替えました", "武器に切り替えました"})) << town;
    EXPECT_EQ(SelectedEquipmentKind, TItem::KindWeapon) << town;
  }
}

TEST_F(FieldMovementTest, ANumberKeyEquipsThatEntryOfTheListingOrSaysWhyNot) {
  // With the fixture's weapon this makes three in the bag, and the number keys count them in the
  // order they were added: the fixture's, this one, then the refused one.
  auto second = BagItem(5002, TItem::KindWeapon, 11);
  auto refused = BagItem(5003, TItem::KindWeapon, 12);
  refused->requiredLevel = 8;  // the class is at 7
  auto otherRing = BagItem(6002, TItem::KindRing, 13);
  struct Case {
    const char* name;
    uint32_t kind;
    int number;
    uint32_t sound;
    TItem* weapon;
    TItem* ring;
  };
  // The rows build on each other: once the second weapon is worn it stays on, so the refused third
  // must leave it there and choosing a ring must not touch it. Sound 3 answers an entry that
  // doesn't exist, 5 a change and 25 a refusal.
  const Case cases[] = {
      {"a fourth weapon of three", TItem::KindWeapon, 4, 3, weapon.get(), ring.get()},
      {"the second weapon", TItem::KindWeapon, 2, 5, second.get(), ring.get()},
      {"a weapon the class may not wear", TItem::KindWeapon, 3, 25, second.get(), ring.get()},
      {"the second ring", TItem::KindRing, 2, 5, second.get(), otherRing.get()},
  };
  for (const Case& c : cases) {
    SelectedEquipmentKind = c.kind;
    // A sound from the row before may still be playing and would be taken for this row's answer.
    Hush();
    Frame(0, {Key(c.number)});
    for (uint32_t id : {3u, 5u, 25u}) EXPECT_EQ(Sounded(id), id == c.sound) << c.name << " se " << id;
    EXPECT_EQ(GetItemManager()->GetEquipped(TItem::KindWeapon, 0).get(), c.weapon) << c.name;
    EXPECT_EQ(GetItemManager()->GetEquipped(TItem::KindRing, 0).get(), c.ring) << c.name;
  }
}

TEST_F(FieldMovementTest, EquippingEmptiesTheQueueAndRestartsTheChargeOfThatButton) {
  Give(new THeroTownState(hero.get()));
  BagItem(5002, TItem::KindWeapon, 11);
  QueuePlainPress();
  // 35 frames bring both buttons to grade 3. The weapon's charge is index 0 and the ring's index
  // 1, so the checks below can tell that only the weapon's starts again.
  for (int i = 0; i < 35; ++i) Frame(WeaponButton | RingButton);
  ASSERT_EQ(SharedButtonTracker->grades[0], 3);
  // The buttons stay down in the frame of the key press; letting go would end the charge by itself
  // and prove nothing about the equipping.
  Frame(WeaponButton | RingButton, {Key(2)});
  EXPECT_EQ(hero->GetButtonEvent().GetQueueLength(), 0u);
  EXPECT_EQ(SharedButtonTracker->holdFrames[0], 0);
  EXPECT_EQ(SharedButtonTracker->grades[0], 0);
  EXPECT_EQ(SharedButtonTracker->grades[1], 3);
}

TEST_F(FieldMovementTest, ShortcutsWaitWhileTheHeroStrafesOrPlaysAnotherMotion) {
  HeldButtonLatch = 1;
  Frame(0, {KeyW});
  HeldButtonLatch = 0;
  // The motion is set straight on the mesh. The frame that finds it running ignores W but brings
  // the hero back to motion 0, so the same key works one frame later.
  hero->GetMainMesh()->motion = 50;
  Frame(0, {KeyW});
  EXPECT_EQ(Notices(), Texts{});
  EXPECT_EQ(SelectedEquipmentKind, TItem::KindWeapon);
  ASSERT_EQ(Motion(), 0u);
  Frame(0, {KeyW});
  EXPECT_EQ(SelectedEquipmentKind, TItem::KindRing);
}

TEST_F(FieldMovementTest, WalkingStartsWithItsStartMotionAndLoopsOnTheNext) {
  Frame(Up);
  EXPECT_EQ(Motion(), 1u);
  RunUntilMotionChanges(Up);
  EXPECT_EQ(Motion(), 2u);
  // Changing direction while walking keeps the looping motion; the start motion 1 is played only
  // when setting out from a stand.
  Frame(Left);
  EXPECT_EQ(Motion(), 2u);
  Frame(0);
  EXPECT_EQ(Motion(), 0u);
}

TEST_F(FieldMovementTest, StrafingPicksItsMotionByTheFirstBitAndFacesTheCameraEvenStandingStill) {
  HeldButtonLatch = 1;
  struct Case {
    uint32_t word;
    uint32_t motion;
  };
  // Up and down are looked at before left and right: Up with Left gives 101 and not 105, Down with
  // Right 103 and not 107. Each of the four has its looping motion on the next number, as 101
  // leads to 102.
  for (const Case& c : {Case{Up | Left, 101}, Case{Down | Right, 103}, Case{Left, 105}, Case{Right, 107},
                        Case{0, 0}}) {
    Frame(c.word);
    EXPECT_EQ(Motion(), c.motion) << c.word;
  }
  // The camera looks along +x now: a frame with no direction turns the hero
  // by 1 / 2.4 of the way there.
  SetCurrentCamera(CameraLookingAt(D3DXVECTOR3(5, 0, 0)));
  // Nothing has turned him so far, because the fixture's camera looks along +z, the way he already
  // faced.
  ASSERT_NEAR(Facing(*hero), 0.0f, 1e-3f);
  Frame(0);
  EXPECT_NEAR(Facing(*hero), -90.0f / 2.4f, 0.05f);
  Frame(Up | Left);
  EXPECT_EQ(Motion(), 101u);
  RunUntilMotionChanges(Up | Left);
  EXPECT_EQ(Motion(), 102u);
}

TEST_F(FieldMovementTest, WalkingTurnsTowardThePadDirection) {
  Frame(Right);
  // Right lies at -90 degrees, and one frame covers 1 / 2.4 of the way, which is -37.5.
  EXPECT_NEAR(Facing(*hero), -90.0f / 2.4f, 0.05f);
}

TEST_F(FieldMovementTest, TheMenuButtonOpensTheMenuOnlyOnTheGroundAndWhenNoEventRuns) {
  struct Case {
    const char* name;
    bool airborne, busy, town;
    bool opens;
  };
  const Case cases[] = {
      {"standing", false, false, false, true},  {"airborne", true, false, false, false},
      {"event running", false, true, false, false}, {"town, standing", false, false, true, true},
      {"town, event running", false, true, true, false},
  };
  // The item menu itself stands above the hero: a command that ends at once.
  struct MenuStandIn : TEventCommand {
    bool Execute() override { return done = true; }
    uint32_t GetChannel() const override { return EventChannelMain; }
    bool IsDone() override { return done; }
  };
  FieldMenuFactory.makeMainMenu = []() -> TEventCommand* { return new MenuStandIn; };
  for (const Case& c : cases) {
    // Drops the events started and the event left running by the row before. The hero's event
    // object goes with the old manager and has to be added to the new one.
    ReleaseEventManager();
    GetEventManager()->AddEventObject(smart_ptr<TEventObject>(new TEventObject(hero.get())));
    if (c.busy) GetEventManager()->BeginEvent();
    MenuRequestFlag = 0;
    if (c.town) {
      Give(new THeroTownState(hero.get()));
    } else {
      Give(new THeroNeutralState(hero.get()));
    }
    hero->GetCollisionQuery()->hitFloor = c.airborne ? 0 : 1;
    // One frame without buttons, so that the menu button in the next counts as a fresh press.
    Frame(0);
    Frame(MenuButton);
    EXPECT_EQ(MenuRequestFlag, c.opens ? 1 : 0) << c.name;
    const auto& started = GetEventManager()->GetStartedEvents();
    EXPECT_EQ(started.size(), c.opens ? 1u : 0u) << c.name;
    if (c.opens && !started.empty()) {
      EXPECT_EQ(started[0].first, "MainMenu") << c.name;
    }
    // Not opened, this frame's check press is offered instead (in town not
    // while an event runs).
    EXPECT_EQ(hero->GetButtonEvent().checkPress, c.opens || (c.town && c.busy) ? 0 : 1) << c.name;
  }
  FieldMenuFactory = TFieldMenuFactory();
}

TEST_F(FieldMovementTest, WhileTheMenuIsOpenTheHeroStandsAndFalls) {
  Frame(Up);
  ASSERT_EQ(Motion(), 1u);
  MenuRequestFlag = 1;
  hero->GetCollisionQuery()->hitFloor = 0;
  // Direction and shortcut are both ignored while the flag is set, but the fall goes on: one frame
  // off the floor gives a speed of -0.02.
  Frame(Right, {KeyW});
  EXPECT_EQ(Motion(), 0u);
  EXPECT_FLOAT_EQ(hero->GetVelocity()->y, -0.02f);
  EXPECT_EQ(Notices(), Texts{});
}

TEST_F(FieldMovementTest, InTownReleasesQueueNothingAndEventsLeaveTheHeroStandingStill) {
  Give(new THeroTownState(hero.get()));
  // The hero is updated on every frame of the release, since it is his state that must refuse to
  // queue it. The durability staying at the fixture's 50 shows that no attack was made either.
  Release(WeaponButton, 35, 0, true);
  Release(RingButton | WeaponButton, 3, 0, true);
  EXPECT_EQ(hero->GetButtonEvent().GetQueueLength(), 0u);
  EXPECT_EQ(Weapon().GetDurability(), 50u);
  Frame(Up);
  ASSERT_EQ(Motion(), 1u);
  GetEventManager()->BeginEvent();
  const float facing = Facing(*hero);
  Frame(Right);
  EXPECT_EQ(Motion(), 0u);
  EXPECT_FLOAT_EQ(Facing(*hero), facing);
  // Ends the event begun above; the same direction that was ignored then moves and turns him
  // again.
  GetEventManager()->Reset();
  Frame(Right);
  EXPECT_EQ(Motion(), 1u);
  EXPECT_NE(Facing(*hero), facing);
}

TEST_F(FieldMovementTest, AnEventFigureKeepsARunningMotionAndFallsUntilItLands) {
  auto figure = character_test::MakeCharacter(scene, {2, 3, 0}, 0.5f, TCharacter::RankEventFigure, &mesh);
  figure->GetMainMesh()->motion = 5;
  figure->GetMainMesh()->frame = 2;
  // Motion 5 is already running, so the state leaves it at frame 2. Asking for 7 below is a real
  // change and starts at frame 0.
  figure->ChangeState(smart_ptr<TCharState>(new TEventCharState(figure.get(), 5)));
  EXPECT_EQ(figure->GetMainMesh()->frame, 2u);
  figure->ChangeState(smart_ptr<TCharState>(new TEventCharState(figure.get(), 7)));
  EXPECT_EQ(figure->GetMainMesh()->motion, 7u);
  EXPECT_EQ(figure->GetMainMesh()->frame, 0u);

  figure->GetCollisionQuery()->hitFloor = 0;
  for (int frame = 1; frame <= 3; ++frame) {
    figure->Update();
    // The speed grows by -0.02 a frame and the displacement is that frame's step, not the distance
    // so far: the third frame gives -0.06 for both, where a sum would be -0.12.
    EXPECT_NEAR(figure->GetVelocity()->y, -0.02f * frame, 1e-6f) << frame;
    EXPECT_NEAR(figure->GetDisplacement()->y, -0.02f * frame, 1e-6f) << frame;
  }
  figure->GetCollisionQuery()->hitFloor = 1;
  figure->Update();
  EXPECT_EQ(*figure->GetVelocity(), D3DXVECTOR3(0, 0, 0));
  EXPECT_EQ(*figure->GetDisplacement(), D3DXVECTOR3(0, 0, 0));
  // Its motion loops.
  for (int i = 0; i < 8; ++i) figure->Update();
  EXPECT_EQ(figure->GetMainMesh()->motion, 7u);
}

}  // namespace
}  // namespace hero_test
