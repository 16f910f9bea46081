// The tavern's frame: every person's branch as a new game finds it, the
// numbers without words, the changes after the earthquake, and Ruby's turn
// back to the facing she had when the talk was built.
#include <gtest/gtest.h>

#include <cmath>

#include "Char/TCharacter.h"
#include "Event/TEventObject.h"
#include "Event/TEventTrigger.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "tavern_world.h"

namespace {

using TavernFrame = tavern_test::TavernWorldTest;

// One row: the number given to "Bar", the frame its talk must file, and the flag writes. The
// number called and the one in the motions can differ: 60005 is called, but its motions name
// 50005.
struct Branch {
  uint32_t number;
  const char* transcript;
  // Compared as exact text, line end included; "" means that the talk may write nothing.
  const char* changes;
};

// A new game: no flag written, no pass, no map, no request accepted.
const Branch NewGameBranches[] = {
    {50017, R"(prologue H P; TTurnToPointCommand(50017,*,*,*); opening "能天気なルビ"; last page 1
               epilogue H P; TTurnToPointCommand(50017,*,*,*))", ""},
    {50001, R"(prologue H P; motion 50001 36 1 0; opening "【ゴールドトレジャー】ジュオ"
               page 1; plate change "ミルドーレ"; page 1; plate change "【ゴールドトレジャー】ジュオ"; page 2
               plate change "ミルドーレ"; page 2; plate change "【ゴールドトレジャー】ジュオ"; page 4
               line ~; barrier; TGiveItemCommand(9409,0)
               wait button; barrier; motion 50001 37 1 0; set motion 50001 35 1; epilogue H P)", ""},
    {50002, R"(prologue H P; opening "【紅吹雪】リセル"; last page 3; epilogue H P)", ""},
    {50003, R"(prologue H P; opening "【漆黒の隻影】シェラド"; line "、;5、;5、;5。"; wait button; epilogue H P)", ""},
    {60005, R"(prologue H P; motion 50005 31 1 0; opening "【盗賊狩り】のデルガ"; last page 4
               barrier; motion 50005 32 1 0; set motion 50005 28 1; epilogue H P)", ""},
    {60006, R"(prologue H P; motion 50006 29 1 0; opening "【赤鬼】ヴェーロ"; page 1
               choice ";20何か聞きてぇことでもあるのか？" "デルガについて" "ジュオについて" "リセルについて"
               wait button; barrier; motion 50006 30 1 0; set motion 50006 28 1; epilogue H P)",
     "flag 9001 0 -> 1\n"},
    {60007, R"(prologue H P; opening "【青鬼】ファロガ"; page 1
               choice ";20盗賊のことなら俺達に聞きな。" "骸団について" "風雲一派について" "幻魔団について"
               wait button; epilogue H P)", ""},
    {60009, R"(prologue H P; motion 50009 29 1 0; opening "教えたがりのガンツェ"; page 2; page 4; line ~
               wait button; barrier; motion 50009 30 1 0; set motion 50009 28 1; epilogue H P)",
     "flag 9002 0 -> 1\n"},
    {60010, R"(prologue H P; motion 50010 31 1 0; opening "読心のオルラン"; page 1
               choice "伝説について何か知りたいことはありますか？" "オルドラド王国の伝説について" "聖王イルウェンについて" "王国の末路について"
               line ";20"; wait button; barrier; motion 50010 32 1 0; set motion 50010 28 1; epilogue H P)", ""},
    {60013, R"(prologue H P; motion 50013 29 1 0; opening "物知りなサンラーリ"; page 1
               choice "私になにか御用ですか？" "遺跡発見について" "アビスターナについて" "この街について"
               wait button; barrier; motion 50013 30 1 0; set motion 50013 28 1; epilogue H P)",
     "flag 9010 0 -> 1\n"},
    {50021, R"(prologue H P; opening "飲んだくれのベルフ"; last page 2; epilogue H P)", ""},
    {60023, R"(prologue H P; motion 50023 31 1 0; opening "地図職人ホルス"
               choice "地図はいかがですか？" "イヴァリーの塔の地図（１０００ベル）" "いらない" ""
               wait button; barrier; motion 50023 32 1 0; set motion 50023 28 1; epilogue H P)", ""},
    {60015, R"(prologue H P; opening "紳士的なロアール"; page 2; line ~; line ~; line ~; line ~
               wait button; clear; barrier; actor out H; actor out P; barrier; F(2,0); barrier
               TStatusPanelSlideCommand(0); TQuestMenu(*); barrier; TStatusPanelSlideCommand(1); F(1,0))",
     "flag 9004 0 -> 1\n"},
};

// No runner is used here: the commands are compared as filed, without being played, so the flag
// changes in the table are those made while the talk is built.
TEST_F(TavernFrame, EachPersonOfANewGameTalksUnderItsPlateInItsOwnBranch) {
  for (const Branch& branch : NewGameBranches) {
    script_kit::FilingLog log;
    log.NameActors({"H", "P"});
    log.Call("Bar", branch.number);
    EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Frame, branch.transcript)) << branch.number;
    EXPECT_EQ(log.Changes(), branch.changes) << branch.number;
    // Guards the two index accesses below; a failure here ends the test, so the rows after it go
    // unchecked.
    ASSERT_EQ(log.Actors().size(), 2u) << branch.number;
    EXPECT_EQ(log.Actors()[0].second, 1) << "the hero's figure stands at the left";
    EXPECT_EQ(log.Actors()[1].second, 0);
    EXPECT_EQ(script_kit::CheckDialogue(log, "Bar", tavern_test::ExactTexts), "") << branch.number;
  }
}

