// The two women's small talk: one stage a talk, either woman, the stage
// counter moved while the talk builds; what stands where on the window.
#include <gtest/gtest.h>

#include <string>

#include "Event/TEventActor.h"
#include "Event/TMessageWindow.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "guild_world.h"

namespace {

using GuildGossip = guild_test::GuildWorldTest;

// Expected frame text at the start of each talk. The actors are placed only after the barrier, and
// the first name plate is B's, so a stage needs a "plate change" only once the other woman speaks.
constexpr const char* Opening = R"(
  set motion 0 0 1; barrier; actor in A; actor in B
  opening "世間話好きのリスティ"
)";
// Expected frame text at the end of each talk. At stage 6 it follows Opening directly, with no
// page in between.
constexpr const char* Closing = R"(
  barrier; actor out A; actor out B; barrier; window close; barrier
)";

// Each stage as its steps build it (A ラッツィ, B リスティ).
const char* const Stages[] = {
    R"(
      pose B 11; line ~; unpose B 13; line ~; barrier; pause 20; gesture B 9 1; line ~; barrier; wait button; clear
      plate change "世間話好きのラッツィ"
      line ~; line ~; pose A 11; line ~; unpose A 13; wait button; clear
      plate change "世間話好きのリスティ"
      pose B 6; line ~; unpose B 8; line ~; line ~; line ~; wait button; clear
    )",
    R"(
      pose B 11; line ~; line ~; unpose B 13; wait button; clear
      plate change "世間話好きのラッツィ"
      pose A 6; line ~; unpose A 8; line ~; line ~; wait button; clear
      plate change "世間話好きのリスティ"
      page 4
    )",
    R"(
      pose B 11; line ~; unpose B 13; wait button; clear
      plate change "世間話好きのラッツィ"
      page 2
      plate change "世間話好きのリスティ"
      page 3
      plate change "世間話好きのラッツィ"
      run-on ~; pose A 11; line ~; unpose A 13; line ~; line ~; wait button; clear
      plate change "世間話好きのリスティ"
      page 3
    )",
    R"(
      pose B 11; line ~; unpose B 13; wait button; clear
      plate change "世間話好きのラッツィ"
      pose A 6; run-on ~; unpose A 8; line ~; line ~; barrier; pause 20; gesture A 9 1; line ~; barrier
      wait button; clear
      plate change "世間話好きのリスティ"
      pose B 11; line ~; line ~; unpose B 13; wait button; clear
      plate change "世間話好きのラッツィ"
      page 4
      pose A 6; line ~; line ~; line ~; unpose A 8; wait button; clear
    )",
    R"(
      pose B 11; line ~; line ~; line ~; unpose B 13; wait button; clear
      page 2
      plate change "世間話好きのラッツィ"
      page 3
      plate change "世間話好きのリスティ"
      page 3
    )",
    R"(
      pose B 11; line ~; line ~; unpose B 13; wait button; clear
      page 3
      plate change "世間話好きのラッツィ"
      pose A 6; line ~; unpose A 8; barrier; pause 20; pose A 11; line ~; unpose A 13; wait button; clear
      plate change "世間話好きのリスティ"
      page 2
      plate change "世間話好きのラッツィ"
      pose A 6; line ~; unpose A 8; wait button; clear
    )",
};

// Puts each entry's Form on its own line, so two whole logs compare as one string and a failure
// prints both talks.
std::string Forms(const std::vector<script_kit::LogEntry>& entries) {
  std::string text;
  for (const script_kit::LogEntry& entry : entries) text += entry.Form() + "\n";
  return text;
}

// Builds each stage from both women without playing it and compares the filed commands with
// Opening, stage and Closing. Stage 6 is one past the table: it must give an empty talk and leave
// the counter alone.
TEST_F(GuildGossip, EitherWomanPlaysTheStageTheCounterNamesAndTheCounterMovesOnAtOnce) {
  for (uint16_t stage = 0; stage <= 6; ++stage) {
    std::string first;
    for (const uint32_t woman : {52005u, 52006u}) {
      // Set again for each woman, because the first woman's call has already moved the counter;
      // otherwise the second would build the next stage.
      SetFlag(9004, stage);
      script_kit::FilingLog log;
      log.NameActors({"A", "B"});
      log.Call("Dain", woman);
      // The bound keeps stage 6 from indexing past the six entries of Stages.
      const std::string transcript = std::string(Opening) + (stage < 6 ? Stages[stage] : "") + Closing;
      EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Frame, transcript))
          << "stage " << stage << " from " << woman;
      // Stages 0 to 4 move on by one, 5 wraps to 0, and 6 stays 6.
      EXPECT_EQ(Flag(9004), stage < 5 ? stage + 1 : stage == 5 ? 0 : 6) << "stage " << stage;
      // An assertion rather than an expectation, since the next two checks index both actors.
      ASSERT_EQ(log.Actors().size(), 2u);
      EXPECT_EQ(log.Actors()[0].second, 0) << "ラッツィ's figure first, at the right";
      EXPECT_EQ(log.Actors()[1].second, 1);
      const std::vector<script_kit::LogEntry> idle = log.Idle();
      ASSERT_EQ(idle.size(), 3u) << "the hero's hold and the two figures' animation";
      EXPECT_EQ(idle[0].Form(), "TWaitMotionCommand(0)");
      EXPECT_EQ(script_kit::CheckDialogue(log, "Dain", guild_test::ExactTexts), "");
      // The loop takes 52005 first, so her text is already stored when 52006's is compared with
      // it.
      if (woman == 52005) first = Forms(log.Pending());
      else EXPECT_EQ(Forms(log.Pending()), first) << "the same talk from either woman, stage " << stage;
    }
  }
}

