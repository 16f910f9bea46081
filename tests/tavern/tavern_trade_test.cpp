// The map maker's sale and the owner's requests: the map for 1000 ベル once,
// the owner's introduction and small talk by the story, his payment of a
// fulfilled request and the request board he opens otherwise.
#include <gtest/gtest.h>

#include "Event/TMessageWindow.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Quest/TQuestManager.h"
#include "Quest/TQuestMenu.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "support/game/requested_sounds.h"
#include "tavern_world.h"

namespace {

using TavernTrade = tavern_test::TavernWorldTest;

constexpr uint32_t TowerMap = 9991;

// Waiting notices are appended because one purchase or payment can raise several, and the one
// looked for may still be behind another.
std::string Notices() {
  const TNoticeBanner& banner = GetInterfaceManager()->GetNoticeBanner();
  std::string notices = banner.GetCurrentText();
  for (const std::string& waiting : banner.GetWaiting()) notices += waiting;
  return notices;
}

constexpr const char* HorusHead = R"(prologue H P; motion 50023 31 1 0; opening "地図職人ホルス")";
constexpr const char* HorusTail = "wait button; barrier; motion 50023 32 1 0; set motion 50023 28 1; epilogue H P";
// Answer 0 buys and answer 1 declines; the empty last label adds no third answer.
constexpr const char* MapChoice = R"(choice "地図はいかがですか？" "イヴァリーの塔の地図（１０００ベル）" "いらない" "")";

// One attempt to buy: the money beforehand, the commands expected under the first answer, and what
// the hero has and sees afterwards.
struct Sale {
  uint32_t money;
  bool fillBag;
  const char* buyList;
  bool mapInBag, mapInStorage;
  uint32_t moneyAfter;
  const char* notice;
};

TEST_F(TavernTrade, TheMapIsSoldForExactly1000GoesToStorageFromAFullBagAndIsNotOfferedOnceOwned) {
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  TItemManager& items = *GetItemManager();
  // The failed purchase comes first. Once the map is owned the choice is no longer offered, so the
  // rows cannot change places.
  const Sale sales[] = {
      {999, false, "clear; line ~", false, false, 999, ""},
      {1000, false, "clear; TGiveItemCommand(9991,0); TPayMoneyCommand(1000); line ~; line ~", true, false, 0,
       "イヴァリーの塔の地図を手に入れた"},
  };
  for (const Sale& sale : sales) {
    hero.SetMoney(sale.money);
    script_kit::FilingLog log;
    log.NameActors({"H", "P"});
    script_kit::SceneRunner runner(game, log);
    script_kit::RunOptions options;
    // The first answer is given in both rows. Whether it sells or refuses depends on the money at
    // the time of the call: with 999 its list is a single line, with 1000 it gives the map and
    // takes the price.
    options.answers = {0};
    options.fast = true;
    const script_kit::SceneRun run = runner.Start("Bar", 60023, "", options);
    const std::string where = "money " + std::to_string(sale.money);
    EXPECT_TRUE(run.ended) << where << ": " << run.unfinished;
    // The log is read after the scene has run and still holds the commands as filed.
    EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Frame,
                                    std::string(HorusHead) + "\n" + MapChoice + "\n" + HorusTail))
        << where;
    const script_kit::LogEntry choice = tavern_test::FirstOf(log.Pending(), "TChoiceCommand");
    EXPECT_TRUE(script_kit::Matches(log.Option(choice.n, 0), script_kit::Vocabulary::Frame, sale.buyList)) << where;
    // Declining is not played, but its list is checked: it says one line and touches neither bag
    // nor money.
    EXPECT_TRUE(script_kit::Matches(log.Option(choice.n, 1), script_kit::Vocabulary::Frame, "clear; line ~")) << where;
    EXPECT_EQ(items.HasItemInBag(TowerMap), sale.mapInBag) << where;
    EXPECT_EQ(hero.GetMoney(), sale.moneyAfter) << where;
    if (*sale.notice != '\0') EXPECT_NE(Notices().find(sale.notice), std::string::npos) << where << Notices();
    EXPECT_EQ(script_kit::CheckDialogue(log, "Bar", tavern_test::ExactTexts), "") << where;
  }
  // Owned, in storage only: no offer.
  for (const auto& [serial, item] : items.GetBag()) {
    if (item->itemId == TowerMap) {
      // The search stops at the first map, so the loop does not go on over the bag after its
      // contents have changed.
      ASSERT_TRUE(items.MoveToStorage(serial));
      break;
    }
  }
  // Makes sure the next talk really tests ownership through storage and not an empty-handed hero.
  ASSERT_TRUE(items.HasItemInStorage(TowerMap));
  script_kit::FilingLog owned;
  owned.NameActors({"H", "P"});
  owned.Call("Bar", 60023);
  // Neither choice nor gift remains, only two lines between the usual head and tail.
  EXPECT_TRUE(script_kit::Matches(owned.Pending(), script_kit::Vocabulary::Frame,
                                  std::string(HorusHead) + "\nline ~; line ~\n" + HorusTail));
}

