// Composing, the work: a skill set as a new item each time, a reinforcement
// item moved into the socket under its own serial, a soul item used up to
// open its socket, and the material list closing up around the used row.
#include "compose_fixture.h"

namespace blacksmith_test {
namespace {

// The learned skill serves as a pattern: each composing creates another item with the same itemId
// and its own serial, and that item is not entered among the learned ones.
TEST_F(ComposeTest, ASkillIsSetAsANewItemEachTimeAndStaysLearned) {
  const TItemManager::ItemPtr sword = AllOpen(InBag(Sword));
  const TItemManager::ItemPtr skill = LearnSkill();
  // Read before anything is set; both composings are expected to cost this amount.
  const uint32_t fee = M::ComposeFee(*sword, *skill);
  // The second argument is the socket: 0 to 4 are the upper ones, and 5 is the first lower one.
  OpenMaterials(0, 0);
  ComposeLit();
  const uint32_t first = sword->socketSerials[0];
  Press(Right);
  Press(Confirm);
  ASSERT_EQ(Menu().GetState(), &M::ChooseMaterial);
  ComposeLit();
  const uint32_t second = sword->socketSerials[1];
  for (const uint32_t set : {first, second}) {
    ASSERT_NE(set, 0u);
    EXPECT_NE(set, skill->serial);
    EXPECT_EQ(Item(set).itemId, TwoCuts);
    EXPECT_EQ(GetItemManager()->GetLearned().count(set), 0u);
  }
  EXPECT_NE(first, second);
  EXPECT_EQ(GetItemManager()->GetLearned().count(skill->serial), 1u);
  EXPECT_EQ(Money(), 100000u - 2 * fee);
  EXPECT_EQ(Texts("loot").back().text, vornSDK::Common::MakeString("所持金 %6dベル", 100000 - 2 * fee));
}

// The stone is moved, not copied. It leaves the bag, but the item manager still finds it under the
// same serial, now referred to by the sword's lower socket.
TEST_F(ComposeTest, AReinforcementItemGoesIntoTheSocketUnderItsSerialAndWithTheItem) {
  const TItemManager::ItemPtr sword = AllOpen(InBag(Sword));
  const std::vector<uint32_t> stones = Fill(PowerStone, 2, false);
  OpenMaterials(0, 5);
  ComposeLit();
  TItemManager& items = *GetItemManager();
  EXPECT_EQ(sword->lowerSocketSerials[0], stones[0]);
  EXPECT_FALSE(items.IsInBag(stones[0]));
  EXPECT_TRUE(items.GetItem(stones[0]));
  EXPECT_EQ(RowIds(), std::vector<uint32_t>{stones[1]});
  EXPECT_NE(std::find_if(Windows("hole").begin() + 12, Windows("hole").end(),
                         [&](const Row& w) { return w.id == stones[0] && w.alpha == 1.0f; }),
            Windows("hole").end())
      << "the stone's picture in the socket";
  // The socket ties the stone to its owner, so deleting the sword by serial must also remove the
  // stone.
  items.DeleteItemBySerial(sword->serial);
  EXPECT_FALSE(items.GetItem(stones[0])) << "deleted with the sword";
}

// The soul is spent and the socket ends up open but empty. The list then has to change from the
// bag's souls to the learned skill, although two souls are left.
TEST_F(ComposeTest, ASoulItemOpensItsSocketAndTheListTurnsToWhatItTakes) {
  const TItemManager::ItemPtr sword = AllOpen(InBag(Sword));
  // Closes just the socket under test again, after AllOpen.
  sword->sockets[2] = 0;
  std::vector<uint32_t> souls = Fill(SoulStone, 3, false);
  for (uint32_t soul : souls) Item(soul).socketLevel = 2;
  LearnSkill();
  OpenMaterials(0, 2);
  EXPECT_EQ(Header(Texts("skillselect")), "道具袋");
  Press(Down);
  ASSERT_EQ(Menu().materialSerial, souls[1]);
  AskPrice();
  Frame(Confirm);
  ASSERT_EQ(Menu().GetState(), &M::ApplyCompose);
  // The confirming frame only switches to ApplyCompose; the work itself is done in this next one.
  Frame();
  EXPECT_EQ(sword->sockets[2], 1);
  EXPECT_EQ(sword->socketSerials[2], 0u);
  EXPECT_FALSE(GetItemManager()->GetItem(souls[1]));
  // Finds the closed picture of socket 2. The result -1 means the window no longer exists, which
  // keeps removal apart from a window faded to 0.
  const auto voidAlpha = [this] {
    for (const Row& w : Windows("hole")) {
      if (w.text == "null2") return w.alpha;
    }
    return -1.0f;
  };
  // The picture loses a sixth per frame: about 0.833 after the first and 0.167 after the fifth.
  for (int frame = 1; frame <= 5; ++frame) {
    Frame();
    EXPECT_NEAR(voidAlpha(), 1.0f - frame / 6.0f, 1e-4) << frame;
  }
  Settle();
  EXPECT_EQ(voidAlpha(), -1.0f);
  EXPECT_EQ(Menu().GetState(), &M::ChooseComposeSocket);
  EXPECT_EQ(Header(Texts("skillselect")), "スキル") << "the opened socket takes skills";
  ASSERT_EQ(RowIds().size(), 1u);
  EXPECT_EQ(Item(RowIds()[0]).itemId, TwoCuts);
  EXPECT_EQ(Windows("refineskillselect")[0].alpha, 0.5f);
  // The list has new contents, so the remembered positions for both bag and storage return to the
  // top.
  EXPECT_EQ(Menu().bagMaterialRow, 0);
  EXPECT_EQ(Menu().bagMaterialFirst, 0u);
  EXPECT_EQ(Menu().storageMaterialRow, 0);
  EXPECT_EQ(Menu().storageMaterialFirst, 0u);
}

// Eight rows fit, at y 162 to 274. From the third of 10, the view moves back to start at 1 and a
// row enters above at 162 - 16 = 146. From the first of 10, the ninth row enters below at 162 + 16
// * 8 = 290. With 5 or fewer nothing enters.
TEST_F(ComposeTest, TheListClosesUpAroundTheUsedRow) {
  const struct {
    const char* name;
    int stones, downs;
    uint32_t first;   // after the work
    uint16_t row;     // after the work
    float enteringY;  // where a row comes in from (0: none)
  } cases[] = {
      {"8 shown from the third", 10, 9, 1, 7, 146.0f},
      {"9 or more from the first", 10, 3, 0, 3, 290.0f},
      {"the last of 5", 5, 4, 0, 3, 0.0f},
      {"a single one", 1, 0, 0, 0, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NoItems();
    const TItemManager::ItemPtr sword = AllOpen(InBag(Sword));
    std::vector<uint32_t> stones = Fill(PowerStone, c.stones, false);
    OpenMaterials(0, 5);
    for (int k = 0; k < c.downs; ++k) Press(Down);
    Frame();
    const uint32_t used = Menu().materialSerial;
    AskPrice();
    Frame(Confirm);
    Frame();
    // Taken before settling, while the entering row is still transparent at its starting place.
    const std::vector<Row> moving = Windows("refineskillselect");
    if (c.enteringY != 0.0f) {
      const Row& entering = c.enteringY < 162.0f ? moving.front() : moving.back();
      EXPECT_EQ(entering.y, c.enteringY);
      EXPECT_EQ(entering.alpha, 0.0f);
    }
    Settle();
    ASSERT_EQ(Menu().GetState(), &M::ChooseComposeSocket);
    EXPECT_EQ(sword->lowerSocketSerials[0], used);
    stones.erase(std::find(stones.begin(), stones.end(), used));
    // The bound keeps the iterator valid when the single stone is used up and the expected page is
    // empty.
    const auto from = stones.begin() + std::min<size_t>(c.first, stones.size());
    const std::vector<uint32_t> page(from, from + std::min<std::ptrdiff_t>(8, stones.end() - from));
    EXPECT_EQ(RowIds(), page);
    EXPECT_EQ(Menu().bagMaterialFirst, c.first);
    EXPECT_EQ(Menu().bagMaterialRow, c.row);
    for (size_t k = 0; k < moving.size() && k < page.size(); ++k) {
      EXPECT_EQ(Windows("refineskillselect")[k].y, 162.0f + 16.0f * static_cast<float>(k));
    }
  }
}

}  // namespace
}  // namespace blacksmith_test
