// The request manager: the reward parts its reader appends, the save block,
// the board's draw by level and condition, the three condition texts, and
// the reward's weighted draw, hand-over and cancellation.
#include <gmock/gmock.h>

#include <cstring>
#include <set>

#include "Common/vornMemoryStream.h"
#include "Common/vornRandom.h"
#include "Event/TCommandNote.h"
#include "Event/TEventManager.h"
#include "EventCommand/TNoticeSoundCommands.h"
#include "Status/TStatusManager.h"
#include "quest_fixture.h"

namespace quest_test {
namespace {

using vornSDK::Common::CMemoryStream;
using vornSDK::Common::CRandomScript;

constexpr uint32_t Herb = 1, Bread = 2, Key = 9001, Sword = 4100, Stone = 5001;

// The first argument a command notes of itself.
TCommandNote::Argument Note(const TEventCommand& command) {
  // Describe writes the arguments into the note. The first is returned by value, since the note
  // ends with this function, and at() throws if there is none.
  TCommandNote note;
  command.Describe(note);
  return note.Arguments().at(0);
}

class QuestManagerTest : public QuestTest {
 protected:
  QuestManagerTest() {
    // The records are filed before the test body runs, so the items it creates find theirs.
    for (uint32_t id : {Herb, Bread, Key, Stone}) Record(id);
    Record(Sword, TItem::KindWeapon);
  }
};

// Item parts take their weight from the row, and money gets what is left of 100: weights 30 and 20
// leave 50, giving Bell:50:1000. With 60 and 60, or 30 and 70, nothing is left and no money part
// is added. An item id of 0 is an empty slot, and its weight is not counted.
TEST_F(QuestManagerTest, TheReaderAppendsAnItemPartPerRewardItemAndTheRestOfAHundredAsMoney) {
  const struct {
    std::vector<vorn_tools::QuestRewardItem> items;
    uint32_t money;
    const char* reward;
  } cases[] = {
      {{{1, 30}, {4100, 20}}, 1000, ":Item:30:1:Item:20:4100:Bell:50:1000"},
      {{{1, 60}, {2, 60}}, 700, ":Item:60:1:Item:60:2"},
      {{{1, 30}, {2, 70}}, 700, ":Item:30:1:Item:70:2"},
      {{}, 500, ":Bell:100:500"},
      {{{0, 50}}, 500, ":Bell:100:500"},
  };
  uint32_t id = 0;
  for (const auto& c : cases) {
    // The text already in the row stays in front of the appended parts. The reference is used up
    // before the next Row call can move the vector.
    vorn_tools::QuestTableRow& row = Row(++id, 1, "Flg:1:1", "", "", "Flg:9:1");
    for (size_t i = 0; i < c.items.size(); ++i) row.items[i] = c.items[i];
    row.money = c.money;
  }
  Row(6, 1).name = "前の行";
  Row(6, 7).name = "後の行";
  TQuestManager& manager = Load();
  id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reward);
    EXPECT_EQ(manager.GetQuestRecord(++id)->reward, std::string("Flg:9:1") + c.reward);
  }
  EXPECT_EQ(manager.GetQuestRecord(6)->name, "後の行") << "a later row of an id replaces the earlier";
  EXPECT_EQ(manager.GetQuestRecord(3)->description[3], "四行目");
  EXPECT_EQ(manager.GetQuestRecord(99), nullptr);
}

