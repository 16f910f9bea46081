// The barracks' talks: each person's page in the frame, バウマ's two topic
// menus taking turns and his turn back to the facing he had, a number with
// no talk of its own getting the frame alone, and the new knight's offer
// while the other chapter's items wait, which "はい" follows to the
// hand-over map and "いいえ" leaves on the barracks.
#include <gtest/gtest.h>

#include <cstdio>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Field/TFieldManager.h"
#include "Interface/TInterfaceManager.h"
#include "handover_world.h"

namespace {

using handover_test::OfClass;
using script_kit::Matches;
using script_kit::Vocabulary;

// The plates, the questions and the topic names, each also quoted in a transcript below. A page's
// own line stands there as `line ~`, so a change to one of these strings has to be made in both
// places.
const std::vector<std::string> ExactTexts = {
    "【天稟の剣】ミローゼ", "【魔眼】アヴェンス",   "臆病なリヴァン",       "豪胆なバウマ",
    "明晰なイチェレス",     "新米騎士ケルダンテ",   "そう言うな、;15まぁ聞いていけ。", "バスティン将軍について",
    "ミローゼ将軍について", "アヴェンス将軍について", "バウマ将軍について",   "アイテムを全て受け取りますか？"};

// The digit completes a number from 51000 to 51009: person 3 gives 51003. The knight's 51013
// doesn't fit this pattern, so his transcripts spell out their motions themselves.
const char* const Trailing = "wait button; barrier; motion 5100%d 32 1 0; set motion 5100%d 28 1";

// GoogleTest builds a new fixture for each test, so `game` starts afresh there. Inside one test
// the flags carry over from talk to talk, and both the menu test and the knight's test build on
// that.
class Barracks : public testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no talk is called in a world that
  // did not come up.
  void SetUp() override { ASSERT_TRUE(script_kit::EnterWorld(game, handover_test::BarracksWorld())) << game.Log(); }
  void TearDown() override { EXPECT_EQ(game.Close(), 0); }

  static void SetFlag(uint32_t id, uint16_t value) { GetEventManager()->SetGlobalFlag(id, value); }
  static uint16_t Flag(uint32_t id) { return GetEventManager()->GetGlobalFlag(id); }
  static D3DXVECTOR3 FacingOf(uint32_t number) {
    return GetEventManager()->GetEventObject(number)->GetCharacter()->GetDirection();
  }
  // The choice's entry in the pending list.
  static script_kit::LogEntry ChoiceOf(const script_kit::FilingLog& log) {
    // `at` throws when the script filed no choice, which fails the test instead of reading past an
    // empty list.
    return OfClass(log.Pending(), "TChoiceCommand").at(0);
  }
  // The script run under the log; the event it filed let go unplayed.
  static void CallOnly(script_kit::FilingLog& log, uint32_t number) {
    // The names are given before the call because the transcripts speak of the actors as H and T.
    log.NameActors({"H", "T"});
    log.Call("Domiumu", number);
    (void)GetEventManager()->HoldEvent();
    // Clears the window's commands too, so that nothing of this talk is left for the next case.
    // The log's entries are still read after this.
    GetMessageWindow()->ClearCommands();
  }
  static std::string TrailingOf(int person) {
    char text[128];
    std::snprintf(text, sizeof text, Trailing, person, person);
    return text;
  }

  vorn_test::HeadlessGame game{handover_test::BarracksWorld().GameOptions()};
};

TEST_F(Barracks, EachPersonSpeaksHisPageInTheFrameAndANumberWithoutATalkGetsTheFrameAlone) {
  struct Case {
    uint32_t number;
    std::string transcript;
  };
  // The number called is not always the person's own: 61003 makes 51003 move, while 51002 is
  // called directly. The last row calls 51003 itself, which has no talk and yields prologue and
  // epilogue only.
  const Case cases[] = {
      {51002, "prologue H T; speaker \"【天稟の剣】ミローゼ\"; window open; line ~; line ~; line ~; line ~; page end; "
              "epilogue H T"},
      {61003, "prologue H T; motion 51003 31 1 0; opening \"【魔眼】アヴェンス\"; pose T 6; line ~; line ~; line ~; "
              "unpose T 8; " + TrailingOf(3) + "; epilogue H T"},
      {61004, "prologue H T; motion 51004 31 1 0; opening \"臆病なリヴァン\"; line ~; line ~; line ~; " + TrailingOf(4) +
                  "; epilogue H T"},
      {61006, "prologue H T; motion 51006 31 1 0; opening \"明晰なイチェレス\"; line ~; line ~; " + TrailingOf(6) +
                  "; epilogue H T"},
      {51003, "prologue H T; epilogue H T"},
  };
  for (const Case& c : cases) {
    script_kit::FilingLog log;
    CallOnly(log, c.number);
    EXPECT_TRUE(Matches(log.Pending(), Vocabulary::Frame, c.transcript)) << c.number;
    // No change logged means that these talks leave the state the log watches as it was; they only
    // file commands.
    EXPECT_EQ(log.Changes(), "") << c.number;
    EXPECT_EQ(script_kit::CheckDialogue(log, "Domiumu", ExactTexts), "") << c.number;
  }
  // Played, the talk with gestures and trailing motions ends.
  {
    // `CallOnly` drops what it files, so the cases above never wait for a motion to finish. This
    // run does, and it would stay unfinished if a gesture or a trailing motion held the event up.
    script_kit::FilingLog log;
    script_kit::SceneRunner runner(game, log);
    script_kit::RunOptions options;
    options.fast = true;
    const script_kit::SceneRun run = runner.Start("Domiumu", 61003, "", options);
    EXPECT_TRUE(run.ended) << run.unfinished;
  }
  // アヴェンス's lines open with a hesitating run of pauses.
  script_kit::FilingLog log;
  CallOnly(log, 61003);
  for (const script_kit::LogEntry& line : OfClass(log.Pending(), "TMessageCommand")) {
    // `rfind` from position 0 can only match at the very start, so a result of 0 means that the
    // line begins with these pauses.
    EXPECT_EQ(line.raw.at(0).text.rfind(";20、;5、;5、", 0), 0u) << line.Line();
  }
}

