// Item commands: items given by id or serial, announced at once, into the bag
// or, with a full pocket, storage; items taken back stay filed.
#include <gmock/gmock.h>

#include "EventCommand/TItemCommands.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "command_fixture.h"

namespace command_test {
namespace {

class ItemCommandTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // CreateItem and the give command build their items from this record, and its name is the one
    // the notices show.
    TItemRecord sword;
    sword.itemId = 1;
    sword.kind = TItem::KindWeapon;
    sword.name = "剣";
    GetItemManager()->FileRecord(sword);
  }
  // Returns a copy of the waiting texts, so a result does not change when later notices arrive.
  static std::list<std::string> Notices() { return GetInterfaceManager()->GetNoticeBanner().GetWaiting(); }
};

TEST_F(ItemCommandTest, ItemsAreGivenByIdOrSerialAndTakenBack) {
  TItemManager& items = *GetItemManager();
  // The second argument tells how to read the first: 0 takes it as an item id and makes a new
  // item, 1 takes it as the serial of an existing one.
  TGiveItemCommand byId(1, 0);
  EXPECT_TRUE(byId.IsDone()) << "takes effect as it reaches the front";
  ASSERT_EQ(items.GetBag().size(), 1u);
  EXPECT_TRUE(items.HasItemInBag(1));
  EXPECT_THAT(Notices(), testing::ElementsAre("剣を手に入れた")) << "shown at once, not queued";
  EXPECT_EQ(GetEventManager()->GetPendingCount(), 0u);

  // Creating an item files it without putting it in the bag, so the bag grows from 1 to 2 only
  // when the command runs.
  const auto made = items.CreateItem(1);
  TGiveItemCommand bySerial(made->serial, 1);
  EXPECT_TRUE(bySerial.IsDone());
  EXPECT_TRUE(items.IsInBag(made->serial));
  EXPECT_EQ(items.GetBag().size(), 2u) << "the serial's item, no new one";

  TRemoveItemCommand remove(made->serial);
  EXPECT_TRUE(remove.IsDone());
  EXPECT_FALSE(items.IsInBag(made->serial));
  EXPECT_TRUE(items.GetItem(made->serial)) << "not deleted";
}

TEST_F(ItemCommandTest, AFullPocketSendsTheItemToStorage) {
  TItemManager& items = *GetItemManager();
  // Fills the pocket to its limit with items of the kind about to be given, so the next one has no
  // room.
  for (uint32_t n = 0; n < TItemManager::PocketSize; ++n) ASSERT_TRUE(items.AddToBag(items.CreateItem(1)));
  TGiveItemCommand give(1, 0);
  EXPECT_TRUE(give.IsDone());
  EXPECT_EQ(items.GetBag().size(), TItemManager::PocketSize);
  ASSERT_EQ(items.GetStorage().size(), 1u);
  EXPECT_THAT(Notices(), testing::ElementsAre("剣を手に入れた", "空きがないので倉庫へ送りました"));
  // Storage is keyed by serial, so its first key names the item that was just sent there. The
  // command looks in storage because the bag does not hold that serial.
  TRemoveItemCommand remove(items.GetStorage().begin()->first);
  EXPECT_TRUE(remove.IsDone());
  EXPECT_TRUE(items.GetStorage().empty()) << "storage when the bag does not hold it";
}

}  // namespace
}  // namespace command_test