TEST_F(TavernTrade, AMapBoughtWithTheBagsKeyItemsFullGoesToStorage) {
  // Copies of item 9001 are added until the important kind has no room left. They must be of that
  // same kind, or the limit the map runs into would not be reached.
  TItemManager& items = *GetItemManager();
  while (items.HasRoom(TItem::KindImportant)) ASSERT_TRUE(items.AddToBag(items.CreateItem(9001)));
  // Exactly the price, so that a balance of 0 afterwards proves the payment.
  GetStatusManager()->GetHeroStatus()->SetMoney(1000);
  script_kit::FilingLog log;
  script_kit::SceneRunner runner(game, log);
  script_kit::RunOptions options;
  options.answers = {0};
  options.fast = true;
  const script_kit::SceneRun run = runner.Start("Bar", 60023, "", options);
  EXPECT_TRUE(run.ended) << run.unfinished;
  EXPECT_FALSE(items.HasItemInBag(TowerMap));
  EXPECT_TRUE(items.HasItemInStorage(TowerMap));
  // The price is taken in full although the map did not fit into the bag.
  EXPECT_EQ(GetStatusManager()->GetHeroStatus()->GetMoney(), 0u);
  EXPECT_NE(Notices().find("空きがないので倉庫へ送りました"), std::string::npos) << Notices();
}

// ---- the owner ----

constexpr const char* OwnerHead = R"(prologue H P; opening "紳士的なロアール")";
// Begins with a line break, so it is joined to the lines without one. The status panel slides out
// before the board and back after it, with barriers in between to keep these steps from
// overlapping.
constexpr const char* BoardTail = R"(
  wait button; clear; barrier; actor out H; actor out P; barrier; F(2,0); barrier
  TStatusPanelSlideCommand(0); TQuestMenu(*); barrier; TStatusPanelSlideCommand(1); F(1,0))";

// Collects the texts in the order they were filed, with their arguments as logged, so two talks
// can be compared by wording where the patterns only compare shape.
std::vector<std::string> Texts(const script_kit::FilingLog& log) {
  std::vector<std::string> texts;
  for (const script_kit::LogEntry& entry : log.Pending()) {
    if (entry.className == "TMessageCommand") texts.push_back(entry.arguments);
  }
  return texts;
}

// Flag 9004 is looked at first, then flag 5, then flag 4. The four later talks all have the same
// shape of two lines, so their texts are collected and compared to tell which one was chosen.
TEST_F(TavernTrade, WithoutAFulfilledRequestTheOwnerIntroducesHimselfOnceThenTalksByTheStoryAndOpensTheBoard) {
  struct Talk {
    uint16_t introduced, band, quake;
    const char* lines;
  };
  // The comparisons after the loop address these rows by index, so a new row belongs at the end.
  const Talk talks[] = {
      {0, 1, 1, "page 2; line ~; line ~; line ~; line ~"},  // the introduction whatever the story
      {1, 1, 1, "line ~; line ~"},                          // the drink talk: 5 beats 4
      {1, 1, 0, "line ~; line ~"},
      {1, 0, 1, "line ~; line ~"},                          // the earthquake
      {1, 0, 0, "line ~; line ~"},                          // the introduction's last two lines
  };
  std::vector<std::vector<std::string>> said;
  for (const Talk& talk : talks) {
    // Set for every row, since the introduction itself changes this flag.
    SetFlag(9004, talk.introduced);
    SetFlag(5, talk.band);
    SetFlag(4, talk.quake);
    script_kit::FilingLog log;
    log.NameActors({"H", "P"});
    log.Call("Bar", 60015);
    const std::string where = "flags 9004 " + std::to_string(talk.introduced) + ", 5 " + std::to_string(talk.band) +
                              ", 4 " + std::to_string(talk.quake);
    EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Frame,
                                    std::string(OwnerHead) + "\n" + talk.lines + BoardTail))
        << where;
    // Only the introduction writes a flag, and it does so during the call; this is what makes it
    // happen once.
    EXPECT_EQ(log.Changes(), talk.introduced == 0 ? "flag 9004 0 -> 1\n" : "") << where;
    EXPECT_EQ(script_kit::CheckDialogue(log, "Bar", tavern_test::ExactTexts), "") << where;
    said.push_back(Texts(log));
  }
  EXPECT_EQ(said[1], said[2]) << "flag 5 set: the drink talk whatever flag 4 holds";
  // Rows 1 and 3 differ only in flag 5, rows 3 and 4 only in flag 4, so each inequality shows that
  // one flag changes the words.
  EXPECT_NE(said[1], said[3]);
  EXPECT_NE(said[3], said[4]);
  // Stepping back two from the end needs an introduction of at least two texts; its five parts
  // leave room for that.
  EXPECT_EQ(said[4], std::vector<std::string>(said[0].end() - 2, said[0].end()));
}

