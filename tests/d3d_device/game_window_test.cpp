/*
 * Runs CGameWnd on a headless window backend and checks its life from setup to shutdown. Run
 * initializes the appended steps in order, lets the loop stack produce frames, and terminates the
 * steps in reverse once a frame asks to quit or a step fails. Loops and steps must therefore be
 * added before Run. Other tests skip the pump, or step inside a frame, and hand messages straight
 * to ProcessMessage.
 */
#include <gtest/gtest.h>
#include <platform/message_box.h>
#include <platform/user_testing.h>

#include <functional>
#include <memory>

#include "AppFrame/vornGameWnd.h"
#include "Common/vornInitializeStep.h"
#include "device_fixture.h"
#include "VTL/function_callback.h"

using namespace vornSDK;
using vornSDK::AppFrame::CGameLoop;
using vornSDK::AppFrame::CGameWnd;

namespace device_test {
namespace {

// Google Test calls SetUp before the first test, so the backend is chosen before any test creates
// a window.
class HeadlessEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(platform::testing::SelectWindowBackend("headless")); }
};
// Google Test takes ownership of the environment, so it must come from new and must not be deleted
// here. The variable exists just to run the registration during static initialization.
[[maybe_unused]] const auto* const headless = ::testing::AddGlobalTestEnvironment(new HeadlessEnvironment);

// A loop that counts its frames and asks to quit at a given one.
struct CountingLoop {
  // The count rises before the hook runs, so the first frame is number 1. With quitAt at 3, frames
  // 1 and 2 return 0 and the third returns FrameQuit; the test is for equality, so a count already
  // past quitAt would not quit.
  uint32_t Update() {
    ++frames;
    if (onFrame) onFrame(frames);
    return frames == quitAt ? AppFrame::FrameQuit : 0;
  }
  uint32_t frames = 0;
  uint32_t quitAt = 3;
  std::function<void(uint32_t)> onFrame;
};

class TestGameWnd : public CGameWnd {
 public:
  explicit TestGameWnd(const char* className)
      : CGameWnd("game", className, WS_OVERLAPPEDWINDOW, 0, 0, 0, 320, 240, 0, 0, nullptr, nullptr, nullptr) {}
  // If the base setup fails, the window is neither shown nor marked ready.
  bool SetupComponents() override {
    if (!CGameWnd::SetupComponents()) return false;
    ShowWindow(GetHandle(), SW_SHOW);
    SetComponentsReady(true);
    return true;
  }
};

// Builds a step that writes its calls to the log, with a chosen result for Initialize. The log is
// kept by pointer, so it must outlive the last call made on the step.
VTL::smart_ptr<Common::CInitializeStep> RecordingStep(std::vector<std::string>& log, const std::string& name,
                                                      bool succeeds) {
  struct Recorder {
    bool Init() {
      log->push_back(name + ".Initialize");
      return succeeds;
    }
    void Term() { log->push_back(name + ".Terminate"); }
    std::vector<std::string>* log;
    std::string name;
    bool succeeds;
  };
  auto* recorder = new Recorder{&log, name, succeeds};
  // The callbacks are given a plain pointer to the recorder, so this list owns the recorders until
  // the program ends.
  static std::vector<std::unique_ptr<Recorder>> keep;
  keep.emplace_back(recorder);
  return VTL::smart_ptr<Common::CInitializeStep>(new Common::CInitializeStep(
      true, VTL::make_member_result_callback(recorder, &Recorder::Init),
      VTL::make_member_callback(recorder, &Recorder::Term)));
}

