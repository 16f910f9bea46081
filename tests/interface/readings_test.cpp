// What the status panel and the target label read of the game: the tracker,
// the equipment with its sockets, the hero's status and class, and the enemy
// statuses, set by the test.
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "Status/TStatusManager.h"
#include "interface_fixture.h"

using interface_test::InterfaceTest;
using interface_test::QueuedQuadsOf;
using vornSDK::VTL::smart_ptr;

namespace {

// These tests write to state shared by the whole program: the button tracker, the charge
// thresholds and the item and status managers. Each test gets a new tracker, and TearDown puts the
// rest back so that no value reaches the next test.
class ReadingsTest : public InterfaceTest {
 protected:
  void SetUp() override {
    InterfaceTest::SetUp();
    SharedButtonTracker = smart_ptr<TButtonTracker>(new TButtonTracker(nullptr));
  }
  void TearDown() override {
    SharedButtonTracker.reset();
    ResetChargeGradeThresholds();
    ReleaseItemManager();
    ReleaseStatusManager();
    InterfaceTest::TearDown();
  }
  // Files the item with the manager before returning it. Both hold the same object, so fields that
  // a test sets afterwards, such as the icon name or the sockets, are seen by the manager as well.
  static smart_ptr<TItem> Item(uint32_t serial, uint32_t kind, uint32_t durability, uint32_t maximum) {
    smart_ptr<TItem> item(new TItem);
    item->serial = serial;
    item->kind = kind;
    item->durability = durability;
    item->maxDurability = maximum;
    GetItemManager()->FileItem(item);
    return item;
  }
};

TEST_F(ReadingsTest, ThePanelReadsTheTrackerTheEquipmentAndTheHero) {
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  hero.SetMaxHp(200);
  hero.SetHp(50);
  hero.SetHealPool(20);
  hero.GetCurrentClass().weaponLevels[2] = 3;  // weapon kind 4
  hero.GetCurrentClass().ringLevel = 2;
  smart_ptr<TItem> weapon = Item(10, TItem::KindWeapon, 30, 60);
  weapon->weaponKind = 4;
  weapon->sockets[0] = 1;
  // A socket names its content by serial, so this must match the item filed below as 11.
  weapon->socketSerials[0] = 11;
  weapon->sockets[1] = 1;  // a socket, empty: nothing drawn
  Item(11, 0x40, 0, 0)->iconName = "skill";
  GetItemManager()->SetEquipped(TItem::KindWeapon, 0, weapon);
  SharedButtonTracker->holdFrames[0] = 25;
  SharedButtonTracker->grades[0] = 2;

  const TStatusPanelView view = ReadStatusPanelView();
  EXPECT_FLOAT_EQ(view.hpRatio, 0.25f);
  EXPECT_FLOAT_EQ(view.healPoolRatio, 0.1f);
  EXPECT_EQ(view.hp, 50u);
  EXPECT_TRUE(view.weapon.equipped);
  EXPECT_EQ(view.weapon.level, 3);
  EXPECT_EQ(view.weapon.holdFrames, 25);
  EXPECT_EQ(view.weapon.holdGrade, 2);
  EXPECT_FLOAT_EQ(view.weapon.durability, 0.5f);
  TInterfaceManager& manager = *GetInterfaceManager();
  // Three cases: a socket with an item shows that item's icon, an empty socket shows nothing, and
  // a place without a socket shows the void hole.
  EXPECT_EQ(view.weapon.sockets[0], manager.GetSprite("skill"));
  EXPECT_EQ(view.weapon.sockets[1], nullptr);
  EXPECT_EQ(view.weapon.sockets[2], manager.GetSprite("hole_void00"));
  // No ring: all five empty holes, no rings, no bar.
  EXPECT_FALSE(view.ring.equipped);
  for (auto* socket : view.ring.sockets) EXPECT_EQ(socket, manager.GetSprite("hole_void00"));
  // The hero has a ring level of 2, but without a ring equipped the angle stays 0.
  EXPECT_EQ(TStatusPanel::RingAngle(view.ring, 0), 0.0f);
  EXPECT_EQ(view.ring.durability, 0.0f);

  EXPECT_EQ(ReadStatusPanelControls().weaponHoldFrames, 25);
  manager.statusPanel.Draw();
  EXPECT_EQ(QueuedQuadsOf("icon.ptx/i_itm2").size(), 1u);
}

// Each ring fills between the threshold before it and its own. With 30 frames held, the first is
// past 20 and full; the second is at (30 - 20) / (40 - 20) = 0.5, which is 180 degrees.
TEST_F(ReadingsTest, RingsFillAlongTheTrackersSharedThresholds) {
  ChargeGradeThresholds[0] = 20;
  ChargeGradeThresholds[1] = 40;
  TStatusPanelSide side;
  side.equipped = true;
  side.level = 5;
  side.holdFrames = 30;
  side.holdGrade = 1;
  EXPECT_EQ(TStatusPanel::RingAngle(side, 0), 360.0f);
  EXPECT_EQ(TStatusPanel::RingAngle(side, 1), 180.0f);
}

TEST_F(ReadingsTest, TheLabelNamesTheEnemyWhileItsStatusIsThere) {
  TMonsterData kind;
  kind.Name = "Slime";
  smart_ptr<TEnemyStatus> slime(new TEnemyStatus);
  slime->Level = 3;
  slime->Hp = 37;
  slime->MaxHp = 100;
  // The status keeps a plain pointer to this local, so kind is declared before slime and outlives
  // it.
  slime->MonsterData = &kind;
  GetStatusManager()->AddEnemyStatus(42, slime);
  TTargetLabel& label = GetInterfaceManager()->GetTargetLabel();
  label.Show(42);
  // Update is what reads the enemy's status into the line and the bar; 37 of 100 gives 47 of 128.
  label.Update();
  EXPECT_EQ(label.GetText(), TTargetLabel::FormatLine("Slime", 3));
  EXPECT_EQ(label.GetBarWidth(), 47);
  // The enemy leaves: the last line and bar stay.
  GetStatusManager()->RemoveStatus(42);
  // The test still holds the status, so it can be changed after the removal. A label still reading
  // it would show a full bar of 128.
  slime->Hp = 100;
  label.Update();
  EXPECT_EQ(label.GetBarWidth(), 47);
}

}  // namespace