TEST_F(QuestManagerTest, TheBlockIsTwentySixBytesForTwoBoardIdsAndAPendingSocketedWeaponReloads) {
  Row(2, 1);
  Row(5, 1);
  TQuestManager* made = &Load();
  // Loading drew a board of its own, so the fields are overwritten to make the saved bytes
  // predictable.
  made->board = {2, 5};
  made->refreshCountdown = 1;
  TQuestManager& manager = *made;
  CMemoryStream out(16, GENERIC_READ | GENERIC_WRITE, CMemoryStream::GrowDouble);
  manager.Save(out);
  ASSERT_EQ(out.GetSize(), 26u);
  const uint8_t* bytes = out.GetBuffer().get();
  // Numbers are little-endian. From byte 4 come the countdown 1 in two bytes, the board count 2 in
  // four, and the ids 2 and 5 in four each; the remaining fields are zero.
  EXPECT_THAT(std::vector<uint8_t>(bytes, bytes + 26),
              ::testing::ElementsAre(0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
  {
    // Reset replaces the manager, so the reference to the old one is not used from here on.
    TQuestManager& loaded = *TQuestManager::Reset();
    // Saving leaves the stream at its end, so it must be wound back before the block can be read.
    out.Seek(0, FILE_BEGIN);
    loaded.Load(out);
    CMemoryStream again(16, GENERIC_READ | GENERIC_WRITE, CMemoryStream::GrowDouble);
    loaded.Save(again);
    ASSERT_EQ(again.GetSize(), 26u);
    EXPECT_EQ(0, std::memcmp(out.GetBuffer().get(), again.GetBuffer().get(), 26));
  }

  // The reset above made a new manager: the reloaded one goes on. Accepted
  // with a weapon whose upper socket holds a stone.
  TQuestManager& kept = *GetQuestManager();
  kept.acceptedId = 5;
  kept.pendingMoney = 250;
  const TItemManager::ItemPtr weapon = items->CreateItem(Sword);
  const TItemManager::ItemPtr stone = items->CreateItem(Stone);
  weapon->sockets[1] = 1;
  // A socket refers to its stone by serial number, not by pointer, so the stone has to be saved
  // and remade along with the weapon.
  weapon->socketSerials[1] = stone->serial;
  kept.pendingItems.push_back(weapon);
  CMemoryStream first(16, GENERIC_READ | GENERIC_WRITE, CMemoryStream::GrowDouble);
  kept.Save(first);
  TQuestManager& fresh = *TQuestManager::Reset();
  first.Seek(0, FILE_BEGIN);
  fresh.Load(first);
  // The whole block was consumed, including the weapon and its stone.
  EXPECT_EQ(first.Tell(), first.GetSize());
  EXPECT_EQ(fresh.acceptedId, 5u);
  EXPECT_EQ(fresh.board, (std::set<uint32_t>{2, 5}));
  EXPECT_EQ(fresh.pendingMoney, 250u);
  ASSERT_EQ(fresh.pendingItems.size(), 1u);
  const TItem& reloaded = *fresh.pendingItems.front();
  EXPECT_EQ(reloaded.itemId, Sword);
  // Reloaded items get new serial numbers, so the stone is looked up through the weapon's own
  // socket and identified by its item id, not by the old serial.
  ASSERT_NE(reloaded.socketSerials[1], 0u);
  EXPECT_EQ(items->GetItem(reloaded.socketSerials[1])->itemId, Stone);
}

// The table holds request 1 alone, so board ids 7 and 8 and the accepted id 8 are all dropped, and
// the pending reward goes with the accepted request.
TEST_F(QuestManagerTest, ALoadedBlockDropsIdsTheTableLacksAndKeepsABoardLeftEmpty) {
  Row(1, 1);
  TQuestManager& manager = Load();
  manager.board = {7, 8};
  manager.acceptedId = 8;
  manager.pendingItems.push_back(items->CreateItem(Herb));
  const uint32_t serial = manager.pendingItems.front()->serial;
  CMemoryStream block(16, GENERIC_READ | GENERIC_WRITE, CMemoryStream::GrowDouble);
  manager.Save(block);
  TQuestManager& fresh = *TQuestManager::Reset();
  // Removes the board drawn by the reset, so that an empty board after loading shows that loading
  // added nothing.
  fresh.board.clear();
  block.Seek(0, FILE_BEGIN);
  fresh.Load(block);
  EXPECT_EQ(fresh.acceptedId, 0u);
  EXPECT_TRUE(fresh.pendingItems.empty());
  EXPECT_TRUE(fresh.board.empty()) << "not drawn anew";
  // Loading creates the saved herb again under the next serial number, and then deletes it because
  // its request is gone.
  EXPECT_EQ(items->GetItem(serial + 1).get(), nullptr) << "the reloaded reward item is deleted";
}

TEST_F(QuestManagerTest, ABlockWithAnEmptyBoardLeavesItEmptyWithoutADrawUntilTheNextRefresh) {
  Row(1, 1);
  Row(2, 1);
  TQuestManager& saved = Load();
  saved.board.clear();
  CMemoryStream block(16, GENERIC_READ | GENERIC_WRITE, CMemoryStream::GrowDouble);
  saved.Save(block);
  ASSERT_EQ(block.GetSize(), 18u) << "a board count of 0 and no ids";
  TQuestManager& fresh = *TQuestManager::Reset();
  ASSERT_FALSE(fresh.board.empty()) << "the reset drew its own board";
  // Installed after the reset, whose own draws would otherwise use up the queued values.
  CRandomScript script;
  script.Queue({0, 0, 0});
  block.Seek(0, FILE_BEGIN);
  fresh.Load(block);
  EXPECT_TRUE(fresh.board.empty());
  EXPECT_EQ(script.DrawCount(), 0u);
  std::vector<uint32_t> page;
  // Reading a page of an empty board gives an empty page and does not fill the board.
  fresh.GetBoardQuests(page, 0, 9);
  EXPECT_TRUE(page.empty());
  fresh.RefreshBoard();
  EXPECT_EQ(fresh.board, (std::set<uint32_t>{1}));
  EXPECT_EQ(script.Pending(), 0u) << "the refresh draws";
}

// With the hero at level 5, requests 1 to 3 are easy and 4 to 6 hard; level 11 is out of range.
// The first two draws set how many of each kind are taken: 1 gives two, and 4 wraps round to give
// two as well. Draws 0 and 1 then pick requests 1 and 3, and 0 and 2 pick 4 and 5. A picked
// request leaves its list, so later draws index what remains.
TEST_F(QuestManagerTest, TheBoardTakesEasyAndHardRequestsByTheDraws) {
  Hero(5);
  const uint32_t levels[] = {1, 3, 5, 6, 8, 10, 11};
  for (uint32_t i = 0; i < 7; ++i) Row(i + 1, levels[i]);
  CRandomScript script;
  script.Queue({1, 4, 0, 1, 0, 2});
  TQuestManager& manager = Load();
  EXPECT_EQ(manager.board, (std::set<uint32_t>{1, 3, 4, 5}));
  EXPECT_EQ(script.DrawCount(), 6u);
  EXPECT_EQ(manager.refreshCountdown, 1);
}

TEST_F(QuestManagerTest, ARequestIsACandidateWithinFiveLevelsAboveAndTenBelowTheHero) {
  // Request 1 never holds its board condition: the board falls back to it
  // when request 2 is no candidate.
  const struct {
    uint32_t hero, level;
    bool candidate;
  } cases[] = {{5, 10, true}, {5, 11, false}, {11, 1, true}, {12, 1, false}, {5, 5, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "hero " << c.hero << ", request " << c.level);
    // Rows pile up over several loads in one test, so the ones of the previous case are removed
    // first.
    rows.clear();
    // At the hero's own level, so that its board condition is the one thing keeping it out.
    Row(1, c.hero, "Flg:1:1");
    Row(2, c.level);
    Hero(c.hero);
    CRandomScript script;
    script.Queue({0, 0, 0, 0});
    EXPECT_EQ(Load().board, (std::set<uint32_t>{c.candidate ? 2u : 1u}));
  }
}

TEST_F(QuestManagerTest, WithOnlyHardCandidatesTheLowestIsDrawnAsAnEasyOne) {
  // All three lie above the hero's level of 1. Request 2, at level 2, is the lowest and moves to
  // the easy list, which would otherwise be empty.
  Row(1, 3);
  Row(2, 2);
  Row(3, 4);
  Hero(1);
  CRandomScript script;
  script.Queue({0, 0, 0, 0});
  // Easy [2], hard [1, 3]: one of each.
  EXPECT_EQ(Load().board, (std::set<uint32_t>{1, 2}));
}

TEST_F(QuestManagerTest, AFullBoardLosesEntriesButNeverTheAcceptedRequest) {
  for (uint32_t id = 1; id <= 13; ++id) Row(id, 1);
  TQuestManager& manager = Load();
  // Eight entries fill the board. The new ones come from requests 9 to 13, which are not on it
  // yet.
  manager.board = {1, 2, 3, 4, 5, 6, 7, 8};
  manager.acceptedId = 1;
  CRandomScript script;
  // Three easy, one hard (none): 8 + 3 - 8 = 3 removed from the other seven.
  script.Queue({2, 0, 0, 0, 0, 0, 0, 0});
  manager.RefreshBoard();
  // After the two counts, three draws of 0 pick 9, 10 and 11, and three more remove the first
  // entry that is not accepted: 2, 3 and then 4.
  EXPECT_EQ(manager.board, (std::set<uint32_t>{1, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(QuestManagerTest, TheConditionTextsHoldByFlagsItemsAndClass) {
  // Flag 5 holds 3, the key lies in storage and the herb in the bag; the cases below depend on
  // these three facts.
  GetEventManager()->SetGlobalFlag(5, 3);
  AddToStorage(Key);
  AddToBag(Herb);
  // All parts of a text must hold. A flag without a value is compared with 0, so Flg:6 holds while
  // Flg:5 does not. Items in storage count here, which is why NotItem:9001 fails. An empty text
  // holds, and an unknown word such as Odd is skipped.
  const struct {
    const char* board;
    bool holds;
  } boards[] = {{"", true},          {"Flg:5:3", true},          {"Flg:5:-1", false},      {"Flg:6", true},
                {"Flg:5", false},    {"NotItem:9001", false},    {"Item:9001", true},      {"Item:1:NotItem:2", true},
                {":Item:2", false},  {"Odd:Item:9001", true}};
  for (const auto& c : boards) {
    SCOPED_TRACE(c.board);
    rows.clear();
    Row(1, 1, "Flg:1:1");
    Row(2, 1, c.board);
    CRandomScript script;
    script.Queue({0, 0, 0, 0});
    EXPECT_EQ(Load().board, (std::set<uint32_t>{c.holds ? 2u : 1u}));
  }

  // Here only the bag counts: the key in storage does not clear the request, but the herb does. An
  // empty text holds for the board yet never clears a request.
  const struct {
    const char* clear;
    bool cleared;
  } clears[] = {{"Item:9001", false}, {"Item:1", true}, {"Flg:5:3:Item:1", true}, {"Flg:5:2", false}, {"", false}};
  for (const auto& c : clears) {
    SCOPED_TRACE(c.clear);
    rows.clear();
    Row(1, 1, "", "", c.clear);
    TQuestManager& manager = Load();
    EXPECT_FALSE(manager.IsCleared()) << "none accepted";
    manager.AcceptQuest(1);
    EXPECT_EQ(manager.IsCleared(), c.cleared);
  }

  // A hero has one class at a time, so a text asking for two lets nobody through. An unknown class
  // name, or a name without VTL in front, sets no limit.
  const struct {
    const char* classes;
    std::vector<uint32_t> allowed;  // of 0x1 (SOL), 0x2 (FTR), 0x100 (WZD)
  } classes[] = {{"VTL:SOL", {0x1}}, {"VTL:FTR", {0x2}}, {"VTL:SOL:VTL:WZD", {}}, {"VTL:XYZ", {0x1, 0x2, 0x100}},
                 {"SOL", {0x1, 0x2, 0x100}}, {"", {0x1, 0x2, 0x100}}};
  for (const auto& c : classes) {
    SCOPED_TRACE(c.classes);
    rows.clear();
    Row(1, 1, "", c.classes);
    TQuestManager& manager = Load();
    std::vector<uint32_t> allowed;
    for (uint32_t bit : {0x1u, 0x2u, 0x100u}) {
      Hero(1, bit);
      if (manager.CheckClass(1)) allowed.push_back(bit);
    }
    EXPECT_EQ(allowed, c.allowed);
    EXPECT_FALSE(manager.CheckClass(77)) << "a request the table lacks";
  }
}

// The draw is scaled to 0 to 100 and compared with the running sums 30, 50 and 100; the first sum
// above it wins. The results fit single precision: 0x4CCCCC00 stays just below 30 and gives the
// herb, while 0x4CCCCCCC rounds up past 30 and gives the sword. Likewise 0xFFFFFF80 rounds up to
// 100, which no sum exceeds, so nothing is drawn.
TEST_F(QuestManagerTest, TheRewardDrawGivesOnePartByTheRunningSumsOfTheWeights) {
  const struct {
    uint32_t draw;
    std::vector<uint32_t> items;
    uint32_t money;
  } cases[] = {{0x4CCCCC00u, {Herb}, 0},
               {0x4CCCCCCCu, {Sword}, 0},
               {0xFFFFFF00u, {}, 1000},
               {0xFFFFFF80u, {}, 0},
               {0u, {Herb}, 0}};
  // A part of weight 0 is sure and stays outside the running sums, so 25 is paid whatever the
  // draw.
  vorn_tools::QuestTableRow& row = Row(1, 1, "", "", "", "Bell:0:25");
  row.items[0] = {Herb, 30};
  row.items[1] = {Sword, 20};
  row.money = 1000;
  TQuestManager& manager = Load();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.draw);
    CRandomScript script;
    script.Queue(c.draw);
    manager.AcceptQuest(1);
    EXPECT_EQ(script.DrawCount("AcceptQuest"), 1u);
    std::vector<uint32_t> ids;
    for (const TItemManager::ItemPtr& item : manager.pendingItems) ids.push_back(item->itemId);
    EXPECT_EQ(ids, c.items);
    EXPECT_EQ(manager.pendingMoney, c.money + 25) << "the sure money comes with the draw";
    // Clears the pending items and money, so that the next case accepts the request afresh.
    manager.CancelQuest();
  }
}

TEST_F(QuestManagerTest, SurePartsComeBesideTheDrawnOneWhoseMoneyMayBeNothing) {
  // Stored: a sure bread and sure money; the reader adds a sure herb and the
  // money column's 0 at the whole rest of 100.
  Row(1, 1, "", "", "", "Item:0:2:Bell:0:40").items[0] = {Herb, 0};
  TQuestManager& manager = Load();
  EXPECT_EQ(manager.GetQuestRecord(1)->reward, "Item:0:2:Bell:0:40:Item:0:1:Bell:100:0");
  CRandomScript script;
  // Half of the range lands at 50, inside the money part's 100, so the drawn part adds 0 to the
  // sure 40.
  script.Queue(0x80000000u);
  manager.AcceptQuest(1);
  EXPECT_EQ(script.DrawCount("AcceptQuest"), 1u);
  std::vector<uint32_t> ids;
  for (const TItemManager::ItemPtr& item : manager.pendingItems) ids.push_back(item->itemId);
  // The items follow the order of the text: the stored bread before the herb the reader appended.
  EXPECT_EQ(ids, (std::vector<uint32_t>{Bread, Herb}));
  EXPECT_EQ(manager.pendingMoney, 40u);
}

TEST_F(QuestManagerTest, GivingTheRewardTakesTheAskedItemsSetsFlagsPaysAndFreesTheBoardSlot) {
  // Off the board for good once the reward's bread is in the bag.
  Row(1, 1, "NotItem:2", "", "Item:1:Item:1", "Flg:120:1").items[0] = {Bread, 0};
  // The sure bread takes no weight, so the money part gets the full 100 and accepting sets 500
  // pending. This must be set before the next Row call, while request 1 is still the last row.
  rows.back().money = 500;
  Row(2, 1);
  TQuestManager& manager = Load();
  manager.board = {1, 2};
  // One herb more than the clear condition asks for, so the bag shows that exactly two are taken.
  for (int i = 0; i < 3; ++i) AddToBag(Herb);
  manager.AcceptQuest(1);
  ASSERT_EQ(manager.pendingMoney, 500u);
  ASSERT_TRUE(manager.IsCleared());
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  const uint32_t money = hero.GetMoney();
  TEventManager& events = *GetEventManager();
  // Stands for a command that was queued before the reward; the notice and the sound must follow
  // it, at the next two positions.
  const uint32_t callers = events.AddCommand(vornSDK::VTL::smart_ptr<TEventCommand>(new TPlaySoundCommand(2)));
  manager.GiveReward();
  // The bag is listed by serial number, so the remaining herb comes before the newer bread.
  EXPECT_EQ(BagIds(), (std::vector<uint32_t>{Herb, Bread})) << "two herbs taken, the bread given";
  EXPECT_EQ(events.GetGlobalFlag(120), 1);
  EXPECT_EQ(hero.GetMoney(), money + 500);
  auto* notice = dynamic_cast<TNoticeCommand*>(events.GetCommand(callers + 1));
  ASSERT_NE(notice, nullptr) << "behind the caller's command";
  EXPECT_EQ(Note(*notice).text, "500ベル手にいてた");
  auto* sound = dynamic_cast<TPlaySoundCommand*>(events.GetCommand(callers + 2));
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(Note(*sound).number, TQuestManager::MoneySe);
  EXPECT_EQ(manager.acceptedId, 0u);
  EXPECT_EQ(manager.pendingMoney, 0u);
  EXPECT_TRUE(manager.pendingItems.empty());
  EXPECT_EQ(manager.board, (std::set<uint32_t>{2})) << "off the board, and drawn anew";
}

TEST_F(QuestManagerTest, CancellingDeletesTheItemsMadeForTheRewardAndKeepsTheRequestOnTheBoard) {
  // A weight of 0 makes the sword sure, so no scripted draw is needed to have it pending.
  Row(1, 1).items[0] = {Sword, 0};
  TQuestManager& manager = Load();
  manager.AcceptQuest(1);
  ASSERT_EQ(manager.pendingItems.size(), 1u);
  // The serial is noted now because cancelling deletes the item; the lookup before it proves that
  // the item existed.
  const uint32_t serial = manager.pendingItems.front()->serial;
  ASSERT_NE(items->GetItem(serial).get(), nullptr);
  manager.CancelQuest();
  EXPECT_EQ(items->GetItem(serial).get(), nullptr);
  EXPECT_EQ(manager.acceptedId, 0u);
  EXPECT_EQ(manager.board, (std::set<uint32_t>{1}));
}

}  // namespace
}  // namespace quest_test
