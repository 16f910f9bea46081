// The gated wrappers: a body runs with the number and the argument only
// while flag 7 is 0; the tavern's walkers start their circuits whatever it
// holds, and the circuits repeat.
#include <gtest/gtest.h>

#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TScriptManager.h"
#include "Event/niseScript/Talk/GatedScript.h"
#include "Event/niseScript/Talk/TalkSteps.h"
#include "kit_world.h"
#include "support/script/filing_log.h"
#include "support/script/transcript.h"

namespace {

using namespace niseScript;

using KitWrappers = kit_test::KitWorldTest;

// What the gated body was called with, kept so that a test can look at it after the call.
struct BodyCall {
  bool called = false;
  uint32_t number = 0;
  std::string argument;
};
// The body is a plain function with no place for a test's own state, so its record lives here.
// Tests clear it before each call, or an earlier call would still count.
BodyCall bodyCall;

// Besides recording the call it files one command, so that a call that got through also shows in
// the log.
void GatedBody(uint32_t number, std::string argument) {
  bodyCall = {true, number, argument};
  HoldHeroStanding("KitGated");
}

// With the flag at 0 the number and the argument must reach the body unchanged. With it at 1,
// nothing may be recorded or filed.
TEST_F(KitWrappers, TheGatedShapeCallsItsBodyOnlyWhileFlag7Is0) {
  TScriptManager::Register("KitGated", [](uint32_t number, std::string argument) {
    RunGated("KitGated", number, argument, GatedBody);
  });
  GetEventManager()->SetGlobalFlag(TalksOffFlag, 0);
  {
    script_kit::FilingLog log;
    bodyCall = {};
    log.Call("KitGated", 50005, "arg");
    EXPECT_TRUE(bodyCall.called);
    EXPECT_EQ(bodyCall.number, 50005u);
    EXPECT_EQ(bodyCall.argument, "arg");
    EXPECT_EQ(log.Text(), "#1 TSetMotionCommand(0,0,1)\n") << "#0 is the hero's idle wait";
  }
  GetEventManager()->SetGlobalFlag(TalksOffFlag, 1);
  // GatedBody serves KitGated alone, so bodyCall proves nothing about the other five names; for
  // them the empty log is the evidence.
  for (const char* name : {"KitGated", "Bar", "Dain", "Domiumu", "Befor_Dain", "Befor_Domiumu"}) {
    script_kit::FilingLog log;
    bodyCall = {};
    log.Call(name, 50005);
    EXPECT_FALSE(bodyCall.called) << name;
    EXPECT_TRUE(log.Entries().empty()) << name << ": " << log.Text();
  }
}

// The flag is set first, so a walker's circuit that depended on it would not be filed at all.
TEST_F(KitWrappers, TheTavernsWalkersStartTheirCircuitsWhateverFlag7HoldsAndTheyRepeat) {
  GetEventManager()->SetGlobalFlag(TalksOffFlag, 1);
  script_kit::FilingLog log;
  log.Call("Befor_Bar", 50016);
  log.Call("Befor_Bar", 50017);
  // The circuits belong to the figures' background queues. In the pending commands they would be
  // part of a scene that has to finish.
  EXPECT_TRUE(log.Pending().empty());
  const std::string walker = script_kit::FilingLog::Text(log.Background(50016));
  EXPECT_EQ(log.Background(50016).size(), 10u) << walker;
  // Ten commands: out over points 1 to 4 with a turn at 3 and at 4, back over 3, 2 and 1, then to
  // (29, 0, -30), the place World() gives 50016. Moving that figure in World() changes the last
  // form.
  EXPECT_TRUE(script_kit::Matches(log.Background(50016), script_kit::Vocabulary::Talk, R"(
    TWalkToPointCommand(50016,1,1); TWalkToPointCommand(50016,2,1); TWalkToPointCommand(50016,3,1)
    TTurnToDirectionCommand(50016,3,120)
    TWalkToPointCommand(50016,4,1); TTurnToDirectionCommand(50016,4,120)
    TWalkToPointCommand(50016,3,1); TWalkToPointCommand(50016,2,1); TWalkToPointCommand(50016,1,1)
    TWalkToPointCommand(50016,29,0,-30,1)     // back to where it stood
  )"));
  // This circuit has a turn at each of its four points and no closing walk to the figure's
  // starting place, so it goes from point 8 straight to point 5 when it repeats.
  EXPECT_TRUE(script_kit::Matches(log.Background(50017), script_kit::Vocabulary::Talk, R"(
    TWalkToPointCommand(50017,5,1); TTurnToDirectionCommand(50017,5,60)
    TWalkToPointCommand(50017,6,1); TTurnToDirectionCommand(50017,6,60)
    TWalkToPointCommand(50017,7,1); TTurnToDirectionCommand(50017,7,60)
    TWalkToPointCommand(50017,8,1); TTurnToDirectionCommand(50017,8,60)
  )"));
  // Long after the first round the queues still hold their circuits.
  game.Step(400);
  // A queue that dropped its finished commands would run empty; one that repeats still has
  // commands after these frames.
  for (const uint32_t number : {50016u, 50017u}) {
    EXPECT_TRUE(GetEventManager()->GetEventObject(number)->HasBackgroundCommands()) << number;
  }
  // A log of its own keeps the walkers' commands out of the check. Figure 50005 has no circuit, so
  // the flag decides about it.
  script_kit::FilingLog others;
  others.Call("Befor_Bar", 50005);
  EXPECT_TRUE(others.Entries().empty()) << "flag 7 set: the body is not called";
  EXPECT_EQ(game.Log().find("BeforBarBody"), std::string::npos);
}

}  // namespace
