// The bag a new game starts with on the sample game: the items the menu's
// road needs (weapons to wear, a fixed one with filled sockets, rings, hands
// armour, general items for every kind of use).
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "item_menu_fixture.h"

namespace menu_test {
namespace {

TEST_F(ItemMenuTest, ANewGameBagHoldsWhatTheMenuRoadNeedsAndAllButOneRingFitTheFirstClass) {
  TItemManager::Reset();
  TItemManager& items = *GetItemManager();
  std::vector<TItemManager::ItemPtr> bag;
  for (const auto& entry : items.GetBag()) bag.push_back(entry.second);
  ASSERT_EQ(bag.size(), 11u) << "the worn body armour and ten items";

  struct Case {
    uint32_t id;
    uint32_t kind;
    bool wearable;  // by class bit 0x1 at level 1 (equipment only)
  } cases[] = {{15050, TItem::KindArmour, true}, {3250, TItem::KindPlain, false},  {3050, TItem::KindPlain, false},
               {3550, TItem::KindBuildup, false}, {3750, TItem::KindPlain, false},  {4100, TItem::KindWeapon, true},
               {4101, TItem::KindWeapon, true},  {4102, TItem::KindArmour, true}, {4103, TItem::KindRing, true},
               {4104, TItem::KindRing, true},    {4105, TItem::KindRing, false}};
  THeroStatus& status = *GetStatusManager()->GetHeroStatus();
  status.GetCurrentClass().level = 1;
  for (size_t i = 0; i < bag.size(); ++i) {
    const TItem& item = *bag[i];
    SCOPED_TRACE(item.itemId);
    EXPECT_EQ(item.itemId, cases[i].id);
    EXPECT_EQ(item.kind, cases[i].kind);
    if ((item.kind & (TItem::KindWeapon | TItem::KindRing | TItem::KindArmour)) == 0) continue;
    EXPECT_EQ(items.Equip(bag[i]), cases[i].wearable);
  }
  EXPECT_EQ(bag[10]->requiredLevel, 2u) << "the ring for a later level";
  EXPECT_EQ(bag[7]->armourPart, 1u) << "hands";

  EXPECT_GT(bag[2]->recovery[TItem::HitPointRecovery], 0);
  EXPECT_GT(bag[1]->recovery[TItem::WeaponRepair], 0) << "both repairs";
  EXPECT_GT(bag[1]->recovery[TItem::RingRepair], 0) << "both repairs";
  EXPECT_GT(bag[4]->recovery[TItem::Cure], 0);

  const TItem& fixed = *bag[6];
  EXPECT_EQ(fixed.fixed, 1);
  ASSERT_NE(fixed.socketSerials[0], 0u);
  EXPECT_EQ(items.GetItem(fixed.socketSerials[0])->kind, TItem::KindSkill) << "socket 0";
  ASSERT_NE(fixed.lowerSocketSerials[0], 0u);
  EXPECT_EQ(items.GetItem(fixed.lowerSocketSerials[0])->kind, TItem::KindBuildup) << "socket 5";
  EXPECT_EQ(bag[5]->fixed, 0);
}

}  // namespace
}  // namespace menu_test
