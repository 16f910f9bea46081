// The guild's short talks: Firin's greeting and her turn back, Aresta's
// question, Lunardi's silence, and the people without words of their own.
#include <gtest/gtest.h>

#include <algorithm>

#include "Char/TCharacter.h"
#include "Event/TChoiceCommand.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "guild_world.h"

namespace {

using GuildTalks = guild_test::GuildWorldTest;

// The direction comes back by value, so a facing taken before a scene stays as it was while the
// scene turns the figure.
D3DXVECTOR3 FacingOf(uint32_t number) {
  return GetEventManager()->GetEventObject(number)->GetCharacter()->GetDirection();
}

// Each entry of run.sounds pairs the frame with the sound's number; only the number is compared
// here, so repeats at different frames all count.
size_t SoundCount(const script_kit::SceneRun& run, uint32_t se) {
  return static_cast<size_t>(
      std::count_if(run.sounds.begin(), run.sounds.end(), [se](const auto& sound) { return sound.second == se; }));
}

TEST_F(GuildTalks, PeopleWithoutWordsGetTheFrameAloneAndNoPage) {
  // Both people run in the same world, but each gets a log and a runner of its own, so the counts
  // below belong to one talk alone.
  for (const uint32_t number : {62002u, 52001u}) {
    script_kit::FilingLog log;
    log.NameActors({"H", "P"});
    script_kit::SceneRunner runner(game, log);
    const script_kit::SceneRun run = runner.Start("Dain", number);
    EXPECT_TRUE(run.ended) << number << ": " << run.unfinished;
    EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Frame, "prologue H P; epilogue H P"))
        << number;
    EXPECT_EQ(log.Count("TWaitButtonCommand"), 0u);
    EXPECT_EQ(SoundCount(run, 9), 0u) << "the window never opened, so its close is silent";
  }
}

TEST_F(GuildTalks, FirinGreetsTurnsBackToHerFacingOfTheStartAndTheSecondEpilogueWaitsOnlyForHerTurn) {
  // Read before the scene starts, because the talk turns her to the hero first and this value is
  // what the turn back has to reach.
  const D3DXVECTOR3 before = FacingOf(52002);
  script_kit::FilingLog log;
  log.NameActors({"H", "P"});
  script_kit::SceneRunner runner(game, log);
  const script_kit::SceneRun run = runner.Start("Dain", 52002);
  EXPECT_TRUE(run.ended) << run.unfinished;
  EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Frame, R"(
    prologue H P
    TTurnToPointCommand(52002,*,*,*)       // to the hero
    opening "【精霊】のフィリン"
    last page 2
    epilogue H P
    TTurnToPointCommand(52002,*,*,*)       // back
    epilogue H P
  )"));
  const D3DXVECTOR3 after = FacingOf(52002);
  EXPECT_NEAR(after.x, before.x, 1e-3);
  EXPECT_NEAR(after.z, before.z, 1e-3);
  // The window opens and closes once with its sound; the second close finds
  // it transparent.
  EXPECT_EQ(SoundCount(run, 9), 2u);
  // The turn back takes 42 frames after the first close's 10; the second
  // epilogue's slides take 20 more behind its barrier.
  const int firstClose = run.sounds.back().first;
  // The second close is silent, so the last sound of the run is the first close. From there 42
  // frames of turning and 20 of sliding give at least 62; only a lower bound is checked, so
  // further frames in between do no harm.
  EXPECT_GE(run.Mark("end") - firstClose, 42 + 20);
  EXPECT_EQ(script_kit::CheckDialogue(log, "Dain", guild_test::ExactTexts), "");
}