TEST(GameWindow, IdleTurnsRunLoopFramesUntilAFrameAsksToQuit) {
  TestGameWnd window("GameWndFrames");
  EXPECT_EQ(window.GetClassName(), "GameWndFrames");
  CountingLoop counting;
  auto loop = VTL::smart_ptr<CGameLoop>(new CGameLoop(1000));
  loop->SetUpdater(VTL::make_member_result_callback(&counting, &CountingLoop::Update));
  window.GetLoopStack().PushLoop(loop);
  std::vector<std::string> steps;
  window.AppendStep(RecordingStep(steps, "first", true));
  window.AppendStep(RecordingStep(steps, "second", true));
  window.Run(Window::CWndBase::GamePump);
  EXPECT_EQ(counting.frames, 3u) << "the quit frame closes the window";
  EXPECT_EQ(steps, (std::vector<std::string>{"first.Initialize", "second.Initialize", "second.Terminate",
                                             "first.Terminate"}));
  // Run also leaves the window without steps and no longer ready.
  EXPECT_TRUE(window.GetSteps().empty());
  EXPECT_FALSE(window.IsComponentsReady());
}

TEST(GameWindow, DeactivationPausesTheFrontLoopAndActivationResumesIt) {
  TestGameWnd window("GameWndPause");
  CountingLoop counting;
  // Frame 2 quits, so the loop has to produce one more frame after the pause and resume in frame
  // 1.
  counting.quitAt = 2;
  auto loop = VTL::smart_ptr<CGameLoop>(new CGameLoop(1000));
  loop->SetUpdater(VTL::make_member_result_callback(&counting, &CountingLoop::Update));
  std::vector<bool> pausedAfter;
  counting.onFrame = [&](uint32_t frame) {
    if (frame != 1) return;
    WPARAM w = WA_INACTIVE;
    LPARAM l = 0;
    LRESULT r = 0;
    // The message is delivered in the middle of a frame, so the pause must show at once, without
    // waiting for the pump.
    window.ProcessMessage(window.GetHandle(), WM_ACTIVATE, &w, &l, &r);
    pausedAfter.push_back(loop->IsPaused());
    EXPECT_FALSE(window.IsActive());
    w = WA_ACTIVE;
    window.ProcessMessage(window.GetHandle(), WM_ACTIVATE, &w, &l, &r);
    pausedAfter.push_back(loop->IsPaused());
  };
  window.GetLoopStack().PushLoop(loop);
  window.Run(Window::CWndBase::GamePump);
  EXPECT_EQ(pausedAfter, (std::vector<bool>{true, false}));
}

TEST(GameWindow, FailedStepStopsSetupAndEveryStepIsTerminatedInReverse) {
  TestGameWnd window("GameWndFailing");
  std::vector<std::string> steps;
  window.AppendStep(RecordingStep(steps, "first", true));
  window.AppendStep(RecordingStep(steps, "second", false));
  window.AppendStep(RecordingStep(steps, "third", true));
  // The scripted backend takes the place of real message boxes while setup fails. The previous one
  // is put back before the checks, so later tests are not affected.
  auto boxes = std::make_shared<platform::ScriptedMessageBoxBackend>();
  auto previous = platform::SetMessageBoxBackend(boxes);
  window.Run(Window::CWndBase::GamePump);
  platform::SetMessageBoxBackend(previous);
  // Steps terminate even if failed here; an untouched step has nothing to undo.
  EXPECT_EQ(steps, (std::vector<std::string>{"first.Initialize", "second.Initialize", "second.Terminate",
                                             "first.Terminate"}));
}

TEST(GameWindow, SystemCommandsAndInputMethodWindows) {
  TestGameWnd window("GameWndCommands");
  LRESULT result = 0;
  WPARAM w = SC_MOVE;
  LPARAM l = 0;
  // No device: windowed, so the command goes on to the loop stack (nothing handles it).
  EXPECT_FALSE(window.ProcessMessage(nullptr, WM_SYSCOMMAND, &w, &l, &result));
  w = 1;
  // The top two bits and the lowest four ask for the system's composition, guideline and candidate
  // windows. The handler clears them and leaves the rest: 0xC000F00F becomes 0x0000F000.
  l = static_cast<LPARAM>(0xC000F00F);
  EXPECT_TRUE(window.ProcessMessage(nullptr, WM_IME_SETCONTEXT, &w, &l, &result));
  EXPECT_EQ(static_cast<DWORD>(l), 0x0000F000u);
  EXPECT_EQ(result, 1);
}

}  // namespace
}  // namespace device_test