TEST_F(TavernTrade, AnAcceptedRequestNotYetFulfilledTakesTheBoardPath) {
  TQuestManager& quests = *GetQuestManager();
  quests.AcceptQuest(2);  // fulfilled when flag 101 reads 2
  // One short of the 2 that fulfils the request, so it is accepted but still open.
  SetFlag(101, 1);
  SetFlag(9004, 1);
  script_kit::FilingLog log;
  log.NameActors({"H", "P"});
  log.Call("Bar", 60015);
  EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Frame,
                                  std::string(OwnerHead) + "\nline ~; line ~" + BoardTail));
  // The talk neither pays nor drops the open request.
  EXPECT_EQ(quests.GetAcceptedQuest(), 2u);
}

TEST_F(TavernTrade, AFulfilledRequestIsPaidBeforeTheFirstLineItsNoticeAndSoundFollowTheBarrierAndNoBoardOpens) {
  TQuestManager& quests = *GetQuestManager();
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  quests.AcceptQuest(2);
  SetFlag(101, 2);
  // Taken before the call, because the reward is already paid while the talk is built.
  const uint32_t money = hero.GetMoney();
  script_kit::FilingLog log;
  log.NameActors({"H", "P"});
  script_kit::SceneRunner runner(game, log);
  script_kit::RunOptions options;
  options.fast = true;
  // Called directly and played later through the runner, which leaves a moment to look at money
  // and request before the first frame.
  log.Call("Bar", 60015);
  EXPECT_EQ(hero.GetMoney(), money + 500) << "paid while the talk builds";
  // 0 stands for no accepted request: the payment also closes it, so a further talk cannot pay it
  // again.
  EXPECT_EQ(quests.GetAcceptedQuest(), 0u);
  // The barrier after the two lines holds back the notices and the sound, although the money
  // itself is already in the purse.
  EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Frame, std::string(OwnerHead) + R"(
    line ~; line ~; barrier
    TNoticeCommand("500ベル手にいてた"); TPlaySoundCommand(31); TNoticeCommand(*)  // and the reward's item
    wait button; clear; barrier; actor out H; actor out P; barrier; F(2,0); barrier; F(1,0)
  )"));
  EXPECT_EQ(log.Count("TQuestMenu"), 0u);
  // The runner's Play continues with an event that is already running, so it has to be begun here.
  GetEventManager()->BeginEvent();
  const script_kit::SceneRun run = runner.Play(options);
  EXPECT_TRUE(run.ended) << run.unfinished;
  const std::vector<script_kit::LogEntry> pending = log.Pending();
  // Searched from the back: the last text in the log is the second of the two lines. Its n is the
  // key under which the run stores when it was first typed.
  const int secondLine = std::find_if(pending.rbegin(), pending.rend(), [](const script_kit::LogEntry& entry) {
                           return entry.className == "TMessageCommand";
                         })->n;
  int coin = -1;
  // Keeps the first time sound 31 was heard. If it stays silent, coin remains -1 and the
  // comparison below fails.
  for (const auto& [frame, se] : run.sounds) {
    if (se == 31 && coin < 0) coin = frame;
  }
  // Checked first because at() throws when the line has no entry.
  ASSERT_TRUE(run.firstTyped.count(secondLine));
  EXPECT_GT(coin, run.firstTyped.at(secondLine)) << "the sound after both lines have typed";
  EXPECT_NE(Notices().find("500ベル手にいてた"), std::string::npos);
  EXPECT_EQ(script_kit::CheckDialogue(log, "Bar", tavern_test::ExactTexts), "");
}