// Walks the counter through a full cycle using only the talks themselves to move it, then checks
// the talk heard when the counter already stands at 1.
TEST_F(GuildGossip, SevenTalksFromANewGamePlayEachStageOnceThenStartOverAndTheKeepersIntroductionSkipsStage0) {
  ASSERT_EQ(Flag(9004), 0) << "a new game";
  // The counter moves while each talk builds, so the talks need not play.
  std::vector<uint16_t> seen;
  for (int talk = 0; talk < 7; ++talk) {
    // Noted before the call, which moves the counter; the transcript below is chosen by this
    // earlier value.
    seen.push_back(Flag(9004));
    script_kit::FilingLog log;
    log.NameActors({"A", "B"});
    // Even talks go to 52005 and odd ones to 52006, which shows that both women share one counter.
    log.Call("Dain", talk % 2 == 0 ? 52005 : 52006);
    EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Frame,
                                    std::string(Opening) + Stages[seen.back()] + Closing))
        << "talk " << talk;
  }
  EXPECT_EQ(seen, (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 0}));
  // The seventh talk played stage 0 again and moved the counter from 0 to 1.
  EXPECT_EQ(Flag(9004), 1);
  // The tavern keeper's introduction moves the counter from 0 to 1, so his
  // listener hears stage 1 first.
  SetFlag(9004, 1);
  script_kit::FilingLog log;
  log.NameActors({"A", "B"});
  log.Call("Dain", 52006);
  EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Frame,
                                  std::string(Opening) + Stages[1] + Closing));
}

// Frame by frame: what the window and the speaker's figure show while a
// stage plays with fresh presses on every page mark.
struct Watched {
  int lineDone = -1;      // the window's line index passed the watched line
  int motionStart = -1;   // the figure began the gesture's motion
  int nextTyped = -1;     // the next line's first character appeared
  // Read once, in the frame that sets nextTyped; it stays false if the next line never appears.
  bool gestureWhileTyping = false;
  std::string firstLine;  // the window's line 0 as the page mark first shows
};

// Plays the running event to its end, or for 3000 frames at most, and notes when things happen on
// one page. The caller must have begun the event and kept the log whose actors it reads. Page
// marks count from 1, window lines from 0, and a frame left at -1 means the thing was not seen.
Watched Watch(vorn_test::HeadlessGame& game, const script_kit::FilingLog& log, size_t actor, uint16_t line,
              uint32_t motion, int pageMark) {
  Watched seen;
  TMessageWindow& window = *GetMessageWindow();
  const auto* figure = static_cast<const TEventActor*>(log.Actors().at(actor).first);
  int marks = 0;
  bool pressed = false;
  // The first page has no earlier text to wait out. On a later page the line counter may still
  // hold the previous page's value, which would set lineDone too early.
  bool fresh = pageMark == 1;  // the page's window has been cleared
  for (int frame = 0; frame < 3000 && GetEventManager()->IsEventRunning(); ++frame) {
    uint32_t buttons = 0;
    // No press follows directly on another, so the button is released for a frame between two
    // marks and each press is a new one.
    if (!pressed && window.pageMarkShown) {
      // Copied before the press goes out, while the page's text is still on the window.
      if (++marks == pageMark) seen.firstLine = window.lines[0];
      buttons = 0x10;
    }
    pressed = buttons != 0;
    game.HoldButtons(buttons | 0x20);
    game.Step(1);
    // Measures only between the press on the previous mark and the press on this one. For page 2
    // that is while marks is 1; for page 1, while it is 0.
    if (marks + 1 != pageMark) continue;
    if (!fresh) {
      fresh = window.lineCounter == 0;
      continue;
    }
    if (seen.lineDone < 0 && window.lineCounter > line) seen.lineDone = frame;
    // Counts the motion only once the line is done, so the same motion showing earlier on the page
    // is not taken for the gesture.
    if (seen.lineDone >= 0 && seen.motionStart < 0 && figure->GetMainMesh()->motion == motion) seen.motionStart = frame;
    if (seen.lineDone >= 0 && seen.nextTyped < 0 && !window.lines[line + 1].empty()) {
      seen.nextTyped = frame;
      seen.gestureWhileTyping = figure->GetMainMesh()->motion == motion;
    }
  }
  game.HoldButtons(0);
  return seen;
}

