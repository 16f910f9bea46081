// The request board's menu on a new game's town: the top menu's entries, the
// cancel question, the list with its scroll and the acceptance with the
// class check. The storage keeper's fixture supplies the game, the frames and
// the lists.
#include <set>

#include "Event/FacilityMenuFactory.h"
#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "Quest/TQuestManager.h"
#include "Quest/TQuestMenu.h"
#include "Status/TStatusManager.h"
#include "barn_fixture.h"
#include "support/counted_allocations.h"

namespace barn_test {
namespace {

// Requests of the sample: 1 for anyone, 4 for soldiers, 5 for wizards.
constexpr uint32_t Anyone = 1, ForSoldiers = 4, ForWizards = 5;

// Drives one request board menu at a time. OpenBoard queues it as an event command and keeps a
// pointer to it, Push gives it a button and lets it come to rest, and the tests then compare its
// state, texts and sounds with the quest manager's data.
class QuestMenuTest : public BarnTest {
 protected:
  TQuestManager& Quests() const { return *GetQuestManager(); }
  TQuestMenu& OpenBoard() {
    // As the tavern owner's script will: an event runs and files the menu.
    GetEventManager()->BeginEvent();
    // The command is fetched back by its serial because the tests need the menu's own type, to
    // read its state, cursor and list.
    const uint32_t serial = GetEventManager()->AddCommand(MakeQuestMenu());
    menu = dynamic_cast<TQuestMenu*>(GetEventManager()->GetCommand(serial));
    if (menu == nullptr) throw std::runtime_error("no request board menu was queued");
    Frame();
    Wait();
    return *menu;
  }
  // True when the menu is done or ready for a button: an entry or list state needs its slides
  // finished, a yes/no state needs the message window out of commands. Any other state, such as
  // the notice after a cancelled request, counts as busy.
  bool Waits() const {
    if (menu->GetDoneFlag()) return true;
    const TQuestMenu::State state = menu->GetState();
    const bool sliding = state == &TQuestMenu::SelectEntry || state == &TQuestMenu::SelectQuest;
    const bool asking = state == &TQuestMenu::CancelYes || state == &TQuestMenu::CancelNo ||
                        state == &TQuestMenu::AcceptYes || state == &TQuestMenu::AcceptNo;
    return (sliding && !menu->SlidesRunning()) || (asking && !GetMessageWindow()->HasCommands());
  }
  // Gives up after 300 frames without failing, so a menu that is stuck is caught by the state
  // checks that follow in the tests.
  void Wait() {
    for (int i = 0; i < 300 && !Waits(); ++i) Frame();
  }
  // For results that are read once the menu has settled. A test that checks the very frame of the
  // press calls Frame with the button instead.
  void Push(uint32_t word) {
    Frame(word);
    Frame();
    Wait();
    Frame();
  }
  std::string Entry() const { return Texts("loot").at(1).text; }
  // Runs the menu's Execute alone rather than a whole frame, so the rest of the game adds nothing
  // to the count. The menu should be at rest, or the count is not that of an idle frame.
  long IdleAllocations() { return vorn_bench::CountAllocations([&] { menu->Execute(); }); }

