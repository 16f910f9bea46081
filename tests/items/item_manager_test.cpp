// The item manager's new game, its save block and another chapter's block.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Global/SaveStream.h"
#include "formats/save_file_writer.h"
#include "item_fixture.h"
#include "support/memory_stream.h"

namespace item_test {
namespace {

using namespace vorn_tools;
using vornSDK::VTL::smart_ptr;

// Returns the ids in the map's own iteration order and keeps duplicates, so the list comparisons
// below test order and number as well as content.
std::vector<uint32_t> Ids(const TItemManager::ItemMap& items) {
  std::vector<uint32_t> ids;
  for (const auto& [serial, item] : items) ids.push_back(item->itemId);
  return ids;
}

class ItemManagerTest : public ItemTest {
 protected:
  // The rows go in before a test calls Load(), so a test can still append rows of its own to files
  // first, as the test of another chapter's block does.
  void SetUp() override { AddStartingRows(); }
};

TEST_F(ItemManagerTest, ANewGameLearnsSixWearsTheBodyArmourAndFillsTheBag) {
  TItemManager& items = Load();
  EXPECT_EQ(Ids(items.GetLearned()), (std::vector<uint32_t>{7001, 7101, 7201, 7301, 7401, 7501}));
  const smart_ptr<TItem> body = items.GetEquipped(TItem::KindArmour, 0);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->itemId, 15050u);
  // Wearing an item does not take it out of the bag: the armour is in its slot and also heads the
  // bag list below.
  EXPECT_TRUE(items.IsInBag(body->serial));
  EXPECT_EQ(Ids(items.GetBag()),
            (std::vector<uint32_t>{15050, 3250, 3050, 3550, 3750, 4100, 4101, 4102, 4103, 4104, 4105}));
  // A new game's reset makes all anew; the serials go on counting.
  const uint32_t before = body->serial;
  // From here the test goes through GetItemManager(), since items was bound to the manager that
  // this call replaces.
  TItemManager::Reset();
  EXPECT_GT(GetItemManager()->GetEquipped(TItem::KindArmour, 0)->serial, before);
  EXPECT_TRUE(body) << "a holder keeps an item of the old manager alive";
}

TEST_F(ItemManagerTest, SaveWritesWornItemsThenTheRestAndLoadGivesNewSerials) {
  TItemManager& items = Load();
  // A copy, because the loop further down removes items from the inventory while it walks this
  // map.
  const TItemManager::ItemMap bag = items.GetBag();
  smart_ptr<TItem> weapon;
  for (const auto& [serial, item] : bag) {
    if (item->itemId == 4100) weapon = item;
  }
  ASSERT_TRUE(weapon);
  // The weapon goes into its slot by hand, as the new game is only seen to put on the armour. It
  // stays in the bag as well, so it still counts among the five below.
  items.SetEquipped(TItem::KindWeapon, 0, weapon);
  // Keep five in the bag: the two worn ones and three more.
  for (const auto& [serial, item] : bag) {
    // Six of the eleven go: 4101 to 4105 and 3750. What stays is 15050, 3250, 3050, 3550 and 4100.
    if ((item->itemId >= 4101 && item->itemId <= 4105) || item->itemId == 3750) items.RemoveFromInventory(serial);
  }
  ASSERT_EQ(items.GetBag().size(), 5u);
  auto out = SaveStream();
  items.Save(out);
  const Bytes written = Contents(out);
  const uint32_t block = 100;
  const uint32_t learnedBlocks = 6;
  // Five one-byte slot flags and three four-byte counts make 17 bytes. Five bag items and six
  // learned ones add eleven blocks of 100, so the whole is 1117 bytes.
  ASSERT_EQ(written.size(), 5 + 4 * 3 + block * (5 + learnedBlocks));
  EXPECT_EQ(written[0], 1);
  // A block follows only a flag of 1. The weapon's block fills bytes 1 to 100, so the ring's flag
  // is at 101 and the first armour flag at 102. The armour's block then moves the next two flags
  // to 203 and 204.
  EXPECT_EQ(written[1 + block], 0) << "no ring";
  EXPECT_EQ(written[2 + block], 1);
  EXPECT_EQ(written[3 + 2 * block], 0);
  EXPECT_EQ(written[4 + 2 * block], 0);
  // The worn weapon and armour were written with their slots and are not repeated here, so five
  // bag items give a count of 3.
  EXPECT_EQ(written[5 + 2 * block], 3) << "the bag count is the blocks that follow";

  const uint32_t oldWeapon = weapon->serial;
  Rewind(out);
  items.Load(out);
  ASSERT_TRUE(items.GetEquipped(TItem::KindWeapon, 0));
  EXPECT_EQ(items.GetEquipped(TItem::KindWeapon, 0)->itemId, 4100u);
  EXPECT_NE(items.GetEquipped(TItem::KindWeapon, 0)->serial, oldWeapon);
  EXPECT_EQ(items.GetEquipped(TItem::KindArmour, 0)->itemId, 15050u);
  // Loading replaces what the manager held, and the two worn items are put back in the bag beside
  // the three others: 2 + 3 = 5.
  EXPECT_EQ(items.GetBag().size(), 5u);
  EXPECT_EQ(items.GetLearned().size(), 6u);
  // The local weapon pointer still holds the old object, but the manager no longer finds it by its
  // serial.
  EXPECT_FALSE(items.GetItem(oldWeapon));
}

TEST_F(ItemManagerTest, AnEmptyInventoryIsSeventeenBytes) {
  TItemManager& items = *InstallEmptyItemManager();
  auto out = SaveStream();
  items.Save(out);
  // With nothing worn, five zero flags and three zero counts are left: 5 + 4 * 3 = 17 bytes.
  EXPECT_EQ(Contents(out), EmptyItemBlock());
  Rewind(out);
  items.Load(out);
  EXPECT_TRUE(items.GetAllItems().empty());
}

TEST_F(ItemManagerTest, LoadKeepsEveryBagItemAndADeletedWornWeaponLeavesItsSlot) {
  TItemManager& items = Load();
  SavedInventory saved;
  for (int i = 0; i < 12; ++i) {
    SavedItem potion;
    potion.id = 3050;
    saved.bag.push_back(potion);
  }
  auto in = vorn_test::MemoryStreamOf(ItemManagerBlock(saved));
  items.Load(in);
  // Twelve, not 11 + 12: the new game's bag is gone after the load.
  EXPECT_EQ(items.GetBag().size(), 12u) << "saved items are not held to the pockets";

  const smart_ptr<TItem> weapon = items.CreateItem(4100);
  items.PutInBag(weapon);
  items.SetEquipped(TItem::KindWeapon, 0, weapon);
  // The weapon is both in the bag and in its slot, and one delete has to clear both. A slot left
  // filled would be written as a worn block and bring the weapon back on the next load, making the
  // bag 13.
  items.DeleteItem(weapon);
  EXPECT_FALSE(items.GetEquipped(TItem::KindWeapon, 0));
  auto out = SaveStream();
  items.Save(out);
  Rewind(out);
  items.Load(out);
  EXPECT_EQ(items.GetBag().size(), 12u);
}

TEST_F(ItemManagerTest, StoredItemsLoadIntoStorageNotTheBag) {
  TItemManager& items = Load();
  SavedInventory saved;
  SavedItem potion, sword;
  potion.id = 3050;
  sword.id = 4100;
  saved.bag.push_back(potion);
  saved.storage = {sword, potion};
  auto in = vorn_test::MemoryStreamOf(ItemManagerBlock(saved));
  items.Load(in);
  ASSERT_EQ(items.GetBag().size(), 1u);
  EXPECT_EQ(items.GetBag().begin()->second->itemId, 3050u);
  ASSERT_EQ(items.GetStorage().size(), 2u);
  // The sword was saved before the potion and still comes first, so storage keeps the order of the
  // save block.
  EXPECT_EQ(Ids(items.GetStorage()), (std::vector<uint32_t>{4100, 3050}));
  for (const auto& [serial, item] : items.GetStorage()) {
    EXPECT_EQ(items.GetItem(serial), item) << "filed like every other item";
    EXPECT_EQ(items.GetBag().count(serial), 0u);
  }
  EXPECT_EQ(items.CountStorageItems(TItem::KindWeapon), 1u);
}

TEST_F(ItemManagerTest, AnotherChaptersBlockBecomesImagesAndImportsIntoStorage) {
  // The socket items and the key need records of their own, and the rows must be there before
  // Load() reads the tables.
  files[ItemTable::Skill].push_back(Row(6101, "skill"));
  files[ItemTable::Buildup].push_back(Row(5001, "stone"));
  files[ItemTable::Important].push_back(Row(9001, "key"));
  TItemManager& items = Load();
  SavedInventory saved;
  SavedItem weapon;
  weapon.id = 4100;
  weapon.upperOpen[1] = 1;
  weapon.upper[1] = {SavedItem{}};
  weapon.upper[1][0].id = 6101;
  weapon.lowerOpen[0] = 1;
  weapon.lower[0] = {SavedItem{}};
  weapon.lower[0][0].id = 5001;
  weapon.lower[0][0].params[0] = 7;
  saved.bag.push_back(weapon);
  SavedItem key;
  key.id = 9001;
  saved.storage.push_back(key);
  saved.learned.push_back(SavedItem{});
  saved.learned[0].id = 7001;
  auto in = vorn_test::MemoryStreamOf(ItemManagerBlock(saved));
  TItemImageMap all, top;
  items.ReadSaveImages(in, all, top);
  // The five are the weapon, its skill, its stone, the key and the learned item. The top map has
  // just the two that lie in the bag or storage by themselves, the weapon and the key.
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(top.size(), 2u);
  const TItemImage& host = *all.at(1);
  EXPECT_EQ(host.itemId, 4100u);
  // Images are keyed from 1 as they are read, a host before its socket items and upper sockets
  // before lower ones. The weapon is 1, the skill in upper socket 1 is 2 and the stone in lower
  // socket 0 is 3.
  EXPECT_EQ(host.socketKeys[1], 2u);
  EXPECT_EQ(host.lowerSocketKeys[0], 3u);

  TItemImageMap plain, weapons, rings, armour, buildup, holes, important;
  // Only three of the five images land in a map: the skill 6101 and the learned 7001 belong to
  // none of these kinds.
  SortItemImagesByKind(all, plain, weapons, rings, armour, buildup, holes, important);
  EXPECT_EQ(weapons.size(), 1u);
  EXPECT_EQ(buildup.size(), 1u);
  EXPECT_EQ(important.size(), 1u);
  EXPECT_TRUE(plain.empty() && rings.empty() && armour.empty() && holes.empty());

  // The first map says what to import; the second is where the socket keys of those images are
  // looked up.
  EXPECT_TRUE(items.ImportImagesToStorage(top, all));
  const std::vector<uint32_t> stored = Ids(items.GetStorage());
  EXPECT_EQ(stored, (std::vector<uint32_t>{4100, 9001}));
  const smart_ptr<TItem> imported = items.GetStorage().begin()->second;
  // The 7 is the stone's first parameter, which the weapon adds through its lower socket. It shows
  // that the image keys were turned into serials of real items.
  EXPECT_EQ(imported->GetStr(), 7) << "its socket items came along";
  // A key item held already stays dropped.
  EXPECT_TRUE(items.ImportImagesToStorage(important, all));
  // Dropping a key item that is already held still returns true, unlike running out of room.
  EXPECT_EQ(items.GetStorage().size(), 2u);
}

TEST_F(ItemManagerTest, ImportDeletesAndLogsWhatStorageHasNoRoomFor) {
  TItemManager& items = Load();
  // 4103 counts as a ring just as 4104 does, so these 253 are part of the total at the end.
  for (int i = 0; i < 253; ++i) items.AddToStorage(items.CreateItem(4103));
  SavedInventory saved;
  for (int i = 0; i < 3; ++i) {
    SavedItem ring;
    ring.id = 4104;
    saved.bag.push_back(ring);
  }
  auto in = vorn_test::MemoryStreamOf(ItemManagerBlock(saved));
  TItemImageMap all, top;
  items.ReadSaveImages(in, all, top);
  // One item that does not fit is enough for false, but the ones before it stay: 253 + 2 = 255,
  // and the third ring is refused.
  EXPECT_FALSE(items.ImportImagesToStorage(top, all));
  EXPECT_EQ(items.CountStorageItems(TItem::KindRing), 255u);
}

}  // namespace
}  // namespace item_test
