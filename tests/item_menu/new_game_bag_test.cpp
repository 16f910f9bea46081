// The bag a new game starts with on the sample game: the extra dungeon's four
// weapons, one for each group of classes, and its six rings, beside the worn
// body armour.
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "item_menu_fixture.h"

namespace menu_test {
namespace {

TEST_F(ItemMenuTest, ANewGameBagHoldsTheWeaponsOfEveryClassAndSixRingsAllButOneForTheFirstLevel) {
  TItemManager::Reset();
  TItemManager& items = *GetItemManager();
  std::vector<TItemManager::ItemPtr> bag;
  for (const auto& entry : items.GetBag()) bag.push_back(entry.second);
  ASSERT_EQ(bag.size(), 11u) << "the worn body armour and ten items";

  struct Case {
    uint32_t id;
    uint32_t kind;
    bool wearable;  // by the soldier (class bit 0x1) at level 1
  } cases[] = {{15050, TItem::KindArmour, true}, {3250, TItem::KindWeapon, true}, {3050, TItem::KindWeapon, false},
               {3550, TItem::KindWeapon, false}, {3750, TItem::KindWeapon, false}, {4100, TItem::KindRing, true},
               {4101, TItem::KindRing, true},    {4102, TItem::KindRing, true},    {4103, TItem::KindRing, true},
               {4104, TItem::KindRing, true},    {4105, TItem::KindRing, false}};
  THeroStatus& status = *GetStatusManager()->GetHeroStatus();
  status.GetCurrentClass().level = 1;
  for (size_t i = 0; i < bag.size(); ++i) {
    const TItem& item = *bag[i];
    SCOPED_TRACE(item.itemId);
    EXPECT_EQ(item.itemId, cases[i].id);
    EXPECT_EQ(item.kind, cases[i].kind);
    EXPECT_EQ(items.Equip(bag[i]), cases[i].wearable);
  }
  EXPECT_EQ(bag[10]->requiredLevel, 2u) << "the ring for a later level";

  // Each of the twenty classes wears exactly one of the four weapons: the
  // one the extra dungeon's weapon chest gives it.
  const std::pair<uint32_t, uint32_t> groups[] = {{0x10 | 0x80 | 0x20000, 3050},
                                                  {0x1 | 0x20 | 0x40 | 0x400 | 0x2000 | 0x4000 | 0x40000, 3250},
                                                  {0x2 | 0x8 | 0x10000, 3550},
                                                  {0x4 | 0x100 | 0x200 | 0x800 | 0x1000 | 0x8000 | 0x80000, 3750}};
  for (const auto& [classes, weapon] : groups) {
    const TItemManager::ItemPtr item = items.CreateItem(weapon);
    EXPECT_EQ(item->classMask, classes) << weapon;
  }
  // Every class may wear the three plain rings the ring chest may give.
  for (uint32_t ring = 4100; ring <= 4102; ++ring) EXPECT_EQ(items.CreateItem(ring)->classMask, 0xFFFFFu) << ring;
}

}  // namespace
}  // namespace menu_test
