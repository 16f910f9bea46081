/*
 * Checks the start-up and shutdown of a program: single steps, lists of steps, the initializer
 * object with its callbacks, and the guard that changes the current directory for a scope. A step
 * joins an optional initialize, a terminate and an optional post-initialize callback, and its
 * flags decide whether Terminate undoes anything. Probe objects append to a shared trail, so the
 * tests compare the exact order of calls. The initializer test relies on scope: the constructor
 * publishes the object and runs the start callbacks, the destructor withdraws it and runs the exit
 * callbacks.
 */
#include "Common/vornCurrentDirectoryGuard.h"
#include "Common/vornInitializeStep.h"
#include "Common/vornInitializer.h"
#include "Common/vornModule.h"
#include "Common/vornPath.h"
#include "Thread/vornInitializerRegistry.h"
#include "Thread/vornProcessWide.h"

#include <gtest/gtest.h>
#include <platform/paths.h>
#include <support/temp_dir.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

using namespace vornSDK::Common;
using vornSDK::VTL::make_function_result_callback;
using vornSDK::VTL::make_member_callback;
using vornSDK::VTL::make_member_result_callback;

// Records what a step's callbacks did, into a shared trail.
struct Probe {
  // Not owned; probes of several steps may point at one trail, which has to outlive them.
  std::vector<std::string>* trail;
  std::string name;
  bool initializeResult = true;
  bool postResult = true;
  bool Initialize() {
    trail->push_back(name + ".init");
    return initializeResult;
  }
  bool PostInitialize() {
    trail->push_back(name + ".post");
    return postResult;
  }
  void Terminate() { trail->push_back(name + ".term"); }
};

struct StepCase {
  const char* what;
  bool hasInitialize;
  bool initializeResult;
  bool hasPost;
  bool postResult;
  bool terminateEvenIfFailed;
  bool initialize;  // call Initialize before Terminate
  // Expected answer of both Initialize and IsInitialized; false where Initialize is not called.
  bool initialized;
  std::vector<std::string> trail;
};