TEST_F(GuildTalks, ArestasQuestionOffersTwoAnswersEachWithItsPageThenTheHerosSilence) {
  // The question is asked anew for each answer, and options.answers holds one entry because the
  // talk has one choice.
  for (const uint16_t answer : {0, 1}) {
    script_kit::FilingLog log;
    log.NameActors({"H", "P"});
    script_kit::SceneRunner runner(game, log);
    script_kit::RunOptions options;
    options.answers = {answer};
    options.fast = true;
    const script_kit::SceneRun run = runner.Start("Dain", 62004, "", options);
    EXPECT_TRUE(run.ended) << run.unfinished;
    // The pending list is the same for both answers: the pages behind the labels are kept under
    // the choice and are checked through log.Option below.
    EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Frame, R"(
      prologue H P
      motion 52004 31 1 0
      opening "命知らずなアレスタ"
      page 1
      choice "お前はどっちが好みだい？" "金髪の方" "ショートの方" ""
      plate change "ミルドーレ"
      last page 1
      barrier; motion 52004 32 1 0; set motion 52004 28 1
      epilogue H P
    )"));
    const std::vector<script_kit::LogEntry> pending = log.Pending();
    // The choice entry is needed for two keys: its n finds the options' commands in the log, its
    // serial finds the live command in the event manager.
    const script_kit::LogEntry choice =
        *std::find_if(pending.begin(), pending.end(), [](const auto& e) { return e.className == "TChoiceCommand"; });
    EXPECT_TRUE(script_kit::Matches(log.Option(choice.n, 0), script_kit::Vocabulary::Frame, "clear; page 3"));
    EXPECT_TRUE(script_kit::Matches(log.Option(choice.n, 1), script_kit::Vocabulary::Frame, "clear; page 2"));
    EXPECT_TRUE(log.Option(choice.n, 2).empty());
    const auto* command = dynamic_cast<const TChoiceCommand*>(GetEventManager()->GetCommand(choice.serial));
    ASSERT_NE(command, nullptr);
    // Three labels are filed, but the last is empty and has no commands, so two are offered.
    EXPECT_EQ(command->GetOfferedCount(), 2u);
    // The chosen page typed before the hero's plate came up; the other never.
    const std::vector<script_kit::LogEntry> chosen = log.Option(choice.n, answer);
    // With two answers, 1 - answer is the one not taken: 0 gives 1 and 1 gives 0.
    const std::vector<script_kit::LogEntry> other = log.Option(choice.n, 1 - answer);
    // The search runs from the back, so it finds the last message of the talk and not the opening
    // or the question's page.
    const int heroLine = std::find_if(pending.rbegin(), pending.rend(), [](const auto& e) {
                           return e.className == "TMessageCommand";
                         })->n;  // the hero's silence
    // Index 1 is the page, since index 0 of each option is the clear. The assertion comes first
    // because at() throws for a page that never typed.
    ASSERT_EQ(run.firstTyped.count(chosen[1].n), 1u) << "option " << answer;
    EXPECT_LT(run.firstTyped.at(chosen[1].n), run.firstTyped.at(heroLine));
    EXPECT_EQ(run.firstTyped.count(other[1].n), 0u);
    EXPECT_EQ(GetMessageWindow()->speakerName, "ミルドーレ");
    EXPECT_EQ(log.Changes(), "") << "the answer changes nothing";
    EXPECT_EQ(script_kit::CheckDialogue(log, "Dain", guild_test::ExactTexts), "");
  }
}

TEST_F(GuildTalks, LunardiSaysNothingOverThreePagesThatTakeThreePresses) {
  script_kit::FilingLog log;
  log.NameActors({"H", "P"});
  log.Call("Dain", 62008);
  EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Frame, R"(
    prologue H P
    opening "無愛想なルナルディ"
    page 1; page 1; page 1
    epilogue H P
  )"));
  EXPECT_EQ(script_kit::CheckDialogue(log, "Dain", guild_test::ExactTexts), "");
  GetEventManager()->BeginEvent();
  TMessageWindow& window = *GetMessageWindow();
  int presses = 0;
  bool pressed = false;
  // The cap of 2000 frames turns a talk that never ends into a failed expectation below instead of
  // a hang.
  for (int frame = 0; frame < 2000 && GetEventManager()->IsEventRunning(); ++frame) {
    // A press needs a frame without one before it. If the mark shows at frame n, n is the press
    // and n + 1 the release, so a mark still shown at n + 1 is not counted twice.
    const bool press = !pressed && window.pageMarkShown;
    presses += press ? 1 : 0;
    pressed = press;
    // 0x20 stays held through the loop, while 0x10 is added for press frames only and so goes up
    // again after one frame.
    game.HoldButtons(press ? 0x30 : 0x20);
    game.Step(1);
  }
  game.HoldButtons(0);
  EXPECT_FALSE(GetEventManager()->IsEventRunning());
  EXPECT_EQ(presses, 3);
  EXPECT_EQ(log.Changes(), "");
}

}  // namespace
