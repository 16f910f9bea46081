// Composing: the compose view's socket cursor with the material list and its
// header following the socket's kind, and taking a skill or magic out.
#include "Event/TMessageWindow.h"
#include "compose_fixture.h"

namespace blacksmith_test {
namespace {

// Each case holds two power stones and one soul stone in the bag, so the number of rows tells
// which kind is listed: 2 for an open lower socket, 1 for a closed one, and the learned magic for
// an open ring socket.
TEST_F(ComposeTest, TheViewOpensOnTheFirstSocketWithTheListOfItsKind) {
  const struct {
    const char* name;
    uint16_t category;
    uint32_t id;
    bool firstClosed;
    uint16_t socket;
    const char* header;
    size_t rows;
  } cases[] = {
      {"armour", 2, Cloth, false, 5, "道具袋", 2},
      {"a weapon with socket 0 closed", 0, Sword, true, 0, "道具袋", 1},
      {"a ring with socket 0 open", 1, CopperRing, false, 0, "魔　法", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NoItems();
    const TItemManager::ItemPtr item = AllOpen(InBag(c.id));
    if (c.firstClosed) item->sockets[0] = 0;
    InBag(PowerStone);
    InBag(PowerStone);
    InBag(SoulStone);
    OpenComposeView(c.category);
    ASSERT_EQ(Menu().GetState(), &M::ChooseComposeSocket);
    EXPECT_EQ(Menu().socketCursor, c.socket);
    EXPECT_EQ(Header(Texts("skillselect")), c.header);
    // A 0 in the table stands for the learned magic, counted here because its number comes from
    // the starting items.
    const size_t rows = c.rows != 0 ? c.rows : LearnedMagic();
    EXPECT_GT(rows, 0u);
    // The page shows eight rows at most, however long the list behind it is.
    EXPECT_EQ(Windows("refineskillselect").size(), std::min<size_t>(rows, 8));
    EXPECT_EQ(Windows("refineskillselect")[0].x, 392.0f);
    EXPECT_EQ(Windows("refineskillselect")[0].alpha, 0.5f);
    EXPECT_EQ(Windows("hole")[2].x, 88.0f) << "the panel moved left";
    EXPECT_EQ(Windows("ok")[0].alpha, 0.5f);
    for (uint32_t word : {Left, Right, Up, Down}) {
      // The other two items do have sockets to move to, so the check that the cursor stays put is
      // made for armour alone.
      if (c.id != Cloth) break;
      Press(word);
      EXPECT_EQ(Menu().socketCursor, 5) << "armour keeps the first lower socket";
    }
    // Leaving must undo the layout of the compose view: the socket panel returns from 88 to 395
    // and the material rows go.
    Press(Cancel);
    EXPECT_EQ(Menu().GetState(), &M::BrowseSocketView);
    EXPECT_EQ(Windows("hole")[2].x, 395.0f);
    EXPECT_TRUE(Windows("refineskillselect").empty());
  }
}

// Moves first between two sockets of the same kind and then to one of another kind, and tells a
// rebuild by what happens to the scroll values.
TEST_F(ComposeTest, TheListIsRebuiltOnlyForASocketOfAnotherKind) {
  AllOpen(InBag(CopperRing));
  InBag(PowerStone);
  OpenComposeView(1);
  const std::vector<Row> magic = Windows("refineskillselect");
  ASSERT_EQ(magic.size(), std::min<size_t>(LearnedMagic(), 8));
  // Marks planted by hand: a rebuild sets both values to 0, so finding 2 and 3 after the move
  // proves that the list was left alone.
  Menu().bagMaterialRow = 2;
  Menu().storageMaterialFirst = 3;
  Press(Right);
  EXPECT_EQ(Menu().socketCursor, 1);
  const std::vector<Row> same = Windows("refineskillselect");
  ASSERT_EQ(same.size(), magic.size());
  for (size_t k = 0; k < same.size(); ++k) EXPECT_EQ(same[k].id, magic[k].id);
  EXPECT_EQ(Header(Texts("skillselect")), "魔　法");
  EXPECT_EQ(Menu().bagMaterialRow, 2);
  EXPECT_EQ(Menu().storageMaterialFirst, 3u);

  // Down keeps the column, from socket 1 to 1 + 5 = 6, an open lower socket that takes stones
  // instead of magic.
  Press(Down);
  EXPECT_EQ(Menu().socketCursor, 6);
  const std::vector<Row> stones = Windows("refineskillselect");
  ASSERT_EQ(stones.size(), 1u) << "the slid-out rows are gone";
  EXPECT_EQ(Item(stones[0].id).itemId, PowerStone);
  EXPECT_EQ(Header(Texts("skillselect")), "道具袋");
  EXPECT_EQ(Menu().bagMaterialRow, 0);
  EXPECT_EQ(Menu().storageMaterialFirst, 0u);
}

// Answers no first and yes second on the same socket, so the second question also shows that the
// first answer was not carried over.
TEST_F(ComposeTest, ASkillOrMagicIsTakenOutOnYesAndKeptOnNo) {
  const struct {
    uint16_t category;
    uint32_t id, set;
    const char* question;
  } cases[] = {{0, Sword, TwoCuts, "スキルを外すかい？"}, {1, CopperRing, FirstMagic, "魔法を外すかい？"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    NoItems();
    TItemManager& items = *GetItemManager();
    const TItemManager::ItemPtr item = AllOpen(InBag(c.id));
    // The serial goes both into the socket and into a copy, since the socket is cleared by the yes
    // and the copy is still needed to look the item up.
    const uint32_t set = item->socketSerials[3] = items.CreateItem(c.set)->serial;
    // The picture's window is named after the icon with the socket's index behind it. The name is
    // built now, because the item no longer exists once it has been taken out.
    const std::string picture = Item(set).iconName + "3";
    OpenComposeView(c.category);
    for (int k = 0; k < 3; ++k) Press(Right);
    ASSERT_EQ(Menu().socketCursor, 3);
    ASSERT_FALSE(Texts("exp").empty()) << "the set item's explanation";

    // No: nothing changes, back once the window has typed everything.
    Press(Confirm);
    ASSERT_EQ(Menu().GetState(), &M::ChooseTakeOut);
    EXPECT_EQ(GetMessageWindow()->lines[0], c.question);
    EXPECT_EQ(GetMessageWindow()->lines[1], "　　はい");
    TakeRequestedSe();
    Press(Down);
    // There are two answers, so the second press finds nothing below no. It adds no sound, which
    // is why a single 4 comes before the 3 of the answer.
    Press(Down);
    EXPECT_EQ(TakeOutAnswerForTesting(), 1);
    Frame(Confirm);
    EXPECT_EQ(TakeRequestedSe(), (Sounds{4, 3})) << "no sounds as a cancel";
    EXPECT_EQ(Menu().GetState(), &M::KeepSocketItem);
    Settle();
    EXPECT_EQ(Menu().GetState(), &M::ChooseComposeSocket);
    EXPECT_EQ(item->socketSerials[3], set);
    EXPECT_TRUE(Texts("exp").empty()) << "the panel waits for the cursor";

    // Yes: the next question starts on yes; the item goes, its picture fades.
    Press(Confirm);
    ASSERT_EQ(Menu().GetState(), &M::ChooseTakeOut);
    EXPECT_EQ(TakeOutAnswerForTesting(), 0);
    Frame(Confirm);
    Frame();
    // Returns -1 when no window bears the name, which tells a removed picture from one that has
    // merely faded to 0.
    const auto alpha = [&picture]() {
      for (const TMenuWindow& window : *GetInterfaceManager()->GetWindowList("hole")) {
        if (window.name == picture) return window.alpha;
      }
      return -1.0f;
    };
    EXPECT_EQ(item->socketSerials[3], 0u);
    EXPECT_FALSE(items.GetItem(set));
    EXPECT_NEAR(alpha(), 1.0f, 1e-4);
    for (int frame = 1; frame <= 5; ++frame) {
      Frame();
      // The fade takes six steps: 0.5 after frame 3, 1/6 after frame 5, and the sixth frame
      // removes the window.
      EXPECT_NEAR(alpha(), 1.0f - frame / 6.0f, 1e-4) << frame;
    }
    Frame();
    EXPECT_EQ(alpha(), -1.0f) << "gone as the fade ends";
    EXPECT_EQ(Menu().GetState(), &M::ChooseComposeSocket);
    EXPECT_EQ(Windows("hole").size(), 12u);
  }
}

// A filled socket leads to the take-out question only if it is an open upper one. The three cases
// here must stay in the socket choice and keep their item.
TEST_F(ComposeTest, AFilledOpenLowerSocketOnlyAnswersWithALineAndAFilledClosedSocketNothing) {
  const struct {
    const char* socket;
    uint16_t index;
    uint8_t open;
    const char* said;
  } cases[] = {
      {"open lower", 5, 1, "そこにはもう強化アイテムが嵌っているようだな。"},
      {"closed upper", 1, 0, ""},
      {"closed lower", 6, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.socket);
    NoItems();
    const TItemManager::ItemPtr sword = AllOpen(InBag(Sword));
    const bool upper = c.index < TItem::SocketCount;
    const uint16_t column = c.index % TItem::SocketCount;
    // A reference into the sword, so the check at the end reads what the socket holds then; set
    // keeps the serial as it was at the start. Index 6, for example, is column 1 of the lower row.
    uint32_t& held = upper ? sword->socketSerials[column] : sword->lowerSocketSerials[column];
    const uint32_t set = held = GetItemManager()->CreateItem(upper ? TwoCuts : PowerStone)->serial;
    (upper ? sword->sockets : sword->lowerSockets)[column] = c.open;
    OpenComposeView(0);
    ToSocket(c.index);
    ASSERT_EQ(Menu().socketCursor, c.index);
    TakeRequestedSe();
    Frame(Confirm);
    EXPECT_EQ(TakeRequestedSe(), Sounds{2});
    EXPECT_EQ(Menu().GetState(), &M::ChooseComposeSocket);
    // Read before Settle, while the answer is still there to be read. The closed sockets give an
    // empty string, though the decide sounds for them as well.
    EXPECT_EQ(Said(), c.said);
    Settle();
    EXPECT_EQ(Menu().GetState(), &M::ChooseComposeSocket) << "no take-out question";
    EXPECT_EQ(held, set);
    EXPECT_TRUE(Texts("exp").empty());
  }
}

}  // namespace
}  // namespace blacksmith_test