TEST(InitializeStepTest, InitializeAndTerminateFollowTheStepsFlags) {
  // The values follow StepCase's field order. In the fifth row initialize fails, post-initialize
  // still runs and succeeds, yet the step counts as failed and Terminate adds nothing, which
  // leaves s.init and s.post.
  const StepCase cases[] = {
      {"no initialize callback succeeds", false, false, false, false, false, true, true, {"s.term"}},
      {"succeeds and terminates", true, true, false, false, false, true, true, {"s.init", "s.term"}},
      {"failed: nothing to undo", true, false, false, false, false, true, false, {"s.init"}},
      {"failed but terminates anyway", true, false, false, false, true, true, false, {"s.init", "s.term"}},
      {"post-initialize runs after a failure", true, false, true, true, false, true, false, {"s.init", "s.post"}},
      {"a failing post-initialize fails the step", true, true, true, false, false, true, false,
       {"s.init", "s.post"}},
      {"never started: nothing", true, true, false, false, true, false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> trail;
    Probe probe{&trail, "s", c.initializeResult, c.postResult};
    // The callbacks point at probe, so probe is declared first and outlives the step.
    CInitializeStep step(c.terminateEvenIfFailed,
                         c.hasInitialize ? StepCallback(make_member_result_callback(&probe, &Probe::Initialize))
                                         : StepCallback(),
                         make_member_callback(&probe, &Probe::Terminate),
                         c.hasPost ? StepCallback(make_member_result_callback(&probe, &Probe::PostInitialize))
                                   : StepCallback());
    if (c.initialize) {
      EXPECT_EQ(step.Initialize(), c.initialized);
    }
    // Holds without the call too: a step that was never started is not initialized.
    EXPECT_EQ(step.IsInitialized(), c.initialized);
    step.Terminate();
    EXPECT_EQ(trail, c.trail);
    EXPECT_FALSE(step.IsInitialized()) << "a terminated step is new again";
  }
}

TEST(InitializeStepTest, StepsInOrderStopAtTheFirstFailureAndEndInReverse) {
  std::vector<std::string> trail;
  Probe com{&trail, "com"}, sound{&trail, "sound", false}, device{&trail, "device"};
  std::vector<vornSDK::VTL::smart_ptr<CInitializeStep>> steps;
  for (Probe* probe : {&com, &sound, &device}) {
    steps.emplace_back(new CInitializeStep(false, make_member_result_callback(probe, &Probe::Initialize),
                                           make_member_callback(probe, &Probe::Terminate)));
  }
  // What the game window does with its list.
  for (auto& step : steps) {
    if (!step->Initialize()) break;
  }
  // Terminate goes to all three steps. sound failed and device never started, and neither is set
  // to terminate after a failure, so only com leaves a mark.
  for (auto it = steps.rbegin(); it != steps.rend(); ++it) (*it)->Terminate();
  EXPECT_EQ(trail, (std::vector<std::string>{"com.init", "sound.init", "com.term"}));
}

// Throws a std::string, which does not derive from std::exception, so a handler for std::exception
// alone would not stop it.
bool Throws() { throw std::string("broken"); }

TEST(InitializeStepTest, AFailureRaisedInsideIsCaughtAndFailsTheStep) {
  CInitializeStep step(false, make_function_result_callback(&Throws));
  EXPECT_FALSE(step.Initialize());
  EXPECT_FALSE(step.IsInitialized());
}

TEST(InitializeStepTest, TheComStepInitialisesAnApartmentAndUndoesIt) {
  auto step = MakeComInitializeStep();
  EXPECT_TRUE(step->Initialize());
  auto again = MakeComInitializeStepEx(COINIT_MULTITHREADED);
  EXPECT_TRUE(again->Initialize()) << "an apartment that exists counts as success";
  again->Terminate();
  step->Terminate();
  EXPECT_FALSE(step->IsInitialized());
}

std::vector<std::string> g_callbacks;
// Records whether the initializer was published at the moment of the call, which pins the order:
// it is set before the start callbacks and cleared before the exit callbacks.
void OnStart() { g_callbacks.push_back(CurrentInitializer ? "start with initializer" : "start without"); }
void OnExit() { g_callbacks.push_back(CurrentInitializer ? "exit with initializer" : "exit without"); }

TEST(InitializerTest, PublishesItselfAndRunsTheStartAndExitCallbacks) {
  g_callbacks.clear();
  vornSDK::Thread::AddInitializerStartCallback(MakeFunctionCallback(&OnStart));
  vornSDK::Thread::AddInitializerExitCallback(MakeFunctionCallback(&OnExit));
  char commandLine[] = "-x VORN_GETMODULEDIRECTORY_DEVELOPMODE";
  EXPECT_EQ(CurrentInitializer, nullptr);
  {
    CInitializer initializer(reinterpret_cast<HINSTANCE>(0x400000), nullptr, commandLine, SW_SHOW);
    EXPECT_EQ(CurrentInitializer, &initializer);
    EXPECT_TRUE(vornSDK::Thread::InitializerActive.load());
    EXPECT_EQ(GetInitializerInstance(), reinterpret_cast<HINSTANCE>(0x400000));
    EXPECT_STREQ(GetInitializerCommandLine(), commandLine);
    const std::string start = initializer.GetStartDirectory();
    ASSERT_FALSE(start.empty());
    EXPECT_EQ(start.back(), '\\');
    EXPECT_EQ(GetStartDirectory(), start);
    // The start callback has run inside the constructor; the exit callback has to wait for the end
    // of this scope.
    EXPECT_EQ(g_callbacks, (std::vector<std::string>{"start with initializer"}));
  }
  EXPECT_EQ(CurrentInitializer, nullptr);
  EXPECT_FALSE(vornSDK::Thread::InitializerActive.load());
  EXPECT_EQ(g_callbacks, (std::vector<std::string>{"start with initializer", "exit without"}));
}

TEST(CurrentDirectoryGuardTest, ChangesForTheScopeAndRestoresEvenAfterAFailedChange) {
  vorn_test::TempDir dir;
  const std::string before = GetCurrentDirectory('\\');
  const std::string target = platform::WindowsPath(dir.Path().string());
  {
    CCurrentDirectoryGuard guard(target);
    EXPECT_TRUE(guard.IsChanged());
    EXPECT_EQ(guard.GetTargetDirectory().back(), '\\');
    EXPECT_EQ(GetCurrentDirectory('\\'), guard.GetTargetDirectory());
  }
  EXPECT_EQ(GetCurrentDirectory('\\'), before);
  {
    // The directory does not exist, so the change fails, and the guard's end must still leave the
    // directory from before.
    CCurrentDirectoryGuard guard(target + "missing\\");
    EXPECT_FALSE(guard.IsChanged());
  }
  EXPECT_EQ(GetCurrentDirectory('\\'), before);
}

}  // namespace
