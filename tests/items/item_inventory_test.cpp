// Making items with their rolls, the bag and storage, equipment, learning
// and the refining recipes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Common/vornRandom.h"
#include "Event/TEventManager.h"
#include "Status/TStatusManager.h"
#include "item_fixture.h"

namespace item_test {
namespace {

using namespace vorn_tools;
using vornSDK::Common::CRandomScript;
using vornSDK::VTL::smart_ptr;

// Adds two skills, two stones, three weapons, two armour parts and one recipe to the starting
// rows. SetUp only fills `files`; a test may add rows of its own, but must do so before Load,
// which writes and reads the tables.
class InventoryTest : public ItemTest {
 protected:
  void SetUp() override {
    AddStartingRows();
    // Assigned, not appended: AddStartingRows files no skills, so nothing is lost here.
    files[ItemTable::Skill] = {Row(6001, "skill"), Row(6101, "slash")};
    for (const ItemTableRow& stone : {Row(5001, "M"), Row(5002, "N")}) files[ItemTable::Buildup].push_back(stone);
    // WeaponRow gives base value and durability equal bounds, so these weapons have fixed stats
    // and tests can name exact numbers.
    ItemTableRow a = WeaponRow(4200, 10, 20, 1);
    ItemTableRow b = WeaponRow(4201, 30, 50, 1);
    b.name = "B";
    ItemTableRow fix = WeaponRow(4900, 40, 40, 1);
    // One entry for each upper socket: 0xFFFFFFFF opens socket 1 with nothing in it, while 6001
    // opens socket 2 and puts that skill inside.
    fix.fixedUpper = {0, 0xFFFFFFFF, 6001, 0, 0};
    files[ItemTable::Wepon].push_back(a);
    files[ItemTable::Wepon].push_back(b);
    files[ItemTable::FixWepon].push_back(fix);
    ItemTableRow body = Row(15060, "glove body"), hands = Row(15160, "hands");
    // The glove flag on the body and armour part 1 on the hands set up the pair that the equipment
    // test wears together.
    body.gloveFlag = 1;
    body.armourMesh = "body.tob";
    hands.armourPart = 1;
    hands.armourMesh = "hand.tob";
    hands.altArmourMesh = "alt.tob";
    files[ItemTable::Guard].push_back(body);
    files[ItemTable::Guard].push_back(hands);
    // Two stones of the same id are needed, so a single 5001 must not satisfy this recipe. The
    // price is 500.
    files.recipes = {{4200, 4201, 500, {5001, 5001}}};
  }
  // Returns the last item made, or an empty pointer for a count of 0.
  smart_ptr<TItem> Fill(TItemManager& items, uint32_t id, uint32_t count) {
    smart_ptr<TItem> last;
    for (uint32_t i = 0; i < count; ++i) {
      last = items.CreateItem(id);
      items.PutInBag(last);
    }
    return last;
  }
};

TEST_F(InventoryTest, RollRangeDrawsOnlyWhenTheBoundsDiffer) {
  CRandomScript script;
  EXPECT_EQ(RollRange(5, 5), 5);
  EXPECT_EQ(script.DrawCount(), 0u);
  script.Queue({1234});
  // Bounds in reverse order still use up one draw, but its value does not matter: the second bound
  // comes back.
  EXPECT_EQ(RollRange(7, 3), 3);
  EXPECT_EQ(script.DrawCount(), 1u);
  script.Queue({25});
  // The range includes both ends, 21 values from -10 to 10, so a draw of 25 gives 4 and the roll
  // is -6.
  EXPECT_EQ(RollRange(-10, 10), -10 + 25 % 21);
}

TEST_F(InventoryTest, ARolledWeaponDrawsInItsFixedOrder) {
  ItemTableRow rolled = WeaponRow(4300, 0, 99, 1);
  rolled.params[0] = {1, 4};
  rolled.base = {10, 20};
  rolled.durability = {30, 39};
  // Equal bounds take no draw. The counts of upper sockets, pre-fills and lower sockets are
  // therefore fixed and add nothing to the queue.
  rolled.upperCount = {2, 2};
  rolled.prefillCount = {1, 1};
  rolled.prefillGroup = 3;
  rolled.lowerCount = {3, 3};
  files[ItemTable::Wepon].push_back(rolled);
  files.skillRanks = {{3, {6101}}};  // socket level 0 only
  TItemManager& items = Load();
  // Made after Load, so that draws made while the starting items are given neither use the queue
  // nor count.
  CRandomScript script;
  // Str, base, durability, two sockets (of 5, then of 4), the pre-fill pick
  // (of 2 open), then the skill's own durability draw.
  script.Queue({2, 3, 15, 4, 0, 1});
  // The rolls work out as strength 3, base value 13 and durability 35. The first socket draw, 4,
  // opens socket 4 of the five; the second, 0, opens the first of the four still closed, socket 0.
  const smart_ptr<TItem> weapon = items.CreateItem(4300);
  EXPECT_EQ(weapon->params[0], 1 + 2 % 4);
  EXPECT_EQ(weapon->baseValue, 10 + 3 % 11);
  EXPECT_EQ(weapon->maxDurability, 30u + 15 % 10);
  EXPECT_EQ(weapon->durability, weapon->maxDurability);
  EXPECT_EQ(std::vector<uint8_t>(weapon->sockets, weapon->sockets + 5), (std::vector<uint8_t>{1, 0, 0, 0, 1}));
  // The pick (1 of sockets 0 and 4) took socket 4, whose level has no list:
  // nothing is filled.
  EXPECT_EQ(weapon->socketSerials[4], 0u);
  // Lower sockets open from the front without a draw, so a count of 3 always means sockets 0 to 2.
  EXPECT_EQ(std::vector<uint8_t>(weapon->lowerSockets, weapon->lowerSockets + 5), (std::vector<uint8_t>{1, 1, 1, 0, 0}));
  EXPECT_EQ(script.DrawCount(), 6u);
}

TEST_F(InventoryTest, FixedSocketsAndExtraDungeonTwins) {
  files[ItemTable::Plain].push_back(Row(5, "five"));
  files[ItemTable::Plain].push_back(Row(105, "five*"));
  files[ItemTable::Plain].push_back(Row(100, "hundred"));
  TItemManager& items = Load();
  const smart_ptr<TItem> fix = items.CreateItem(4900);
  EXPECT_EQ(fix->sockets[1], 1);
  EXPECT_EQ(fix->socketSerials[1], 0u);
  ASSERT_EQ(fix->sockets[2], 1);
  EXPECT_EQ(items.GetItem(fix->socketSerials[2])->itemId, 6001u);
  EXPECT_EQ(fix->fixed, 1);

  Hero().EnterExtraClass();
  // In the extra class an id is exchanged for its twin 100 higher, if there is one: 5 is made as
  // 105. Item 100 has no row 200 and stays itself.
  const smart_ptr<TItem> twin = items.CreateItem(5);
  EXPECT_EQ(twin->itemId, 105u);
  EXPECT_EQ(twin->extraDungeon, 1);
  EXPECT_EQ(items.CreateItem(100)->itemId, 100u);
  items.PutInBag(twin);
  // The hero leaves the extra class, and 105 is now made by its own id. One twin lies in the bag
  // and one in storage, so the removal has to deal with both places.
  Hero().Reset();
  items.AddToStorage(items.CreateItem(105));
  items.RemoveExtraDungeonItems();
  EXPECT_FALSE(items.HasItem(105));
}

TEST_F(InventoryTest, PocketsCountItemsAndGiveItemFallsBackToStorageThenDiscards) {
  TItemManager& items = Load();
  // The starting bag holds 2 weapons and 4 general items (as this fixture
  // files its ids).
  Fill(items, 4200, 6);
  EXPECT_FALSE(items.HasRoom(TItem::KindWeapon));
  EXPECT_TRUE(items.HasRoom(TItem::KindPlain));
  // The four starting items here are three potions and the stone 3550, since reinforcement items
  // share the general pocket. Four more fill it.
  Fill(items, 3050, 4);
  EXPECT_FALSE(items.HasRoom(TItem::KindHole)) << "general pocket of 8";
  Hero().SetPassive(1, true, 1.0f);
  EXPECT_TRUE(items.HasRoom(TItem::KindHole)) << "12 with passive 1";
  Hero().SetPassive(1, false, 0.0f);

  TEventManager& events = *GetEventManager();
  // The event manager outlives a single test, so events are counted from what is already pending.
  const std::size_t before = events.GetPendingCount();
  const smart_ptr<TItem> sword = items.CreateItem(4200);
  // The weapon pocket is still full, so the sword goes to storage.
  items.GiveItem(sword, true, true);
  EXPECT_TRUE(items.IsInStorage(sword->serial));
  EXPECT_EQ(events.GetPendingCount(), before + 2) << "gain, then the storage text";
  // Counting starts from the weapons already stored, the sword among them, and stops at 255. With
  // bag and storage both full, the next weapon given is deleted from the manager.
  for (int i = items.CountStorageItems(TItem::KindWeapon); i < 255; ++i) items.AddToStorage(items.CreateItem(4200));
  const smart_ptr<TItem> lost = items.CreateItem(4200);
  items.GiveItem(lost, false, true);
  EXPECT_FALSE(items.GetItem(lost->serial));
  EXPECT_EQ(events.GetPendingCount(), before + 2) << "nothing announced";
}

TEST_F(InventoryTest, ListingsPutWornItemsFirstAndPage) {
  TItemManager& items = Load();
  const smart_ptr<TItem> worn = Fill(items, 4201, 1);
  ASSERT_TRUE(items.Equip(worn));
  Fill(items, 4200, 5);
  TItemManager::ItemList page;
  items.ListItems(page, TItem::KindWeapon, TItemManager::ListBag, 0, 0);
  // Two starting weapons, the worn 4201 and five of 4200. The bounds 0 and 0 ask for the whole
  // list.
  ASSERT_EQ(page.size(), 8u);
  EXPECT_EQ(page.begin()->second->serial, worn->serial);
  items.ListItems(page, TItem::KindWeapon, TItemManager::ListBagById, 0, 0);
  // The plain listing moved the worn piece to the front; by id, 4201 comes after 4100, 4101 and
  // the 4200s.
  EXPECT_EQ(page.rbegin()->second->serial, worn->serial) << "at its id's place";
  items.ListItems(page, TItem::KindWeapon, TItemManager::ListBag, 6, 8);
  // Entries 6 and 7 of the eight. The list held eight before, so each call replaces its contents.
  EXPECT_EQ(page.size(), 2u);
  items.ListItems(page, TItem::KindSkill | TItem::KindMagic, TItemManager::ListBag, 0, 0);
  // These are the six magics 7001 to 7501 of the starting rows; the skills 6001 and 6101 are not
  // among them.
  EXPECT_EQ(page.size(), 6u) << "the learned map";
}

TEST_F(InventoryTest, EquipmentTestsTheClassAndDressesTheHandsUnderGloves) {
  TItemManager& items = Load();
  const smart_ptr<TItem> weapon = items.CreateItem(4200);
  weapon->requiredLevel = 2;
  EXPECT_FALSE(items.Equip(weapon)) << "one level above";
  // A required level equal to the hero's is enough.
  Hero().GetCurrentClass().level = 2;
  EXPECT_TRUE(items.Equip(weapon));
  weapon->classMask = 0x2;
  EXPECT_FALSE(items.Equip(items.CreateItem(3050))) << "not equipment";
  const smart_ptr<TItem> hands = items.CreateItem(15160);
  ASSERT_TRUE(items.Equip(hands));
  // The hands are worn before the glove body, so putting on the body has to dress them again
  // instead of dropping them.
  ASSERT_TRUE(items.Equip(items.CreateItem(15060)));
  EXPECT_TRUE(items.IsEquipped(*hands)) << "re-equipped under the new body armour";
  // Taking off the hands must leave the body in place, as each armour part has its own slot.
  items.Unequip(hands->serial);
  EXPECT_FALSE(items.GetEquipped(TItem::KindArmour, 1));
  EXPECT_EQ(items.GetEquipped(TItem::KindArmour, 0)->itemId, 15060u);
  items.UnequipAll();
  EXPECT_FALSE(items.GetEquipped(TItem::KindWeapon, 0));
}

TEST_F(InventoryTest, LevelUpsTeachWhatTheirLevelAllowsOnce) {
  ItemTableRow skill = Row(6301, "cut");
  // The index is the number of the class bit: class 8 is bit 3. Rows that set no learn level are
  // not taught by any call here.
  skill.learnLevels[3] = 5;
  ItemTableRow magic = Row(7701, "fire");
  magic.learnLevels[3] = 2;
  files[ItemTable::Skill].push_back(skill);
  files[ItemTable::Magic].push_back(magic);
  TItemManager& items = Load();
  std::list<std::string> lines;
  EXPECT_FALSE(items.LearnForLevel(lines, 8, 1));
  // Level 4 passes the magic's level 2 without stopping there, so whatever lies at or below the
  // new level is taught. The skill waits for level 5.
  EXPECT_TRUE(items.LearnForLevel(lines, 8, 4));
  EXPECT_EQ(lines, (std::list<std::string>{"fireを覚えた"}));
  lines.clear();
  EXPECT_TRUE(items.LearnForLevel(lines, 8, 5));
  EXPECT_EQ(lines, (std::list<std::string>{"cutを習得した"}));
  lines.clear();
  // Both are known by now, so a further level teaches nothing and returns false.
  EXPECT_FALSE(items.LearnForLevel(lines, 8, 6));
}

TEST_F(InventoryTest, RecipesMatchTheLowerSocketsAndRefiningMakesTheResult) {
  // Filed after SetUp's recipe for the same base, so it is the second row for 4200. It asks for no
  // materials and matches when the first row does not.
  files.recipes.push_back({4200, 4900, 700, {}});
  TItemManager& items = Load();
  const smart_ptr<TItem> base = items.CreateItem(4200);
  const auto put = [&](int k, uint32_t id) {
    base->lowerSockets[k] = 1;
    base->lowerSocketSerials[k] = items.CreateItem(id)->serial;
  };
  put(0, 5001);
  EXPECT_EQ(items.GetRefineResult(base->serial), 4900u) << "one M: the material-less second row";
  put(1, 5001);
  put(2, 5002);
  // With two M in place the first row matches and is taken before the second. The extra N in
  // socket 2 does not spoil the match.
  EXPECT_EQ(items.GetRefineResult(base->serial), 4201u);
  EXPECT_EQ(items.GetRefinePrice(base->serial), 500u);
  std::string result, materials[5];
  EXPECT_TRUE(items.GetRecipeTexts(0, 4200, result, materials));
  EXPECT_EQ(result, "B");
  EXPECT_EQ(materials[1], "M");
  // A slot the recipe leaves empty reads as sixteen dashes.
  EXPECT_EQ(materials[2], "----------------");
  // The base has two recipes, at indexes 0 and 1, so index 2 is refused.
  EXPECT_FALSE(items.GetRecipeTexts(2, 4200, result, materials));

  base->sockets[0] = 1;
  base->socketSerials[0] = items.CreateItem(6101)->serial;
  const smart_ptr<TItem> made = items.CreateRefinedItem(base->serial);
  EXPECT_EQ(made->itemId, 4201u);
  EXPECT_EQ(made->baseValue, 30) << "at its own minimum: the result's minimum";
  // The skill is carried over as a new item with the same id but its own serial, so base and
  // result never share a socketed item.
  EXPECT_NE(made->socketSerials[0], base->socketSerials[0]);
  EXPECT_EQ(items.GetItem(made->socketSerials[0])->itemId, 6101u);
  EXPECT_EQ(made->lowerSockets[0], 0);

  // The durability falls from 40 to 10. The other weapons in the bag are at their full value, so
  // the repair price comes from this one.
  base->durability = 10;
  items.PutInBag(base);
  EXPECT_GT(items.GetRepairAllPrice(), 0u);
  items.RepairAll();
  EXPECT_EQ(items.GetRepairAllPrice(), 0u);
}

}  // namespace
}  // namespace item_test
