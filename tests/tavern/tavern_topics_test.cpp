// The topic menus: the veteran's and the scholar's two menus taking turns
// talk by talk, the pages of every option, and the leader's and the legend
// scholar's menus played option by option (the legend scholar's page mark
// 20 frames after his last line).
#include <gtest/gtest.h>

#include <regex>

#include "Event/TChoiceCommand.h"
#include "Event/TMessageWindow.h"
#include "tavern_world.h"

namespace {

using TavernTopics = tavern_test::TavernWorldTest;

// What one choice command should hold. The labels are compared as one string with the logged
// arguments, so quotes, commas and pause marks have to agree to the letter.
struct Menu {
  const char* labels;           // the choice's arguments
  const char* options[3];       // each option's list ("" for none)
};

// The first menu and the second, by person.
const Menu VeroMenus[] = {
    {R"(";20何か聞きてぇことでもあるのか？","デルガについて","ジュオについて","リセルについて")",
     {"clear; page 2; page 3; line ~; line ~; line ~", "clear; page 2; page 4; line ~",
      "clear; page 2; line ~; line ~; line ~; line ~"}},
    {R"(";20何か聞きてぇことでもあるのか？","ジッタとカジェロについて","シェラドについて","")",
     {"clear; page 2; page 3; line ~; line ~", "clear; page 2; line ~; line ~; line ~; line ~", ""}},
};
// Index 0 is the menu for a flag of 0 and index 1 the one that follows it; the alternating test
// picks by that index.
const Menu SanrariMenus[] = {
    {R"("私になにか御用ですか？","遺跡発見について","アビスターナについて","この街について")",
     {"clear; page 4; line ~; line ~; line ~", "clear; page 3; line ~; line ~",
      "clear; page 3; page 2; page 2; line ~; line ~"}},
    {R"("私になにか御用ですか？","リアンツ帝国について","ゼメア教国について","ハンターギルドについて")",
     {"clear; page 2; line ~; line ~", "clear; page 3; line ~; line ~",
      "clear; page 3; page 4; page 4; page 4; line ~; line ~; line ~"}},
};
const Menu FaroggaMenu = {
    R"(";20盗賊のことなら俺達に聞きな。","骸団について","風雲一派について","幻魔団について")",
    {"clear; page 3; page 4; page 3; line ~", "clear; page 3; line ~; line ~", "clear; page 2; page 3; line ~; line ~; line ~"}};
// The second option is the one whose closing pause is measured, so its list must go on ending with
// a spoken line.
const Menu OrlanMenu = {
    R"("伝説について何か知りたいことはありますか？","オルドラド王国の伝説について","聖王イルウェンについて","王国の末路について")",
    {"clear; page 4; page 1; page 3; page 3; page 3; line ~; line ~", "clear; page 4; page 2; line ~; line ~; line ~",
     "clear; page 2; page 3; page 4; page 4; line ~; line ~"}};

// The choice's entry, its options checked against the menu.
script_kit::LogEntry ExpectMenu(const script_kit::FilingLog& log, const Menu& menu, const std::string& where) {
  // With no choice in the log this is a default entry, and the comparison of the labels below
  // reports it.
  const script_kit::LogEntry choice = tavern_test::FirstOf(log.Pending(), "TChoiceCommand");
  EXPECT_EQ(choice.arguments, menu.labels) << where;
  for (uint16_t option = 0; option < 3; ++option) {
    const std::vector<script_kit::LogEntry> list = log.Option(choice.n, option);
    // An empty expectation means the option must have no commands at all, which is checked
    // directly instead of through Matches.
    if (*menu.options[option] == '\0') {
      EXPECT_TRUE(list.empty()) << where << " option " << option;
      continue;
    }
    EXPECT_TRUE(script_kit::Matches(list, script_kit::Vocabulary::Frame, menu.options[option]))
        << where << " option " << option;
  }
  // Handed back so that callers can reach the live command by its serial and its place in the log
  // by n.
  return choice;
}

// A person whose flag decides which of two menus comes next.
struct Alternating {
  uint32_t number;
  uint32_t flag;
  const Menu* menus;
};

// The flag works as a toggle. From 0 the first talk offers menu 0 and writes 1, the second offers
// menu 1 and writes 0, and the third is back at menu 0 and writes 1. The test does not set the
// flags beforehand, so it also pins the start value of a new game.
TEST_F(TavernTopics, ThreeTalksOfANewGameOfferTheFirstMenuTheSecondAndTheFirstAgain) {
  for (const Alternating person : {Alternating{60006, 9001, VeroMenus}, Alternating{60013, 9010, SanrariMenus}}) {
    const int expected[] = {0, 1, 0};
    for (int talk = 0; talk < 3; ++talk) {
      const std::string where = std::to_string(person.number) + " talk " + std::to_string(talk);
      script_kit::FilingLog log;
      log.Call("Bar", person.number);
      const script_kit::LogEntry choice = ExpectMenu(log, person.menus[expected[talk]], where);
      EXPECT_EQ(Flag(person.flag), talk == 1 ? 0 : 1) << where << ": written while the talk builds";
      // The label string alone does not show how many answers the player gets, so the command
      // itself is asked.
      const auto* command = dynamic_cast<const TChoiceCommand*>(GetEventManager()->GetCommand(choice.serial));
      ASSERT_NE(command, nullptr) << where;
      // Vero's second menu has an empty third label, which leaves 2 answers; the other menus offer
      // 3.
      EXPECT_EQ(command->GetOfferedCount(), person.number == 60006 && talk == 1 ? 2u : 3u) << where;
      EXPECT_EQ(script_kit::CheckDialogue(log, "Bar", tavern_test::ExactTexts), "") << where;
    }
  }
  // Only 0 selects the first menu. A 7 is treated like 1: the second menu appears and the flag
  // returns to 0.
  SetFlag(9001, 7);
  script_kit::FilingLog log;
  log.Call("Bar", 60006);
  ExpectMenu(log, VeroMenus[1], "any other value");
  EXPECT_EQ(Flag(9001), 0);
}

// The shown bytes of a logged text: its quoted argument without pause marks.
std::string Shown(const script_kit::LogEntry& entry) {
  const std::string& arguments = entry.arguments;
  // Takes what lies between the first character and the last quote. For "abc" with its quotes the
  // last quote is at index 4, so three characters from index 1 remain. The arguments must
  // therefore begin with the quote.
  const std::string quoted = arguments.substr(1, arguments.rfind('"') - 1);
  // A mark is a semicolon with the digits after it: 、;5、 becomes 、、, which is how the line stands
  // in the window.
  return std::regex_replace(quoted, std::regex(";[0-9]*"), "");
}

// Frame numbers counted from the start of the talk; -1 means it did not happen.
struct Played {
  bool ended = false;
  int lastLineDone = -1;        // the option's last line stood whole
  int lastMark = -1;            // the page mark after it
};

// Plays the talk answering the menu with the option; the page marks are
// tapped, the texts are typed ten steps a frame unless `slow`.
Played Play(vorn_test::HeadlessGame& game, const script_kit::FilingLog& log, uint16_t answer, bool slow) {
  constexpr uint32_t DownButton = 0x2, ConfirmButton = 0x10, FastButton = 0x20;
  const script_kit::LogEntry choiceEntry = tavern_test::FirstOf(log.Pending(), "TChoiceCommand");
  // Fetched before the event begins, as the loop needs the live command to read where the cursor
  // stands.
  const auto* choice = dynamic_cast<const TChoiceCommand*>(GetEventManager()->GetCommand(choiceEntry.serial));
  const std::vector<script_kit::LogEntry> option = log.Option(choiceEntry.n, answer);
  // Needs an option that is not empty and ends with a text, which holds for all six options played
  // here.
  const std::string last = Shown(option.back());
  Played played;
  TMessageWindow& window = *GetMessageWindow();
  GetEventManager()->BeginEvent();
  bool pressed = false;
  for (int frame = 0; frame < 6000 && GetEventManager()->IsEventRunning(); ++frame) {
    uint32_t buttons = slow ? 0 : FastButton;
    // The cursor is walked down one tap at a time and confirmed once it stands on the answer. From
    // position 0, answer 2 takes two taps down and one to confirm, with a released frame after
    // each.
    if (!pressed && window.cursorShown && choice != nullptr) {
      buttons |= choice->GetCursorPosition() == answer ? ConfirmButton : DownButton;
    } else if (!pressed && window.pageMarkShown) {
      buttons |= ConfirmButton;
      // Marks of earlier pages are tapped but not noted. As the lines are examined further down in
      // the loop, the mark is seen one frame after the whole line at the earliest.
      if (played.lastLineDone >= 0 && played.lastMark < 0) played.lastMark = frame;
    }
    pressed = (buttons & (ConfirmButton | DownButton)) != 0;
    // A line still being typed is shorter than the full text, so equality marks the frame in which
    // it is complete.
    for (const std::string& line : window.lines) {
      if (line == last && played.lastLineDone < 0) played.lastLineDone = frame;
    }
    game.HoldButtons(buttons);
    game.Step(1);
  }
  game.HoldButtons(0);
  played.ended = !GetEventManager()->IsEventRunning();
  return played;
}

struct Chooser {
  uint32_t number;
  const Menu* menu;
  bool pauseBeforeMark;
};

// Every option starts from a fresh call, so the six talks share nothing but the world, and each
// must leave that unchanged.
TEST_F(TavernTopics, TheLeaderAndTheLegendScholarTellTheChosenTopicAndWaitForOneButtonAtItsEnd) {
  for (const Chooser person : {Chooser{60007, &FaroggaMenu, false}, Chooser{60010, &OrlanMenu, true}}) {
    for (uint16_t answer = 0; answer < 3; ++answer) {
      const std::string where = std::to_string(person.number) + " option " + std::to_string(answer);
      script_kit::FilingLog log;
      log.NameActors({"H", "P"});
      log.Call("Bar", person.number);
      const script_kit::LogEntry choice = ExpectMenu(log, *person.menu, where);
      // The option's open lines close with the body's one button wait.
      const std::vector<script_kit::LogEntry> pending = log.Pending();
      // Pending holds the choice but not the lists of its options, so a wait found after the
      // choice belongs to the body of the talk.
      const auto wait = std::find_if(pending.begin(), pending.end(), [&](const script_kit::LogEntry& entry) {
        return entry.n > choice.n && entry.className == "TWaitButtonCommand";
      });
      // Has to stop the test here, because wait + 1 below may not be formed from the end iterator.
      ASSERT_NE(wait, pending.end()) << where;
      EXPECT_EQ(std::count_if(wait + 1, pending.end(),
                              [](const script_kit::LogEntry& entry) { return entry.className == "TWaitButtonCommand"; }),
                0) << where;
      // Only the legend scholar's second option is typed at normal speed, so that its pause can be
      // measured in frames.
      const Played played = Play(game, log, answer, person.pauseBeforeMark && answer == 1);
      EXPECT_TRUE(played.ended) << where;
      ASSERT_GE(played.lastLineDone, 0) << where << ": the option's last line showed";
      ASSERT_GE(played.lastMark, 0) << where;
      // The scholar's other two options get no timing check. The leader has no pause, so his mark
      // must follow within 3 frames even with fast typing.
      if (person.pauseBeforeMark && answer == 1) {
        EXPECT_GE(played.lastMark - played.lastLineDone, 20) << where;
      } else if (!person.pauseBeforeMark) {
        EXPECT_LE(played.lastMark - played.lastLineDone, 3) << where;
      }
      EXPECT_EQ(log.Changes(), "") << where;
      EXPECT_EQ(script_kit::CheckDialogue(log, "Bar", tavern_test::ExactTexts), "") << where;
    }
  }
}

}  // namespace