TEST_F(Barracks, BaumaAlternatesHisTopicMenusAndTurnsBackToTheFacingHeHadWhenTheTalkBegan) {
  // Taken before the first talk. The world gives him a turn of 1.2, so this is the facing he
  // should come back to, not one that a talk left behind.
  const D3DXVECTOR3 before = FacingOf(51005);
  // One row for each talk, in the order they are held. The third repeats the first menu to show
  // that the turn comes round again; its pages are null because the first row has already checked
  // them.
  const struct {
    uint16_t flagAfter;
    const char* option0;
    const char* option1;
    const char* pages0;
    const char* pages1;
  } talks[] = {
      {1, "バスティン将軍について", "ミローゼ将軍について", "clear; line ~; line ~; line ~; page end; line ~; line ~; "
          "line ~; line ~; page end; line ~; line ~; line ~; line ~", "clear; line ~; line ~; line ~; page end; "
          "line ~; line ~; line ~; line ~; page end; line ~; line ~; line ~"},
      {0, "アヴェンス将軍について", "バウマ将軍について", "clear; line ~; line ~; line ~; page end; line ~; line ~; line ~",
       "clear; line ~; line ~; line ~; line ~; page end; line ~"},
      {1, "バスティン将軍について", "ミローゼ将軍について", nullptr, nullptr},
  };
  // `answer` counts the talks and picks the row; it is not the option chosen. Only talk 0 is
  // played, and it takes option 1.
  for (uint16_t answer = 0; answer < 3; ++answer) {
    const auto& talk = talks[answer];
    script_kit::FilingLog log;
    log.NameActors({"H", "T"});
    if (answer == 0) {
      // Played once: he turns to the hero and back, whatever the answer.
      script_kit::SceneRunner runner(game, log);
      script_kit::RunOptions options;
      options.fast = true;
      options.answers = {1};
      const script_kit::SceneRun run = runner.Start("Domiumu", 51005, "", options);
      EXPECT_TRUE(run.ended) << run.unfinished;
      const D3DXVECTOR3 after = FacingOf(51005);
      EXPECT_NEAR(after.x, before.x, 1e-3) << "back to the facing of the start";
      EXPECT_NEAR(after.z, before.z, 1e-3);
    } else {
      CallOnly(log, 51005);
    }
    // Talks 1 and 2 are filed but not played, and the flag still goes to 0 and back to 1. So the
    // script flips it while it runs, whichever topic the player would pick.
    EXPECT_EQ(Flag(9003), talk.flagAfter) << "talk " << answer;
    const std::string menu = std::string("choice \"そう言うな、;15まぁ聞いていけ。\" \"") + talk.option0 + "\" \"" +
                             talk.option1 + "\" \"\"";
    // The first turn comes before the window opens and the second after it has closed. Their
    // coordinates are left open as `*`; the facing measured after the played talk covers where he
    // ends up.
    EXPECT_TRUE(Matches(log.Pending(), Vocabulary::Frame,
                        "prologue H T; TTurnToPointCommand(51005,*,*,*); opening \"豪胆なバウマ\"; "
                        "line ~; line ~; line ~; page end; " + menu +
                            "; wait button; clear; barrier; actor out H; actor out T; barrier; window close; "
                            "TTurnToPointCommand(51005,*,*,*); epilogue H T"))
        << "talk " << answer;
    const script_kit::LogEntry choice = ChoiceOf(log);
    // The pages of a topic are not part of the main transcript: they are looked up by the choice's
    // number and the option's index.
    if (talk.pages0 != nullptr) {
      EXPECT_TRUE(Matches(log.Option(choice.n, 0), Vocabulary::Frame, talk.pages0)) << answer;
      EXPECT_TRUE(Matches(log.Option(choice.n, 1), Vocabulary::Frame, talk.pages1)) << answer;
    }
    EXPECT_EQ(script_kit::CheckDialogue(log, "Domiumu", ExactTexts), "") << answer;
  }
}