// Neither number has a branch of its own: 50005 belongs to the person whose talk is called as
// 60005. These talks are also played, to show that a frame with no opening between prologue and
// epilogue still ends.
TEST_F(TavernFrame, NumbersWithoutWordsGetTheFrameAloneAndTheUnopenedWindowClosesSilently) {
  for (const uint32_t number : {60000u, 50005u}) {
    script_kit::FilingLog log;
    log.NameActors({"H", "P"});
    script_kit::SceneRunner runner(game, log);
    const script_kit::SceneRun run = runner.Start("Bar", number);
    EXPECT_TRUE(run.ended) << number << ": " << run.unfinished;
    EXPECT_TRUE(script_kit::Matches(log.Pending(), script_kit::Vocabulary::Frame, "prologue H P; epilogue H P"))
        << number;
    const script_kit::LogEntry turn = tavern_test::FirstOf(log.Pending(), "TTurnToPointCommand");
    // The comma is part of the check, so only a first argument of exactly 0, the hero, passes;
    // "50017," would give "50".
    EXPECT_EQ(turn.arguments.substr(0, 2), "0,") << "the hero turns";
    EXPECT_EQ(tavern_test::SoundCount(run, 9), 0u) << number;
  }
}

TEST_F(TavernFrame, AfterTheEarthquakeSheradIsGoneAndBelfLiesInHisPoseBeforeItBothStayAsTheMapMadeThem) {
  TEventObject& sherad = *GetEventManager()->GetEventObject(50003);
  TEventObject& belf = *GetEventManager()->GetEventObject(50021);
  vornSDK::DX8::CMesh8& belfMesh = *belf.GetCharacter()->GetMainMesh();
  ASSERT_NE(sherad.GetTrigger(), nullptr);
  const uint8_t rank = sherad.GetCharacter()->GetBodyRank();
  // Values unlike the pose's own 40 and 0, so that a mesh left alone can be told from one that was
  // set; starting at frame 0 would hide a wrong reset.
  belfMesh.SetMotion(2);
  belfMesh.SetFrame(5);
  // The order matters: round 0 is checked against the untouched state, and nothing here undoes
  // what round 1 does to the two, so running 1 first would spoil the comparison.
  for (const uint16_t quake : {0, 1}) {
    SetFlag(4, quake);
    script_kit::FilingLog log;
    log.Call("Befor_Bar", 50003);
    log.Call("Befor_Bar", 50021);
    // Befor_Bar must act on the objects at once and file no command, which is why the states below
    // can be read without playing anything.
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
    EXPECT_EQ(log.Changes(), "");
    EXPECT_EQ(sherad.GetTrigger()->IsEnabled(), quake == 0);
    EXPECT_EQ(sherad.IsVisible(), quake == 0);
    EXPECT_EQ(sherad.GetCharacter()->GetBodyRank(), quake == 0 ? rank : 0);
    EXPECT_EQ(belfMesh.motion, quake == 0 ? 2u : 40u);
    EXPECT_EQ(belfMesh.frame, quake == 0 ? 5u : 0u);
  }
  EXPECT_EQ(game.Log().find("Befor_Bar: no motion"), std::string::npos);
}

// Sets an absolute facing in radians about the vertical axis, not a turn added to the present one:
// 0 looks along (0, 0, 1), 1.5 along about (0.997, 0, 0.071).
void Face(TCharacter& character, float turn) {
  character.GetBodyNode()->SetDirection(nullptr, {std::sin(turn), 0, std::cos(turn)}, {0, 1, 0});
}

// For turn 0 the talk is built while she faces z = 1, then she is turned to 2.0, where z is about
// -0.416. Ending near z = 1 proves that the way back was fixed at building; a facing read during
// play would end near -0.416.
TEST_F(TavernFrame, RubyGivesTheSamePageEachTalkAndTurnsBackToTheFacingOfWhenTheTalkWasBuilt) {
  TCharacter& ruby = *GetEventManager()->GetEventObject(50017)->GetCharacter();
  std::string first;
  for (const float turn : {0.0f, 1.5f}) {
    Face(ruby, turn);
    const D3DXVECTOR3 built = ruby.GetDirection();
    script_kit::FilingLog log;
    log.NameActors({"H", "P"});
    log.Call("Bar", 50017);
    Face(ruby, turn + 2.0f);  // something turns her before the talk plays
    // Building and playing are split here, unlike with Start, to leave a gap in which she can be
    // turned; the event is therefore begun by hand before Play.
    GetEventManager()->BeginEvent();
    script_kit::SceneRunner runner(game, log);
    const script_kit::SceneRun run = runner.Play();
    EXPECT_TRUE(run.ended) << run.unfinished;
    const std::string text = tavern_test::FirstOf(log.Pending(), "TMessageCommand").arguments;
    // The first round only stores its page and compares it with itself; the second round makes the
    // real comparison.
    if (first.empty()) first = text;
    EXPECT_EQ(text, first) << "the same page";
    const D3DXVECTOR3 after = ruby.GetDirection();
    EXPECT_NEAR(after.x, built.x, 1e-3) << turn;
    EXPECT_NEAR(after.z, built.z, 1e-3) << turn;
  }
}

}  // namespace
