// The item services the lower libraries read the worn pieces through: an
// empty slot reads as nothing for the statuses, while the hero's own reads
// raise as the worn piece's guarded access does.
#include <gtest/gtest.h>

#include "Common/vornException.h"
#include "Global/ItemServices.h"
#include "Item/ItemServicesInstall.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"

namespace item_test {
namespace {

using vornSDK::Common::CNullPointerException;
using vornSDK::VTL::smart_ptr;

// Needs no item tables: the manager starts empty and each test builds its pieces by hand, setting
// just the fields that the services read.
class ItemServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallEmptyItemManager();
    InstallItemServices();
  }
  void TearDown() override { ReleaseItemManager(); }
  // Puts a bare item straight into the slot without a record, a bag entry or filing. The returned
  // pointer shares the worn object, so a test can go on setting fields after the item is worn.
  static smart_ptr<TItem> Wear(uint32_t kind, uint32_t part, uint32_t durability) {
    smart_ptr<TItem> item(new TItem);
    item->kind = kind;
    item->maxDurability = 50;
    item->durability = durability;
    GetItemManager()->SetEquipped(kind, part, item);
    return item;
  }
};

TEST_F(ItemServicesTest, EmptySlotsReadNothingWhileTheHerosOwnReadsRaise) {
  EXPECT_FALSE(IsEquipped(EquippedWeapon, 0));
  EXPECT_EQ(EquippedParam(EquippedArmour, 2, 0), 0);
  EXPECT_EQ(EquippedPower(EquippedRing, 0), 0);
  EXPECT_EQ(EquippedWeaponKind(), 0);
  EXPECT_EQ(EquippedDurability(EquippedRing, 0), 0u);
  EXPECT_NO_THROW(AddEquippedDurability(EquippedWeapon, 0, -5));
  // An empty ring slot reads as durability 0 but must not count as a worn out ring, so the service
  // has to look for the piece before its durability.
  EXPECT_FALSE(IsRingWornOut());
  EXPECT_THROW(WornWeaponBlade(0), CNullPointerException);
  EXPECT_THROW(WornWeaponKind(), CNullPointerException);
  EXPECT_THROW(WornDurability(EquippedRing), CNullPointerException);
  EXPECT_THROW(WearWorn(EquippedRing, -1), CNullPointerException);
}

TEST_F(ItemServicesTest, WornPiecesAreReadAndWornInTheirSlots) {
  const smart_ptr<TItem> weapon = Wear(EquippedWeapon, 0, 20);
  weapon->weaponValues[0] = 1.5f;
  weapon->weaponValues[1] = 0.25f;
  weapon->weaponKind = 0x20;
  weapon->params[3] = 7;
  const smart_ptr<TItem> legs = Wear(EquippedArmour, 2, 9);
  legs->params[6] = 4;
  // A ring that is worn and has durability 0 is the case that does count as worn out.
  const smart_ptr<TItem> ring = Wear(EquippedRing, 0, 0);

  EXPECT_TRUE(IsEquipped(EquippedArmour, 2));
  // Armour parts are separate slots: filling part 2 leaves part 1 empty.
  EXPECT_FALSE(IsEquipped(EquippedArmour, 1));
  EXPECT_EQ(EquippedParam(EquippedWeapon, 0, 3), 7);
  EXPECT_EQ(EquippedParam(EquippedArmour, 2, 6), 4);
  EXPECT_EQ(EquippedWeaponKind(), 0x20);
  EXPECT_EQ(WornWeaponKind(), 0x20);
  EXPECT_FLOAT_EQ(WornWeaponBlade(0), 1.5f);
  EXPECT_FLOAT_EQ(WornWeaponBlade(1), 0.25f);
  EXPECT_TRUE(IsRingWornOut());

  // Amounts are signed and are added to the durability: 9 - 4 = 5 for the legs, 20 - 15 = 5 for
  // the weapon and 0 + 3 = 3 for the ring, all under the maximum of 50.
  AddEquippedDurability(EquippedArmour, 2, -4);
  WearWorn(EquippedWeapon, -15);
  WearWorn(EquippedRing, 3);
  EXPECT_EQ(EquippedDurability(EquippedArmour, 2), 5u);
  EXPECT_EQ(WornDurability(EquippedWeapon), 5u);
  EXPECT_EQ(WornDurability(EquippedRing), 3u);
  EXPECT_FALSE(IsRingWornOut());
}

}  // namespace
}  // namespace item_test
