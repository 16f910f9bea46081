// The sample save loaded into its town: the keeper's counter opens the menu,
// the worn sword's sockets show filled, items go both ways and a save keeps
// them.
#include <gtest/gtest.h>

#include <algorithm>

#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "GameData/SaveFile.h"
#include "Interface/TInterfaceManager.h"
#include "barn_fixture.h"

namespace barn_test {
namespace {

class SampleSaveStorageTest : public BarnTest {
 protected:
  void SetUp() override { StartInTheSampleSave(); }

  static uint32_t Stored(uint32_t id) {
    uint32_t n = 0;
    for (const auto& [serial, item] : GetItemManager()->GetStorage()) n += item->itemId == id ? 1 : 0;
    return n;
  }
};

TEST_F(SampleSaveStorageTest, TheCounterOpensTheMenuWhoseMovesASaveKeeps) {
  ASSERT_TRUE(GetEventManager()->HasEventObject(CounterObject));
  TBarnMenu& menu = OpenAtTheCounter();
  EXPECT_EQ(GetMessageWindow()->namePlateOpacity, 0.0f) << "the keeper has no plate";
  ASSERT_EQ(menu.GetState(), &TBarnMenu::SelectTopMenu);
  Frames(30);
  EXPECT_EQ(GetMessageWindow()->lines[0], "アイテムの整理をします。");
  EXPECT_GT(GetMessageWindow()->windowOpacity, 0.0f);
  Press(Decide);
  ASSERT_EQ(Texts("lootbarn").size(), 4u);
  Press(Decide);
  ASSERT_EQ(menu.GetState(), &TBarnMenu::SelectSide);
  // The bag's weapons (the worn sword first) and the storage's nine swords.
  const std::vector<uint32_t> bagRows = Ids("bugitem");
  ASSERT_EQ(bagRows.size(), 2u);
  EXPECT_TRUE(Shows(GetInterfaceManager()->GetWindowList("bugitem")->front(), "equ"));
  EXPECT_EQ(Windows("barnitem").size(), 8u);

  // The worn sword's sockets: two skills above, a stone below.
  Press(Decide);
  ASSERT_EQ(menu.GetState(), &TBarnMenu::BagList);
  ASSERT_EQ(menu.selectedSerial, bagRows[0]);
  Press(Third);
  ASSERT_EQ(menu.GetState(), &TBarnMenu::SocketView);
  // The set items' windows carry their serials.
  const std::vector<uint32_t> ids = Ids("hole");
  const size_t filled = static_cast<size_t>(std::count_if(ids.begin(), ids.end(), [](uint32_t id) { return id != 0; }));
  EXPECT_EQ(filled, 3u);
  Press(Right);
  EXPECT_FALSE(Texts("exp").empty()) << "socket 1's skill";
  Press(Cancel);

  // The dagger into storage; the rusty sword (the ninth) back into the bag.
  const uint32_t dagger = bagRows[1];
  Press(Down);
  Press(Decide);
  EXPECT_TRUE(GetItemManager()->IsInStorage(dagger));
  Settle();
  ASSERT_EQ(menu.GetState(), &TBarnMenu::BagList);
  Press(Cancel);
  Press(Right);
  Press(Decide);
  ASSERT_EQ(menu.GetState(), &TBarnMenu::StorageList);
  for (int i = 0; i < 8; ++i) Press(Down);
  const uint32_t rusty = menu.selectedSerial;
  EXPECT_EQ(Item(rusty).itemId, 4121u);
  Press(Decide);
  EXPECT_TRUE(GetItemManager()->IsInBag(rusty));
  for (int i = 0; i < 8 && Menu() != nullptr; ++i) Press(Cancel);
  ASSERT_EQ(Menu(), nullptr);

  SaveGame();
  ASSERT_TRUE(LoadGame()) << game->Log();
  EXPECT_EQ(Stored(3000), 1u);
  EXPECT_EQ(Stored(4121), 0u);
  EXPECT_TRUE(GetItemManager()->HasItemInBag(4121));
  EXPECT_FALSE(GetItemManager()->HasItemInBag(3000));
}

}  // namespace
}  // namespace barn_test
