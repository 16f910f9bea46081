// Shesti's request: which reply the hero's pass and the two floors' flags
// choose, the flags after it, and what the two paying replies hand over.
#include <gtest/gtest.h>

#include "Event/TMessageWindow.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "guild_world.h"

namespace {

using GuildRequest = guild_test::GuildWorldTest;

// Expected frame text before each reply; H and P are the names the log gives its actors.
constexpr const char* Head = R"(
  prologue H P
  motion 52001 31 1 0
  opening "【七術】のシェスティ"
)";
// The leading button wait serves all the replies. After a reply that ends in a line it holds that
// line; after the offer, which ends in its two gifts, it stands on an empty window.
constexpr const char* Tail = R"(
  wait button; barrier; motion 52001 32 1 0; set motion 52001 28 1
  epilogue H P
)";
// The replies by case, from the offer (1) to the late reminder (7).
const char* const Replies[] = {
    "",
    R"(page 1; plate change "ミルドーレ"; page 2; plate change "【七術】のシェスティ"
       page 1; page 3; page 3; page 2; barrier; TGiveItemCommand(9412,0); TGiveItemCommand(9413,0))",
    "line ~; line ~; barrier; TGetMoneyCommand(1000)",
    "page 4; line ~",
    "line ~",
    "line ~; line ~",
    "line ~; line ~; line ~",
    "page 3; line ~; line ~",
};

// Where the hero has item 9412. The rows expect storage to count just like the bag: floors 2 2
// without the quake give reply 2 in both.
enum class Pass { None, Bag, Storage };

// One case: first and second are flags 9006 and 9007 before the talk, quake is flag 4, and reply
// indexes Replies, whose empty entry 0 lets the numbering start at 1.
struct Row {
  Pass pass;
  uint16_t first, second, quake;
  int reply;
  uint16_t firstAfter, secondAfter;
};

// Builds the talk for each row without playing it, so the offer's gifts do not reach the bag and
// the three rows without a pass stay without one.
TEST_F(GuildRequest, ThePassAndTheFloorsChooseTheReplyAndOnlyTheOfferAndThePaymentMoveTheFlags) {
  // Without the pass the offer comes whatever the flags. With it, 2 2 pays even in the quake; 0 0
  // reopens the request at 1 1, but in the quake leaves it at 0 0. The order matters: the pass is
  // never taken away or moved back to the bag, so rows must run None, Bag, Storage.
  const Row rows[] = {
      {Pass::None, 0, 0, 0, 1, 1, 1},    {Pass::None, 2, 2, 0, 1, 1, 1},    {Pass::None, 3, 3, 1, 1, 1, 1},
      {Pass::Bag, 2, 2, 0, 2, 3, 3},     {Pass::Bag, 2, 2, 1, 2, 3, 3},     {Pass::Bag, 0, 0, 0, 3, 1, 1},
      {Pass::Bag, 3, 3, 0, 4, 3, 3},     {Pass::Bag, 3, 3, 1, 5, 3, 3},     {Pass::Bag, 0, 0, 1, 5, 0, 0},
      {Pass::Bag, 1, 1, 0, 6, 1, 1},     {Pass::Bag, 1, 1, 1, 7, 1, 1},     {Pass::Bag, 2, 1, 0, 6, 2, 1},
      {Pass::Storage, 2, 1, 0, 6, 2, 1}, {Pass::Storage, 1, 2, 1, 7, 1, 2}, {Pass::Storage, 2, 2, 0, 2, 3, 3},
      {Pass::Storage, 0, 0, 0, 3, 1, 1},
  };
  TItemManager& items = *GetItemManager();
  uint32_t pass = 0;
  for (const Row& row : rows) {
    // Made once, at the first row that needs it; the serial then identifies the same item in all
    // later rows.
    if (row.pass != Pass::None && pass == 0) {
      pass = items.CreateItem(9412)->serial;
      ASSERT_TRUE(items.AddToBagBySerial(pass));
    }
    // Moves the pass at the first Storage row only; in the later ones it has already left the bag.
    if (row.pass == Pass::Storage && items.IsInBag(pass)) ASSERT_TRUE(items.MoveToStorage(pass));
    // All three flags are set for every row, because the previous row's talk may have moved the
    // first two.
    SetFlag(9006, row.first);
    SetFlag(9007, row.second);
    SetFlag(4, row.quake);
    script_kit::FilingLog log;
    log.NameActors({"H", "P"});
    log.Call("Dain", 62001);
    const std::string where = "pass " + std::to_string(static_cast<int>(row.pass)) + ", floors " +
                              std::to_string(row.first) + " " + std::to_string(row.second) + ", quake " +
                              std::to_string(row.quake);
    EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Frame,
                                    std::string(Head) + Replies[row.reply] + Tail))
        << where;
    EXPECT_EQ(Flag(9006), row.firstAfter) << where;
    EXPECT_EQ(Flag(9007), row.secondAfter) << where;
    EXPECT_EQ(log.Count("TGetMoneyCommand"), row.reply == 2 ? 1u : 0u) << where;
    EXPECT_EQ(log.Count("TGiveItemCommand"), row.reply == 1 ? 2u : 0u) << where;
    EXPECT_EQ(script_kit::CheckDialogue(log, "Dain", guild_test::ExactTexts), "") << where;
  }
}