// Plays the board talk frame by frame and notes when each stage is first reached; the order of
// those frames is then compared.
TEST_F(TavernTrade, TheBoardOpensWithThePlateAndPanelOutAndItsCloseLeavesTheWindowsOwnFadeSilent) {
  SetFlag(9004, 1);
  script_kit::FilingLog log;
  log.Call("Bar", 60015);
  const script_kit::LogEntry boardEntry = tavern_test::FirstOf(log.Pending(), "TQuestMenu");
  // The live command is needed during the loop to see when the board accepts a button and when it
  // is done.
  auto* board = dynamic_cast<TQuestMenu*>(GetEventManager()->GetCommand(boardEntry.serial));
  ASSERT_NE(board, nullptr);
  GetEventManager()->BeginEvent();
  // Empties the list of requested sounds, so that only those of this talk are counted.
  vorn_test::TakeRequestedSe();
  TMessageWindow& window = *GetMessageWindow();
  // A reference, so each pass of the loop reads the panel's current position.
  const float& panel = GetInterfaceManager()->statusPanel.y;
  // -1 means not reached. Each value is written once, at the first frame that fits.
  int plateOut = -1, panelOut = -1, boardOpen = -1, boardLeft = -1, panelIn = -1, end = -1;
  std::vector<int> windowSounds;
  bool pressed = false;
  for (int frame = 0; frame < 3000 && GetEventManager()->IsEventRunning(); ++frame) {
    uint32_t buttons = 0;
    // The board takes the leaving button only while it waits for a selection with its slides at
    // rest, so the press is held back until then.
    const bool boardWaits = !board->GetDoneFlag() && board->GetState() == &TQuestMenu::SelectEntry &&
                            !board->SlidesRunning();
    if (!pressed && window.pageMarkShown) buttons = 0x10;
    else if (!pressed && boardWaits) buttons = 0x20;  // leaves the board
    // After any press one frame goes by without buttons, which makes the next one a new press.
    pressed = buttons != 0;
    game.HoldButtons(buttons);
    game.Step(1);
    for (const uint32_t se : vorn_test::TakeRequestedSe()) {
      if (se == 9) windowSounds.push_back(frame);
    }
    // The plate also has no opacity while the window first opens, so the first 30 frames are left
    // out. The window must still be visible, and the panel not yet gone.
    if (plateOut < 0 && window.namePlateOpacity == 0.0f && window.windowOpacity > 0.0f && panelOut < 0 &&
        frame > 30)
      plateOut = frame;
    // At -128 the panel has left; it counts as back once y is 0 or more.
    if (panelOut < 0 && panel <= -128.0f) panelOut = frame;
    if (boardOpen < 0 && boardWaits) boardOpen = frame;
    if (boardLeft < 0 && board->GetDoneFlag()) boardLeft = frame;
    // Looked for only after the board is done, because the panel also stands at its place before
    // it slides out and would be taken for returned at once.
    if (boardLeft >= 0 && panelIn < 0 && panel >= 0.0f) panelIn = frame;
    if (!GetEventManager()->IsEventRunning()) end = frame;
  }
  game.HoldButtons(0);
  // Stops here if the frame limit was reached, since the later differences need a real end frame.
  ASSERT_GE(end, 0) << "the talk ended";
  EXPECT_GE(plateOut, 0);
  // Equal frames are accepted: both changes may be noticed in the same step.
  EXPECT_GE(panelOut, plateOut) << "the plate out, then the panel";
  EXPECT_GE(boardOpen, panelOut);
  EXPECT_GT(boardLeft, boardOpen);
  EXPECT_GT(panelIn, boardLeft);
  EXPECT_EQ(window.windowOpacity, 0.0f);
  // The window's last fade finds it transparent: done at once (a fade takes
  // 10 frames), without sound.
  EXPECT_LE(end - panelIn, 4);
  // Sound 9 may occur earlier in the talk, but not from the panel's return on. The empty check
  // comes first, so back() is read only when there is a last sound.
  EXPECT_TRUE(windowSounds.empty() || windowSounds.back() < panelIn) << windowSounds.back() << " " << panelIn;
}

}  // namespace
