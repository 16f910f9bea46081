// The replies that follow the story: the guild master's pass and his later
// answers, the thief hunter before and after 風雲一派 is wiped out, and the
// drunkard before and after the earthquake.
#include <gtest/gtest.h>

#include "Event/TMessageWindow.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "tavern_world.h"

namespace {

using TavernReplies = tavern_test::TavernWorldTest;

// H and P are the two actors that NameActors registers before the call. The opening text is the
// speaker's plate, which the rows with a plate change have to restore by the same name.
constexpr const char* JuoHead = R"(prologue H P; motion 50001 36 1 0; opening "【ゴールドトレジャー】ジュオ")";
constexpr const char* JuoTail = R"(wait button; barrier; motion 50001 37 1 0; set motion 50001 35 1; epilogue H P)";
constexpr const char* DelgaHead = R"(prologue H P; motion 50005 31 1 0; opening "【盗賊狩り】のデルガ")";
constexpr const char* DelgaTail = R"(wait button; barrier; motion 50005 32 1 0; set motion 50005 28 1; epilogue H P)";
constexpr const char* BelfHead = R"(prologue H P; opening "飲んだくれのベルフ")";
constexpr const char* BelfTail = "wait button; epilogue H P";

// Where item 9409 lies when the talk is built: nowhere, in the bag or in storage.
enum class Pass { None, Bag, Storage };

struct Reply {
  uint32_t number;
  Pass pass;
  uint16_t guardian, quake, band;  // flags 3, 4, 5
  const char* head;
  const char* lines;
  const char* tail;
};

// Row order matters. The pass is created at the first row that needs it and is not taken away
// again, so the row without it comes first, then the bag, then storage. The rows for 60005 and
// 50021 say None but run with the pass still in storage.
const Reply Replies[] = {
    {50001, Pass::None, 1, 1, 0, JuoHead,
     R"(page 1; plate change "ミルドーレ"; page 1; plate change "【ゴールドトレジャー】ジュオ"; page 2
        plate change "ミルドーレ"; page 2; plate change "【ゴールドトレジャー】ジュオ"; page 4
        line ~; barrier; TGiveItemCommand(9409,0))",
     JuoTail},
    {50001, Pass::Bag, 0, 0, 0, JuoHead, "line ~", JuoTail},
    {50001, Pass::Storage, 1, 0, 0, JuoHead, "line ~; line ~; line ~", JuoTail},
    {50001, Pass::Storage, 1, 1, 0, JuoHead, "line ~; line ~", JuoTail},
    {60005, Pass::None, 0, 0, 0, DelgaHead, "line ~; line ~; line ~; line ~", DelgaTail},
    {60005, Pass::None, 0, 1, 1, DelgaHead, "line ~; line ~", DelgaTail},
    {50021, Pass::None, 0, 0, 1, BelfHead, "line ~; line ~", BelfTail},
    {50021, Pass::None, 0, 1, 0, BelfHead, "line ~", BelfTail},
};

TEST_F(TavernReplies, ThePassAndTheStoryFlagsChooseTheLinesAndNoReplyWritesAFlag) {
  TItemManager& items = *GetItemManager();
  uint32_t pass = 0;
  for (const Reply& reply : Replies) {
    // Serial 0 means not created yet, so the Bag row makes the pass and the Storage rows go on
    // with that same item.
    if (reply.pass != Pass::None && pass == 0) {
      pass = items.CreateItem(9409)->serial;
      ASSERT_TRUE(items.AddToBagBySerial(pass));
    }
    // The second Storage row finds the pass already moved, and the bag check keeps it from being
    // moved twice.
    if (reply.pass == Pass::Storage && items.IsInBag(pass)) ASSERT_TRUE(items.MoveToStorage(pass));
    // All three flags are written for every row, so no value carries over from the row before.
    SetFlag(3, reply.guardian);
    SetFlag(4, reply.quake);
    SetFlag(5, reply.band);
    script_kit::FilingLog log;
    log.NameActors({"H", "P"});
    log.Call("Bar", reply.number);
    const std::string where = std::to_string(reply.number) + " pass " + std::to_string(static_cast<int>(reply.pass)) +
                              " flags " + std::to_string(reply.guardian) + std::to_string(reply.quake) +
                              std::to_string(reply.band);
    // The event is not begun in this test: the commands are compared as the call filed them,
    // before a frame has played.
    EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Frame,
                                    std::string(reply.head) + "\n" + reply.lines + "\n" + reply.tail))
        << where;
    EXPECT_EQ(log.Changes(), "") << where;
    EXPECT_EQ(script_kit::CheckDialogue(log, "Bar", tavern_test::ExactTexts), "") << where;
  }
}

// Joins the shown notice with the queued ones, so a search finds a notice whether or not its turn
// on the banner has come.
std::string Notices() {
  const TNoticeBanner& banner = GetInterfaceManager()->GetNoticeBanner();
  std::string notices = banner.GetCurrentText();
  for (const std::string& waiting : banner.GetWaiting()) notices += waiting;
  return notices;
}

TEST_F(TavernReplies, ThePassComesWithItsNoticeOnceTheLastLineHasTypedBeforeTheButtonAndOnlyOnce) {
  script_kit::FilingLog log;
  log.Call("Bar", 50001);
  GetEventManager()->BeginEvent();
  TMessageWindow& window = *GetMessageWindow();
  std::vector<bool> passAtMarks;
  std::string noticeAtLastMark;
  bool pressed = false;
  // The frame limit turns a talk that hangs into a failed expectation instead of an endless loop.
  for (int frame = 0; frame < 4000 && GetEventManager()->IsEventRunning(); ++frame) {
    // A tap lasts one frame and the next frame releases the button, so each tap is a new press and
    // a mark still standing right after it is not recorded again.
    const bool press = !pressed && window.pageMarkShown;
    if (press) {
      // Read before the tap is sent, so the entry tells what the bag held while the mark was
      // waiting.
      passAtMarks.push_back(GetItemManager()->HasItemInBag(9409));
      noticeAtLastMark = Notices();
    }
    pressed = press;
    game.HoldButtons(press ? 0x30 : 0x20);
    game.Step(1);
  }
  game.HoldButtons(0);
  EXPECT_FALSE(GetEventManager()->IsEventRunning());
  // The first row of Replies has five page ends (1, 1, 2, 2 and 4), all without the pass. The
  // sixth mark is the closing button wait, which follows the barrier and the gift, so the bag
  // holds the pass by then.
  EXPECT_EQ(passAtMarks, (std::vector<bool>{false, false, false, false, false, true}));
  EXPECT_NE(noticeAtLastMark.find("塔の通行証を手に入れた"), std::string::npos) << noticeAtLastMark;

  // Same world, with the pass now in the bag. Counting filed commands needs only the build, so
  // this talk is not begun.
  script_kit::FilingLog again;
  again.Call("Bar", 50001);
  EXPECT_EQ(again.Count("TGiveItemCommand"), 0u) << "the pass held, no second one";
}

}  // namespace