// Plays the talk pressing at each page mark; what stood on the window and
// in the bag at the last mark.
struct LastMark {
  // Overwritten at each mark, so after the talk it tells of the last one.
  bool windowEmpty = false;
  std::vector<bool> passHeld;  // at each mark
};

// Needs an event already begun. It gives up after 4000 frames, so the caller checks that the event
// really ended.
LastMark PlayTalk(vorn_test::HeadlessGame& game) {
  LastMark last;
  TMessageWindow& window = *GetMessageWindow();
  bool pressed = false;
  for (int frame = 0; frame < 4000 && GetEventManager()->IsEventRunning(); ++frame) {
    const bool press = !pressed && window.pageMarkShown;
    if (press) {
      // Window and bag are read before this press is sent, so they show what stood while the mark
      // was waiting.
      last.windowEmpty = window.lines[0].empty() && window.lines[1].empty();
      last.passHeld.push_back(GetItemManager()->HasItemInBag(9412) && GetItemManager()->HasItemInBag(9413));
    }
    pressed = press;
    game.HoldButtons(press ? 0x30 : 0x20);
    game.Step(1);
  }
  game.HoldButtons(0);
  return last;
}

// One world runs through offer, payment and rest. The passes given by the played offer are what
// let the later talk choose the payment.
TEST_F(GuildRequest, TheOfferGivesBothPassesAfterItsLastPageAndTheClearedFloorsPayOnce) {
  script_kit::FilingLog log;
  log.Call("Dain", 62001);
  GetEventManager()->BeginEvent();
  const LastMark offer = PlayTalk(game);
  EXPECT_FALSE(GetEventManager()->IsEventRunning());
  // Six pages, then the button on the empty window with both passes given.
  EXPECT_EQ(offer.passHeld, (std::vector<bool>{false, false, false, false, false, false, true}));
  EXPECT_TRUE(offer.windowEmpty);

  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  const uint32_t money = hero.GetMoney();
  // Stands in for clearing both floors; with the pass in the bag this is the table's 2 2 row,
  // reply 2.
  SetFlag(9006, 2);
  SetFlag(9007, 2);
  script_kit::FilingLog paid;
  script_kit::SceneRunner runner(game, paid);
  script_kit::RunOptions options;
  options.fast = true;
  const script_kit::SceneRun run = runner.Start("Dain", 62001, "", options);
  EXPECT_TRUE(run.ended) << run.unfinished;
  EXPECT_EQ(hero.GetMoney(), money + 1000);
  bool coin = false;
  // One sound with 31 as its second value is enough; its time and number are not checked.
  for (const auto& sound : run.sounds) coin = coin || sound.second == 31;
  EXPECT_TRUE(coin);
  const TNoticeBanner& banner = GetInterfaceManager()->GetNoticeBanner();
  // The money notice may be showing or still waiting behind another, so both are joined before the
  // search.
  std::string notices = banner.GetCurrentText();
  for (const std::string& waiting : banner.GetWaiting()) notices += waiting;
  EXPECT_NE(notices.find("1000ベル"), std::string::npos) << "the notice";
  EXPECT_EQ(Flag(9006), 3);

  // A rest resets a paid request, and she offers it again.
  GetEventManager()->ResetDungeonFlags();
  EXPECT_EQ(Flag(9006), 0);
  script_kit::FilingLog again;
  // The flags move while the talk builds, so this one need not be played.
  again.Call("Dain", 62001);
  EXPECT_EQ(Flag(9006), 1);
  EXPECT_EQ(Flag(9007), 1);
}

}  // namespace
