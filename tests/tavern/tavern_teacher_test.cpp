// The fighting teacher: his five lessons one a talk, then his hire for 300
// ベル, refused to a hero short of money, reminded while he is hired, and
// played through both answers.
#include <gtest/gtest.h>

#include "Field/TFieldManager.h"
#include "Interface/TInterfaceManager.h"
#include "Status/TAllyStatus.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "tavern_world.h"

namespace {

using TavernTeacher = tavern_test::TavernWorldTest;

constexpr const char* Head = R"(prologue H P; motion 50009 29 1 0; opening "教えたがりのガンツェ")";
constexpr const char* Tail = "wait button; barrier; motion 50009 30 1 0; set motion 50009 28 1; epilogue H P";
// The last label is empty, which leaves two answers: 0 hires him, 1 declines. The test below
// recognises the offer rows by this very pointer, so a row has to name Offer and not repeat its
// text.
constexpr const char* Offer = R"(page 1; barrier; choice "ガンツェを雇いますか？" "はい" "いいえ" "")";

// One state before the talk, the body expected between Head and Tail, and the lesson flag
// afterwards.
struct Stage {
  uint16_t lessons, hired;  // flags 9002, 4001
  uint32_t money;
  const char* body;
  uint16_t lessonsAfter;
};

// The rows sit on the edges of each decision. Lessons 0 to 4 advance the stage by one whatever the
// money; at 5 the hire takes over. There flag 4001 at 1 gives the reminder even with 5000 in hand,
// while 101 counts as not hired, just like 0. Money of 299 is refused and 300 is enough. Stage 6
// gets a page of its own and no offer.
const Stage Stages[] = {
    {0, 0, 0, "page 2; page 4; line ~", 1},
    {1, 0, 0, "page 2; page 4; line ~", 2},
    {2, 0, 0, "page 2; page 3; page 4; line ~", 3},
    {3, 0, 0, "page 2; page 3; page 2; line ~", 4},
    {4, 0, 0, "page 2; line ~; line ~; line ~; line ~", 5},  // no "another time"
    {5, 1, 5000, "line ~", 5},
    {5, 0, 299, "line ~; line ~; line ~", 5},
    {5, 101, 299, "line ~; line ~; line ~", 5},
    {5, 0, 300, Offer, 5},
    {5, 101, 300, Offer, 5},
    {6, 0, 300, "page 2", 6},
};

TEST_F(TavernTeacher, TheLessonStageTheHireAndTheMoneyChooseThePagesAndOnlyALessonMovesTheStage) {
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  for (const Stage& stage : Stages) {
    // Both flags and the money are set anew for each row, because a lesson row leaves flag 9002
    // one higher than it found it.
    SetFlag(9002, stage.lessons);
    SetFlag(4001, stage.hired);
    hero.SetMoney(stage.money);
    script_kit::FilingLog log;
    log.NameActors({"H", "P"});
    log.Call("Bar", 60009);
    const std::string where = "lessons " + std::to_string(stage.lessons) + " hired " + std::to_string(stage.hired) +
                              " money " + std::to_string(stage.money);
    EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Frame,
                                    std::string(Head) + "\n" + stage.body + "\n" + Tail))
        << where;
    // Read straight after the call with no frame played: the lesson flag moves while the talk is
    // being built.
    EXPECT_EQ(Flag(9002), stage.lessonsAfter) << where;
    // The hire, by contrast, sits in the option's list, so neither the flag nor the money changes
    // before an answer is given.
    EXPECT_EQ(Flag(4001), stage.hired) << where << ": the hire waits for its answer";
    EXPECT_EQ(hero.GetMoney(), stage.money) << where;
    EXPECT_EQ(script_kit::CheckDialogue(log, "Bar", tavern_test::ExactTexts), "") << where;
    // Only the offer rows have option lists to look into.
    if (stage.body != Offer) continue;
    const script_kit::LogEntry choice = tavern_test::FirstOf(log.Pending(), "TChoiceCommand");
    // The flag, the ally and the payment come before the spoken lines. The 5, 3 and 4001 given to
    // the join command return in the next test as the teacher's level, contract days and end flag.
    EXPECT_TRUE(script_kit::Matches(log.Option(choice.n, 0), script_kit::Vocabulary::Frame, R"(
      clear; TSetGlobalFlagCommand(4001,1); TJoinAllyCommand(10002,5,0,0,3,0,0,4001,0,0,0,0,0,0,0,1); TPayMoneyCommand(300)
      page 2; line ~; line ~; line ~; TNoticeCommand("ガンツェLv5を仲間にした")
    )")) << where;
    EXPECT_TRUE(script_kit::Matches(log.Option(choice.n, 1), script_kit::Vocabulary::Frame, "clear; line ~")) << where;
  }
}

std::string Notices() {
  const TNoticeBanner& banner = GetInterfaceManager()->GetNoticeBanner();
  std::string notices = banner.GetCurrentText();
  for (const std::string& waiting : banner.GetWaiting()) notices += waiting;
  return notices;
}

TEST_F(TavernTeacher, YesHiresHimAtLevel5ForThreeRestsAndTakesTheMoneyNoChangesNothing) {
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  TFieldManager::CompanionList& companions = *GetFieldManager()->GetCompanions();
  // No is played first: it must leave party, money and notices untouched, and a hire before it
  // would already have put his name on the banner.
  for (const uint16_t answer : {1, 0}) {
    SetFlag(9002, 5);
    SetFlag(4001, 0);
    hero.SetMoney(300);
    // Counted afresh each round, so the checks hold whatever companions the world starts with.
    const size_t before = companions.size();
    script_kit::FilingLog log;
    script_kit::SceneRunner runner(game, log);
    script_kit::RunOptions options;
    options.answers = {answer};
    options.fast = true;
    const script_kit::SceneRun run = runner.Start("Bar", 60009, "", options);
    EXPECT_TRUE(run.ended) << run.unfinished;
    // Answer 1 is the second label, いいえ. The round ends here, since the checks below describe a
    // hire.
    if (answer == 1) {
      EXPECT_EQ(Flag(4001), 0);
      EXPECT_EQ(hero.GetMoney(), 300u);
      EXPECT_EQ(companions.size(), before);
      EXPECT_EQ(Notices().find("ガンツェ"), std::string::npos);
      continue;
    }
    EXPECT_EQ(Flag(4001), 1);
    EXPECT_EQ(hero.GetMoney(), 0u);
    // An assertion and not an expectation, because back() below needs the new companion to exist.
    // He is looked for at the end of the list.
    ASSERT_EQ(companions.size(), before + 1);
    const TAllyStatus& teacher = *companions.back();
    EXPECT_EQ(teacher.GetLevel(), 5u);
    EXPECT_EQ(teacher.ContractDays, 3u);
    EXPECT_EQ(teacher.EndFlag, 4001u);
    EXPECT_EQ(teacher.Hired, 1);
    EXPECT_NE(Notices().find("ガンツェLv5を仲間にした"), std::string::npos) << Notices();
    // The flag is now 1 from the hire itself and not from SetFlag, so this ties the played answer
    // to the choice of the next talk.
    script_kit::FilingLog reminder;
    reminder.Call("Bar", 60009);
    EXPECT_EQ(reminder.Count("TChoiceCommand"), 0u) << "while he is hired: the reminder";
  }
}

}  // namespace