TEST_F(GuildGossip, AfterTheSecondLineTheTalkStandsTwentyFramesThenTheGestureStartsAndTheThirdLineTypesUnderIt) {
  struct Case {
    uint16_t stage;
    size_t speaker;  // 0 ラッツィ, 1 リスティ
    int page;        // the page of the gesture among the stage's pages
  };
  for (const Case c : {Case{0, 1, 1}, Case{3, 0, 2}}) {
    SetFlag(9004, c.stage);
    script_kit::FilingLog log;
    log.Call("Dain", 52005);
    // Call only files the commands; the event has to begin before Watch, whose loop runs only
    // while an event is running.
    GetEventManager()->BeginEvent();
    const Watched seen = Watch(game, log, c.speaker, 1, 9, c.page);
    // Stops here if the line never finished, since -1 would make the differences below
    // meaningless.
    ASSERT_GE(seen.lineDone, 0) << "stage " << c.stage;
    // The barrier waits for the window's queue to go idle, then the pause
    // holds every later command back for 21 frames.
    EXPECT_GE(seen.motionStart - seen.lineDone, 21) << "stage " << c.stage;
    // Leaves three frames of slack: a line done at frame 100 allows a start from 121 to 124. A
    // motion never seen stays at -1 and fails the lower bound.
    EXPECT_LE(seen.motionStart - seen.lineDone, 24) << "stage " << c.stage;
    EXPECT_GE(seen.nextTyped, seen.motionStart) << "stage " << c.stage;
    EXPECT_TRUE(seen.gestureWhileTyping) << "stage " << c.stage;
  }
}

TEST_F(GuildGossip, TheInterjectionAndTheTextAfterThePoseShareOneWindowLine) {
  struct Case {
    uint16_t stage;
    int page;
    const char* line;
  };
  // Each "page" step counts as one mark. In stage 2 リスティ's first page is mark 1, the next two are
  // 2 and 3, and the run-on page is 4; in stage 3 it comes second.
  for (const Case c : {Case{2, 4, "もう、そんな言い方しないの。"}, Case{3, 2, "ええ、聞いたわ。"}}) {
    SetFlag(9004, c.stage);
    script_kit::FilingLog log;
    log.Call("Dain", 52006);
    GetEventManager()->BeginEvent();
    // Only firstLine is used here, so the line and motion arguments have no bearing on the result.
    const Watched seen = Watch(game, log, 0, 3, 0, c.page);
    EXPECT_EQ(seen.firstLine, c.line) << "stage " << c.stage;
    // Shows that Watch stopped because the talk ended and not at its frame cap, so the next case
    // starts with no event running.
    EXPECT_FALSE(GetEventManager()->IsEventRunning());
  }
}

// Checks text that the transcripts leave as "~", counting from the end of the talk's message
// commands.
TEST_F(GuildGossip, TheFixedFragmentsStandAsTheStagesDivideThem) {
  SetFlag(9004, 1);
  script_kit::FilingLog one;
  one.Call("Dain", 52005);
  std::vector<std::string> texts;
  for (const script_kit::LogEntry& entry : one.Pending()) {
    if (entry.className == "TMessageCommand") texts.push_back(entry.raw.at(0).text);
  }
  ASSERT_GE(texts.size(), 3u);
  // The title is split over two commands: the third text from the end closes with its opening
  // half, and the one after it starts with the rest.
  const std::string& before = texts[texts.size() - 3];
  const std::string& after = texts[texts.size() - 2];
  const std::string open = "【精霊";
  ASSERT_GE(before.size(), open.size());
  EXPECT_EQ(before.substr(before.size() - open.size()), open);
  // With position 0, rfind tries only the start of the string, so this is a "begins with" test.
  EXPECT_EQ(after.rfind("】のフィリン", 0), 0u) << after;

  SetFlag(9004, 2);
  script_kit::FilingLog two;
  two.Call("Dain", 52005);
  std::vector<std::string> lines;
  for (const script_kit::LogEntry& entry : two.Pending()) {
    if (entry.className == "TMessageCommand") lines.push_back(entry.raw.at(0).text);
  }
  ASSERT_GE(lines.size(), 2u);
  const std::string& name = lines[lines.size() - 2];
  EXPECT_NE(name.find("【氷魔剣】のルカロッタ"), std::string::npos) << name;
  // The search above would accept other words around the name; the byte count leaves no room for
  // them.
  EXPECT_EQ(script_kit::ShownBytes(name), std::string("【氷魔剣】のルカロッタ……").size()) << "the name and its dots";
}

}  // namespace