  TQuestMenu* menu = nullptr;
};

TEST_F(QuestMenuTest, CancellingWithNoneAcceptedSaysSoAndAnAcceptedOneIsCancelledOnYes) {
  Quests().CancelQuest();
  OpenBoard();
  ASSERT_EQ(menu->GetState(), &TQuestMenu::SelectEntry);
  EXPECT_EQ(Texts("loot").at(0).text, "ロアール");
  EXPECT_EQ(Entry(), "依頼を見る");
  EXPECT_EQ(IdleAllocations(), 0) << "the top menu's idle frame";
  Push(Down);
  Push(Decide);
  EXPECT_EQ(GetMessageWindow()->lines[0], "依頼を受けていません。");
  EXPECT_EQ(menu->GetState(), &TQuestMenu::SelectEntry);
  Push(Cancel);
  ASSERT_TRUE(menu->GetDoneFlag());
  EXPECT_TRUE(Texts("loot").empty());

  Quests().AcceptQuest(Anyone);
  OpenBoard();
  EXPECT_EQ(Entry(), "依頼を確認");
  Push(Down);
  Push(Decide);
  ASSERT_EQ(menu->GetState(), &TQuestMenu::CancelYes);
  EXPECT_EQ(GetMessageWindow()->lines[0], "現在の依頼を取り消しますがよろしいですか？");
  // Takes away the sounds requested so far, so that the list compared after the notice starts with
  // the one for this yes.
  TakeRequestedSe();
  Frame(Decide);
  EXPECT_EQ(Quests().GetAcceptedQuest(), 0u);
  EXPECT_EQ(Entry(), "依頼を見る") << "at once";
  // Passes for 40 to 79 frames. The bound of 200 only ends the loop when the menu never returns,
  // and the check against 80 then fails.
  int frames = 0;
  while (menu->GetState() != &TQuestMenu::SelectEntry && frames < 200) {
    Frame();
    ++frames;
  }
  EXPECT_GE(frames, 40) << "the notice's wait";
  EXPECT_LT(frames, 80);
  EXPECT_EQ(TakeRequestedSe(), (std::vector<uint32_t>{2, 3}));
  EXPECT_EQ(Quests().board.count(Anyone), 1u) << "still on the board";
}

TEST_F(QuestMenuTest, ALongBoardMovesAndScrollsInOneFrameFromRowSix) {
  Quests().board.clear();
  // Ten requests against eight visible rows leave two steps of scrolling, so listTop runs from 0
  // to 2.
  for (uint32_t id = 1; id <= 10; ++id) Quests().board.insert(id);
  OpenBoard();
  Push(Decide);
  ASSERT_EQ(menu->GetState(), &TQuestMenu::SelectQuest);
  std::vector<Row> rows = Texts("qst");
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0].text, "  " + Quests().GetQuestRecord(1)->name);
  EXPECT_EQ(rows[2].y, 194.0f);
  EXPECT_EQ(rows[0].alpha, 1.0f);
  EXPECT_EQ(rows[1].alpha, 0.3f);
  EXPECT_EQ(MarkerAlpha(TInterfaceManager::DownArrow), 1.0f);
  ASSERT_EQ(Texts("exp").size(), 5u);
  EXPECT_EQ(Texts("exp")[0].text, Quests().GetQuestRecord(1)->name);
  EXPECT_EQ(IdleAllocations(), 0) << "the list's idle frame";
  for (int i = 0; i < 6; ++i) Push(Down);
  ASSERT_EQ(menu->cursor, 6);
  // The request shown is the one at listTop + cursor, counted from 0: here 0 + 6 gives id 7, and
  // after the scroll below 1 + 7 gives id 9.
  EXPECT_EQ(menu->shownQuest, 7u);
  // Push is spelled out here, with its remaining frames below, so that cursor and listTop can be
  // read straight after the press.
  Frame(Down);
  EXPECT_EQ(menu->cursor, 7);
  EXPECT_EQ(menu->listTop, 1u) << "the same frame";
  Frame();
  Wait();
  Frame();
  rows = Texts("qst");
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0].text, "  " + Quests().GetQuestRecord(2)->name);
  EXPECT_EQ(menu->shownQuest, 9u);
  EXPECT_EQ(MarkerAlpha(TInterfaceManager::UpArrow), 1.0f);
  Push(Down);
  EXPECT_EQ(menu->listTop, 2u);
  // From listTop 2 the eight rows reach the tenth request, so nothing is left below to point at.
  EXPECT_EQ(MarkerAlpha(TInterfaceManager::DownArrow), 0.0f);
}

TEST_F(QuestMenuTest, YesOnARequestForAnotherClassIsRefusedAndOnAnAllowedOneAccepts) {
  // The table below holds only for this class bit; another class would change which request is
  // refused.
  ASSERT_EQ(GetStatusManager()->GetHeroStatus()->GetCurrentClass().classBit, 0x1u);
  const struct {
    uint32_t request;
    uint32_t se;
    uint32_t accepted;
  } cases[] = {{ForWizards, 25, 0}, {ForSoldiers, 2, ForSoldiers}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    // Drops the request accepted by an earlier pass and leaves a single one on the board, so the
    // first row of the list is the case's request.
    Quests().CancelQuest();
    Quests().board = {c.request};
    OpenBoard();
    Push(Decide);
    Push(Decide);
    ASSERT_EQ(menu->GetState(), &TQuestMenu::AcceptYes);
    EXPECT_EQ(GetMessageWindow()->lines[0], "この依頼を受けますか？");
    EXPECT_EQ(GetMessageWindow()->lines[1], "    はい");
    TakeRequestedSe();
    Frame(Decide);
    EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{c.se});
    Frame();
    Wait();
    EXPECT_EQ(Quests().GetAcceptedQuest(), c.accepted);
    // A refusal leaves two levels to back out of, the question and the list, while an acceptance
    // has already returned to the entries. Both branches end there, so the one Cancel after them
    // closes the menu.
    if (c.accepted == 0) {
      EXPECT_EQ(menu->GetState(), &TQuestMenu::AcceptYes) << "the dialogue stays";
      Push(Cancel);
      EXPECT_EQ(menu->GetState(), &TQuestMenu::SelectQuest);
      Push(Cancel);
    } else {
      EXPECT_EQ(menu->GetState(), &TQuestMenu::SelectEntry);
      EXPECT_EQ(Entry(), "依頼を確認");
      EXPECT_TRUE(Texts("qst").empty());
      EXPECT_TRUE(Texts("exp").empty()) << "no detail left to fade";
    }
    Push(Cancel);
    ASSERT_TRUE(menu->GetDoneFlag());
  }
}

}  // namespace
}  // namespace barn_test