// The offer needs flag 10000 at 1 and flag 62 at 0. The other three combinations give the plain
// page.
TEST_F(Barracks, TheKnightOffersTheItemsOnlyWhileTheyWaitAndYesTakesTheHeroToTheHandOverMap) {
  const char* const Page = "prologue H T; motion 51013 29 1 0; opening \"新米騎士ケルダンテ\"; line ~; line ~; line ~; "
                           "wait button; barrier; motion 51013 30 1 0; set motion 51013 28 1; epilogue H T";
  // Ends at the question, without an epilogue, because the rest is filed under the two options.
  const char* const Offer = "prologue H T; motion 51013 29 1 0; opening \"新米騎士ケルダンテ\"; "
                            "yes/no \"アイテムを全て受け取りますか？\"";
  // Shared by both options, so the talk closes the same way for each. "はい" adds the fade and the
  // scene change after it; "いいえ" has nothing more.
  const char* const Answer = "clear; line ~; wait button; barrier; motion 51013 30 1 0; set motion 51013 28 1; clear; "
                             "barrier; actor out H; actor out T; barrier; window close";
  const struct {
    uint16_t f10000, f62;
    const char* transcript;
  } cases[] = {{0, 0, Page}, {1, 1, Page}, {0, 1, Page}, {1, 0, Offer}};
  for (const auto& c : cases) {
    SetFlag(10000, c.f10000);
    SetFlag(62, c.f62);
    script_kit::FilingLog log;
    CallOnly(log, 61013);
    EXPECT_TRUE(Matches(log.Pending(), Vocabulary::Frame, c.transcript)) << c.f10000 << "," << c.f62;
    EXPECT_EQ(log.Changes(), "") << "the knight writes no flag";
    EXPECT_EQ(script_kit::CheckDialogue(log, "Domiumu", ExactTexts), "");
    // Compares pointers, not text, which works because the row was filled from `Offer` itself.
    if (c.transcript == Offer) {
      const script_kit::LogEntry choice = ChoiceOf(log);
      EXPECT_TRUE(Matches(log.Option(choice.n, 0), Vocabulary::Frame,
                          std::string(Answer) + "; barrier; fade out; scene change \"id_62.bmap\" 0 1"));
      EXPECT_TRUE(Matches(log.Option(choice.n, 1), Vocabulary::Frame, Answer));
    }
  }

  // "いいえ": the talk closes on the barracks with the screen clear.
  {
    // The last row above left flag 10000 at 1 and flag 62 at 0, so the offer comes up here without
    // setting them. Moving that row would break this run.
    script_kit::FilingLog log;
    script_kit::SceneRunner runner(game, log);
    script_kit::RunOptions options;
    options.fast = true;
    options.answers = {1};
    const script_kit::SceneRun run = runner.Start("Domiumu", 61013, "", options);
    EXPECT_TRUE(run.ended) << run.unfinished;
    EXPECT_EQ(GetInterfaceManager()->fadeLevel, 0.0f);
    EXPECT_EQ(GetFieldManager()->GetCurrentField()->mapFile, "hus00f_10_00.bmap");
    EXPECT_EQ(Flag(62), 0) << "the offer stands";
  }

  // "はい": the talk closes, then the screen goes black, then the map changes.
  SetFlag(10000, 1);
  SetFlag(62, 0);
  script_kit::FilingLog log;
  // Called and begun by hand, since `PlayWatching` takes over an event that is already running.
  log.Call("Domiumu", 61013);
  GetEventManager()->BeginEvent();
  script_kit::SceneRunner runner(game, log);
  script_kit::RunOptions options;
  options.fast = true;
  options.answers = {0};
  options.frameCap = 300;  // the hand-over map's own scene follows
  // Each holds the first frame at which its state was seen, or -1 while it has not been.
  int opened = -1, closed = -1, black = -1, moved = -1;
  script_kit::PlayWatching(runner, options, [&](int frame) {
    const float window = GetMessageWindow()->windowOpacity;
    if (opened < 0 && window == 1.0f) opened = frame;
    // Counts only once the window has been fully open; otherwise an opacity of 0 before the talk
    // would pass for the close.
    if (opened >= 0 && closed < 0 && window == 0.0f) closed = frame;
    if (black < 0 && GetInterfaceManager()->fadeLevel == 1.0f) black = frame;
    if (moved < 0 && GetFieldManager()->GetCurrentField()->mapFile == "id_62.bmap") moved = frame;
  });
  // Needed for the next check: with `closed` still at -1, a screen black from frame 0 would pass
  // it. A `black` or `moved` left at -1 fails the checks below.
  EXPECT_GE(closed, 0);
  EXPECT_GT(black, closed) << "the window is closed before the screen is black";
  EXPECT_GE(moved, black) << "then the hand-over map";
}

}  // namespace
