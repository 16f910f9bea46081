// The three vocabularies' blocks through the filing log in the world: the
// three gestures and the plate change, the partner rule and the partner's
// turn back, a script naming an object the map lacks.
#include <gtest/gtest.h>

#include <cmath>

#include "Char/TCharacter.h"
#include "Event/TChoiceCommand.h"
#include "Event/TEventManager.h"
#include "Event/TMessageWindowCommands.h"
#include "Event/TEventObject.h"
#include "Event/TScriptManager.h"
#include "Event/niseScript/Talk/ConversationFrame.h"
#include "Event/niseScript/Talk/StoryIdioms.h"
#include "Event/niseScript/Talk/TalkIdioms.h"
#include "kit_world.h"
#include "support/script/dialogue_check.h"
#include "support/script/filing_log.h"
#include "support/script/scene_runner.h"
#include "support/script/transcript.h"

namespace {

using namespace niseScript;
using script_kit::Matches;
using script_kit::Vocabulary;

using KitIdioms = kit_test::KitWorldTest;

TEST_F(KitIdioms, GestureIsThreeThingsAndThePlateChangeKeepsTheWindow) {
  TScriptManager::Register("KitGestures", [](uint32_t, std::string) {
    ScriptRun run("KitGestures");
    // The sample hero has 22 town motions; the figures have 41.
    TEventActor* a = MakeActor(FindObject(7), 1);
    story::Gesture(a, 6);
    TEventActor* A = MakeActor(FindObject(50005), 0);
    frame::Gesture(A, 9, 1);
    talk::Talk t;
    t.T = MakeActor(FindObject(7), 0);
    story::Gesture(MakeActor(FindObject(0), 1), 22);  // not filed: the hero lacks motion 22
    talk::GestureAndBack(t, 11);
    frame::PlateChange("カル");
  });
  script_kit::FilingLog log;
  // The names go to the actors in the order the script makes them, so a and T are two separate
  // actors of the same object 7.
  log.NameActors({"a", "A", "T", "h"});
  log.Call("KitGestures");
  EXPECT_TRUE(Matches(log.Pending(), Vocabulary::Story, R"(
    M(a,6,1,0)
    barrier; M(A,9,1,1); S(A,0,1)
    barrier; M(T,11,1,0); S(T,0,1); barrier
    F(2,0); TWaitCommand(2,20); speaker "カル"; F(0,1)
  )"));
  // The hero's actor counts as well, although its gesture was refused and filed nothing.
  EXPECT_EQ(log.Idle().size(), 4u) << "each actor animates while idle";
  EXPECT_NE(game.Log().find("KitGestures: no motion 22 of an actor"), std::string::npos);
}

TEST_F(KitIdioms, ATalkFilesWhatItsTranscriptSays) {
  TScriptManager::Register("KitTalk", [](uint32_t number, std::string) {
    ScriptRun run("KitTalk");
    talk::Talk t = talk::TalkOpening(number, "切れ者のジウバ",
                                     {.actorStance = true, .heroTurn = true, .speakerMotion = 5, .endsWithWaitFor = true});
    talk::Page({";20よう、;15兄ちゃん。", "塔へ行くのかい？;20"});
    talk::GestureAndBack(t, 11);
    TChoiceCommand& choice = talk::YesNoChoice("塔へ行きますか？");
    // A command given to an answer does not join the pending queue. It is found under the choice's
    // number, in option 0 for yes; the no answer got nothing, so option 1 is empty.
    AddAnswer(choice, Yes, new TClearMessageCommand());
    talk::Page({";20気をつけてな。"});
    talk::TalkClosing(t, {.fade = talk::ClosingWindow::PlateOnly, .finalBarrier = true});
  });
  script_kit::FilingLog log;
  log.NameActors({"H", "T"});
  log.Call("KitTalk", 50005);
  EXPECT_TRUE(Matches(log.Pending(), Vocabulary::Talk, R"(
    talk opening 50005 "切れ者のジウバ" stance turn motion 5 wait-for
    page 2
    gesture 11 and back
    yes/no "塔へ行きますか？"
    page 1
    talk closing plate only barrier
  )"));
  // The index is a place in the pending queue, not a command number. The wait stands right behind
  // the choice and has to name it by its number, which is read from the entry.
  const script_kit::LogEntry choice = log.Pending().at(19);
  ASSERT_EQ(choice.className, "TChoiceCommand");
  EXPECT_EQ(log.Pending().at(20).arguments, "4,#" + std::to_string(choice.n)) << "the wait names the choice";
  const std::vector<script_kit::LogEntry> yes = log.Option(choice.n, 0);
  ASSERT_EQ(yes.size(), 1u);
  EXPECT_EQ(yes[0].Form(), "TClearMessageCommand()");
  EXPECT_TRUE(log.Option(choice.n, 1).empty());
  EXPECT_EQ(script_kit::CheckDialogue(log, "KitTalk"), "");
}

TEST_F(KitIdioms, ASecondTalkPointSpeaksForThePersonAndTheTurnBackAimsAtTheFacingReadAtBuild) {
  // Numbers from 60000 up stand for a second talk point and lose 10000, so 60005 speaks for 50005.
  // 59999 lies just below the boundary and stays as it is.
  EXPECT_EQ(frame::PartnerNumber(60005), 50005u);
  EXPECT_EQ(frame::PartnerNumber(60000), 50000u);
  EXPECT_EQ(frame::PartnerNumber(59999), 59999u);
  // Static so that the script, a lambda without captures, can write them. They are read while the
  // script is filing, before any queued turn has been played, and so hold the facing from before
  // the conversation.
  static D3DXVECTOR3 facingAtBuild, position;
  TScriptManager::Register("KitTurnBack", [](uint32_t number, std::string) {
    ScriptRun run("KitTurnBack");
    frame::Conversation talk = frame::Prologue(frame::PartnerNumber(number));
    frame::FaceTheHero(talk);
    frame::Opening("カル");
    frame::LastPage({";20よう。"});
    frame::Epilogue(talk);
    frame::TurnBack(talk);
    facingAtBuild = talk.partner->GetCharacter()->GetDirection();
    position = PositionOf(talk.partner);
  });
  script_kit::FilingLog log;
  log.NameActors({"H", "P"});
  script_kit::SceneRunner runner(game, log);
  const script_kit::SceneRun run = runner.Start("KitTurnBack", 60005);
  EXPECT_TRUE(run.ended) << run.unfinished;
  EXPECT_TRUE(Matches(log.Pending(), Vocabulary::Frame, R"(
    prologue H P
    TTurnToPointCommand(50005,*,*,*)     // face the hero
    opening "カル"
    last page 1
    epilogue H P
    TTurnToPointCommand(50005,*,*,*)     // turn back
  )"));
  const script_kit::LogEntry back = log.Pending().back();
  // The turn back is filed as a point, not an angle: the partner's position plus its facing, one
  // step straight ahead of where it first looked. The arguments after the object number are x, y
  // and z.
  EXPECT_NEAR(back.raw[1].real, position.x + facingAtBuild.x, 1e-4);
  EXPECT_NEAR(back.raw[3].real, position.z + facingAtBuild.z, 1e-4);
  // Played: the partner turned to the hero and back to where it faced.
  const D3DXVECTOR3 now = GetEventManager()->GetEventObject(50005)->GetCharacter()->GetDirection();
  // The tolerance is wider here because this direction results from two turns played out in the
  // world, not from a filed argument.
  EXPECT_NEAR(now.x, facingAtBuild.x, 1e-3);
  EXPECT_NEAR(now.z, facingAtBuild.z, 1e-3);
  EXPECT_EQ(script_kit::CheckDialogue(log, "KitTurnBack"), "");
}

TEST_F(KitIdioms, AnObjectTheMapLacksLeavesOutItsCommandsAndSaysSoOnce) {
  TScriptManager::Register("KitMissing", [](uint32_t, std::string) {
    ScriptRun run("KitMissing");
    talk::Talk t = talk::TalkOpening(50009, "ジウバ", {.heroTurn = true, .speakerMotion = 5, .endsWithWaitFor = true});
    talk::Page({";20……。"});
    // Asks for the missing object again after the opening has already used its number. It must
    // file nothing and must not log the message a second time.
    SetMotion(FindObject(50009), 0, 1);
    talk::TalkClosing(t);
  });
  script_kit::FilingLog log;
  log.NameActors({"H", "T"});
  script_kit::SceneRunner runner(game, log);
  // The opening waits for a slide that was never filed, so reaching the end shows that a wait
  // without a target does not block the scene.
  const script_kit::SceneRun run = runner.Start("KitMissing");
  EXPECT_TRUE(run.ended) << run.unfinished;
  EXPECT_TRUE(Matches(log.Pending(), Vocabulary::Talk, R"(
    TSetMotionCommand(0,0,1)
    barrier
    TActorSlideCommand(H,1)
    speaker "ジウバ"; window in
    wait for 2 #-                  // T's slide-in was never filed: it ends at once
    line ~; wait button; clear
    barrier; TActorSlideCommand(H,0); barrier; window out
  )"));
  EXPECT_EQ(log.Actors().size(), 1u) << "the hero's actor only";
  const std::string text = game.Log();
  const std::string line = "KitMissing: no event object 50009";
  ASSERT_NE(text.find(line), std::string::npos) << text;
  // Searches on from one character past the first hit, so any second message would be found.
  EXPECT_EQ(text.find(line, text.find(line) + 1), std::string::npos) << "once per run";
}

}  // namespace
