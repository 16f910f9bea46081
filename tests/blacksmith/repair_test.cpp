// Repairing: everything at once with its price question, and one row of the
// weapon or ring list with its refusal, its answers and the rows closing up.
#include "Common/vornString.h"
#include "Event/TMessageWindow.h"
#include "Interface/TInterfaceManager.h"
#include "blacksmith_fixture.h"

namespace blacksmith_test {
namespace {

using vornSDK::Common::MakeString;

// A weapon of price 1000 at 20 of 50: 61 ベル to repair.
TItemManager::ItemPtr WornSword(BlackSmithTest&, const TItemManager::ItemPtr& sword) {
  // The item is changed in place and the same pointer comes back, so a call can wrap InBag or
  // InStorage directly and still keep a handle on the sword.
  sword->price = 1000;
  sword->maxDurability = 50;
  sword->durability = 20;
  return sword;
}

TEST_F(BlackSmithTest, RepairAllSaysWhatItCostsAndRepairsOnlyWhatTheMoneyPays) {
  struct Case {
    const char* name;
    bool onlyArmour;
    uint32_t money;
    std::vector<std::string> lines;  // what the window says first
    uint32_t moneyAfter;
    bool repaired;
  };
  const Case cases[] = {
      {"only worn armour", true, 500, {"修理する必要はないようだな。"}, 500, false},
      {"money exactly the price", false, 61, {"全修理すると61ベルだけどいいかい？", "    はい", "    いいえ"}, 0, true},
      {"money one short", false, 60, {"全修理するには61ベル必要だ。", "ベルが足りないようだな。"}, 60, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NoItems();
    TItemManager::ItemPtr worn;
    // Both kinds of wear are set up so that the outcome tells them apart. Armour at durability 0
    // still gets the answer that nothing needs repair, so it must be left out of the sum, while a
    // worn sword counts even from storage.
    if (c.onlyArmour) {
      worn = InBag(15050);
      worn->durability = 0;
    } else {
      worn = WornSword(*this, InStorage(3200));
    }
    // Read before the service opens, since the refused cases compare against it afterwards.
    const uint32_t wear = worn->durability;
    SetMoney(c.money);
    OpenService(TBlackSmithMenu::ModeRepair);
    Frame(Confirm);
    Frame();
    EXPECT_EQ(Menu().GetState(), c.repaired ? &TBlackSmithMenu::RepairAllAnswer : &TBlackSmithMenu::RepairAllBack);
    // What the window showed before the blacksmith cleared it again.
    std::vector<std::string> lines;
    // The message comes out over many frames and is then cleared, so the last copy taken while the
    // first line had text is the one compared. The bound of 400 ends the loop if the commands
    // never run out.
    for (int i = 0; i < 400 && GetMessageWindow()->HasCommands(); ++i) {
      Frame();
      if (!GetMessageWindow()->lines[0].empty()) {
        lines.assign(GetMessageWindow()->lines, GetMessageWindow()->lines + c.lines.size());
      }
    }
    EXPECT_EQ(lines, c.lines);
    if (c.repaired) {
      // The cursor starts on はい, so one confirm accepts. The money text must show 61 - 61 = 0 at
      // once, before Settle lets the rest of the menu run on.
      Press(Confirm);
      EXPECT_EQ(Texts("loot")[5].text, "所持金      0ベル");
    }
    Settle();
    EXPECT_EQ(Menu().GetState(), &TBlackSmithMenu::RepairCategoryLoop);
    EXPECT_EQ(Money(), c.moneyAfter);
    EXPECT_EQ(worn->durability, c.repaired ? worn->maxDurability : wear);
  }
}

TEST_F(BlackSmithTest, ARepairTheMoneyDoesNotReachIsRefusedAndTheRowsWaitForThePanel) {
  NoItems();
  const TItemManager::ItemPtr sword = WornSword(*this, InBag(3200));
  SetMoney(60);
  OpenRepairChoice(TItem::KindWeapon);
  ASSERT_EQ(Menu().GetState(), &TBlackSmithMenu::RepairItemLoop);
  EXPECT_EQ(Menu().itemSerial, sword->serial);
  // Empties the sounds requested while the menu was opened, so the next read holds those of the
  // confirm alone.
  TakeRequestedSe();
  Frame(Confirm);
  EXPECT_EQ(TakeRequestedSe(), Sounds{2});
  // The refusal need show in just one of the 50 frames, so it is latched. The other variable keeps
  // the last frame that still had moves pending, which makes 42 mean that frame 43 is the first
  // one at rest.
  bool refused = false;
  int moving = 0;
  for (int frame = 1; frame <= 50; ++frame) {
    Frame();
    refused = refused || GetMessageWindow()->lines[0] == "ベルが足りないようだねぇ。";
    if (Menu().MovesPending()) moving = frame;
  }
  EXPECT_TRUE(refused);
  EXPECT_EQ(moving, 42) << "the panel comes back on the 43rd frame after the confirm";
  EXPECT_EQ(Menu().GetState(), &TBlackSmithMenu::RepairItemLoop);
  EXPECT_EQ(Money(), 60u);
  EXPECT_EQ(sword->durability, 20u);
}

TEST_F(BlackSmithTest, TheAnswersOfOneRepairChangeNothingUntilYes) {
  struct Case {
    const char* name;
    // One word is fed per frame, and the zeros release the buttons between presses. {Down, 0,
    // Confirm, 0} moves to いいえ with sound 4 and then answers with sound 3.
    std::vector<uint32_t> answer;  // after the question, from はい
    Sounds sounds;
    bool repaired;
  };
  // Holding the menu button turns the sound of いいえ from 3 into 2 but still repairs nothing.
  // Confirm together with cancel counts as no answer at all, hence the empty sound list.
  const Case cases[] = {
      {"はい", {Confirm, 0}, {2}, true},
      {"いいえ", {Down, 0, Confirm, 0}, {4, 3}, false},
      {"いいえ with the menu button held", {Down, 0, MenuButton, MenuButton | Confirm, 0}, {4, 2}, false},
      {"cancel on はい", {Cancel, 0}, {3}, false},
      {"up on はい, confirm with cancel", {Up, 0, Confirm | Cancel, 0}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NoItems();
    const TItemManager::ItemPtr sword = WornSword(*this, InBag(3200));
    SetMoney(100);
    OpenRepairChoice(TItem::KindWeapon);
    Press(Confirm);
    ASSERT_EQ(Menu().GetState(), &TBlackSmithMenu::RepairItemYes);
    TakeRequestedSe();
    for (uint32_t word : c.answer) Frame(word);
    EXPECT_EQ(TakeRequestedSe(), c.sounds);
    Settle();
    // The price of 61 is taken from 100, leaving 39.
    EXPECT_EQ(Money(), c.repaired ? 39u : 100u);
    EXPECT_EQ(sword->durability, c.repaired ? 50u : 20u);
    if (c.repaired) {
      EXPECT_EQ(Menu().GetState(), &TBlackSmithMenu::RepairListLoop) << "the only row gone, the list is back";
      EXPECT_TRUE(Windows("fixselect").empty());
    } else if (!c.sounds.empty()) {
      // The case without sounds has given no answer, so no return to the rows is expected of it.
      EXPECT_EQ(Menu().GetState(), &TBlackSmithMenu::RepairItemLoop);
    }
  }
}

TEST_F(BlackSmithTest, RepairingOnAStoragePageLeftWithEightRowsStepsTheListBackByOne) {
  NoItems();
  std::vector<uint32_t> serials;
  for (int k = 0; k < 10; ++k) serials.push_back(WornSword(*this, InStorage(3200))->serial);
  SetMoney(1000);
  OpenRepairChoice(TItem::KindWeapon, true);
  // The first seven presses take the cursor from row 0 to row 7, and the other two scroll the list
  // to top 2. Row 7 then shows item 2 + 7 = 9, the last one.
  for (int k = 0; k < 9; ++k) Press(Down);
  Frame();  // the row that came in is lit
  ASSERT_EQ(Menu().listTop, 2u);
  ASSERT_EQ(Menu().cursor, 7);
  ASSERT_EQ(Menu().itemSerial, serials[9]);
  // The first confirm opens the question and the second answers はい.
  Press(Confirm);
  Press(Confirm);
  ASSERT_EQ(Menu().GetState(), &TBlackSmithMenu::RepairItemLoop);
  // Nine items are left. Staying at top 2 would fill just seven of the eight rows, so the top
  // steps back to 1 and the cursor on row 7 now points at item 1 + 7 = 8.
  EXPECT_EQ(Menu().listTop, 1u);
  EXPECT_EQ(Menu().cursor, 7);
  EXPECT_EQ(Menu().itemSerial, serials[8]) << "the row shows the item that stood above the repaired one";
  EXPECT_EQ(Item(serials[9]).durability, 50u);
  const std::vector<Row> rows = Windows("fixselect");
  ASSERT_EQ(rows.size(), 8u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].id, serials[i + 1]) << i;
    EXPECT_EQ(rows[i].y, 162.0f + 16.0f * i) << i;
  }
  EXPECT_EQ(Texts("loot")[5].text, "所持金    939ベル");
}

}  // namespace
}  // namespace blacksmith_test
