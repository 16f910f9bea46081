/*
 * Runs a window base class through real message pumps and checks creation, activation, component
 * setup and teardown, class registration, a window on its own thread and a modal dialog.
 * TestWindow counts the callbacks the base makes, while a test's idle and onUser functions, called
 * from inside the pump, script what happens next. Returning false from idle ends the game pump, so
 * expectations placed after Run read final counts. Message boxes go to a scripted backend held by
 * the fixture, which lets a test count the reported failures.
 */
#include "Window/vornWndBase.h"

#include <gtest/gtest.h>
#include <platform/dialogs.h>
#include <platform/message_box.h>
#include <platform/user_testing.h>
#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using vornSDK::Window::CWndBase;

// Boxes of failed runs are answered by a script, never shown.
class WndBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The backend is new for each test, so Boxes() counts the boxes of one test alone.
    boxes_ = std::make_shared<platform::ScriptedMessageBoxBackend>();
    previous_ = platform::SetMessageBoxBackend(boxes_);
  }
  // Puts back the backend that was set before; otherwise later tests would go on writing to this
  // fixture's boxes.
  void TearDown() override { platform::SetMessageBoxBackend(previous_); }
  std::shared_ptr<platform::ScriptedMessageBoxBackend> boxes_;
  std::shared_ptr<platform::MessageBoxBackend> previous_;
};

// A top-level window of its own class and loop; the pump is driven by what
// the test scripts into OnIdle.
class TestWindow : public CWndBase {
 public:
  explicit TestWindow(const char* className, DWORD style = WS_OVERLAPPEDWINDOW) {
    CREATESTRUCTA create{};
    create.lpszName = "window";
    create.lpszClass = className;
    create.style = static_cast<LONG>(style);
    create.cx = 320;
    create.cy = 240;
    WNDCLASSEXA wc{};
    Setup(create, &wc, true);
  }
  bool IsActive() override { return IsWindowActive(); }
  bool PreCreate() override { return allowCreate; }
  bool SetupComponents() override {
    ++setups;
    // Showing the window makes it active, which accounts for the first activation the tests count.
    if (GetHandle()) ShowWindow(GetHandle(), SW_SHOW);
    return componentsSucceed;
  }
  void TerminateComponents() override { ++terminations; }
  bool OnIdle() override {
    MSG pending;
    // PM_NOREMOVE leaves the message in the queue, so this probe counts a waiting message without
    // changing what the pump dispatches.
    if (PeekMessageA(&pending, nullptr, 0, 0, PM_NOREMOVE)) ++idleWithMessage;
    ++idles;
    // The count is raised before the call, so the script sees 1 on its first turn. Without a
    // script the pump keeps running.
    return idle ? idle(idles) : true;
  }
  void OnActivate() override { ++activations; }
  void OnDeactivate() override { ++deactivations; }
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_USER) {
      // Recorded before onUser runs, so a script that reads the list's size already sees the
      // current message in it.
      idlesAtUserMessage.push_back(idles);
      if (onUser) onUser();
    }
    return CWndBase::WindowProc(window, message, wParam, lParam);
  }

  bool allowCreate = true;
  bool componentsSucceed = true;
  int setups = 0, terminations = 0, idles = 0, idleWithMessage = 0, activations = 0, deactivations = 0;
  std::function<bool(int)> idle;
  std::function<void()> onUser;
  std::vector<int> idlesAtUserMessage;
};

// Expected order: idle 1 posts two messages, both handled while the count is still 1; idle 2 does
// nothing; idle 3 deactivates the window. The thread's message then arrives with the count at 3
// and reactivates it, and idles 4 to 6 follow. That gives the list {1, 1, 3}.
TEST_F(WndBaseTest, GamePumpIdlesOncePerTurnWhileActiveAndWaitsWhileInactive) {
  TestWindow window("WndBaseGamePump");
  std::thread poster;
  window.idle = [&](int count) {
    if (count == 1) {
      // Messages posted now are dispatched before the next idle call.
      PostMessageA(window.GetHandle(), WM_USER, 0, 0);
      PostMessageA(window.GetHandle(), WM_USER, 0, 0);
    }
    if (count == 3) {
      platform::testing::SimulateActivate(window.GetHandle(), false);
      // The handle is copied so that the thread does not touch the window object, which the pump's
      // thread is using.
      const HWND handle = window.GetHandle();
      // While inactive the pump sleeps; a message from another thread wakes it.
      poster = std::thread([handle] {
        Sleep(30);
        PostMessageA(handle, WM_USER, 0, 0);
      });
    }
    return count < 6;  // the sixth idle call ends the game
  };
  window.onUser = [&] {
    // The third message is the one sent by the thread. Without this activation the pump would stay
    // asleep and Run would not return.
    if (window.idlesAtUserMessage.size() == 3) platform::testing::SimulateActivate(window.GetHandle(), true);
  };
  EXPECT_EQ(window.Run(CWndBase::GamePump), 0);
  poster.join();
  EXPECT_EQ(window.idles, 6);
  EXPECT_EQ(window.idleWithMessage, 0) << "an idle call only when no message waits";
  EXPECT_EQ(window.idlesAtUserMessage, (std::vector<int>{1, 1, 3})) << "no idle call while inactive";
  EXPECT_EQ(window.activations, 2);
  EXPECT_EQ(window.deactivations, 2) << "the second on the way out";
  EXPECT_EQ(window.setups, 1);
  EXPECT_EQ(window.terminations, 1);
  EXPECT_FALSE(IsWindow(window.GetHandle()));
  EXPECT_EQ(window.GetHandle(), nullptr);
}

TEST_F(WndBaseTest, MinimiseAndRestoreChangeTheActiveStateOnce) {
  TestWindow window("WndBaseActivation");
  std::thread restorer;
  // The first call minimises the window and the second checks the counts after the restore, so two
  // idle calls are the whole run.
  window.idle = [&](int count) {
    const HWND handle = window.GetHandle();
    if (count == 1) {
      EXPECT_EQ(window.activations, 1) << "shown by the components";
      platform::testing::SimulateMinimize(handle);
      // The pump sleeps while minimised; the restore comes from outside.
      restorer = std::thread([handle] {
        Sleep(30);
        platform::testing::SimulateRestore(handle);
      });
      return true;
    }
    EXPECT_EQ(window.deactivations, 1) << "minimised once";
    EXPECT_EQ(window.activations, 2) << "restored once";
    // The window is already active here, so neither message may raise the count above 2.
    SendMessageA(handle, WM_ACTIVATE, WA_ACTIVE, 0);
    SendMessageA(handle, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(window.activations, 2) << "a repeated state calls nothing";
    return false;
  };
  window.Run(CWndBase::GamePump);
  restorer.join();
  EXPECT_EQ(window.idles, 2);
  EXPECT_EQ(window.deactivations, 2) << "the second on the way out";
}

TEST_F(WndBaseTest, PreCreateCanDeclineTheWindow) {
  TestWindow window("WndBaseDeclined");
  window.allowCreate = false;
  // A declined creation gives -1, unlike the 0 of a run whose components failed.
  EXPECT_EQ(window.Run(CWndBase::GamePump), -1);
  EXPECT_EQ(window.GetHandle(), nullptr);
  EXPECT_EQ(window.setups, 0);
  // Searching by class name also catches a window that was created but whose handle was not kept.
  EXPECT_EQ(FindWindowA("WndBaseDeclined", nullptr), nullptr);
}

TEST_F(WndBaseTest, FailedComponentsAreReportedAndTerminated) {
  TestWindow window("WndBaseFailing");
  window.componentsSucceed = false;
  EXPECT_EQ(window.Run(CWndBase::GamePump), 0);
  EXPECT_EQ(window.setups, 1);
  EXPECT_EQ(window.terminations, 1) << "the component step terminates even when it failed";
  const auto boxes = boxes_->Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  // Searches for a part of the text, so the box may say more around it.
  EXPECT_NE(boxes[0].text.find("初期化処理が失敗しました。"), std::string::npos);
  EXPECT_NE(boxes[0].caption.find("exception CatchHandler"), std::string::npos);
}

TEST_F(WndBaseTest, AClassIsRegisteredOnceWithTheSharedProcedure) {
  // The second round finds the class already registered by the first; a failed second registration
  // would show up as a box.
  for (int round = 0; round < 2; ++round) {
    TestWindow window("WndBaseTwice");
    window.idle = [](int) { return false; };
    EXPECT_EQ(window.Run(CWndBase::GamePump), 0);
    EXPECT_TRUE(boxes_->Boxes().empty()) << "registering again is not tried";
  }
  WNDCLASSEXA info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetClassInfoExA(nullptr, "WndBaseTwice", &info));
  EXPECT_EQ(info.style, CS_VREDRAW | CS_HREDRAW | CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW);
  EXPECT_EQ(info.hbrBackground, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // The probe is never run. It is a different object from the two that ran, so an equal procedure
  // shows that it is shared between instances.
  TestWindow probe("WndBaseTwice");
  EXPECT_EQ(info.lpfnWndProc, probe.GetWindowProcedure(0));
}

TEST_F(WndBaseTest, StartRunsTheWindowOnItsOwnThreadAndTheDestructorStopsIt) {
  std::atomic<DWORD> pumpThread{0};
  HWND handle = nullptr;
  {
    TestWindow window("WndBaseThreaded");
    // Set before Start, because the window's own thread calls it once the pump runs.
    window.onUser = [&] { pumpThread = GetCurrentThreadId(); };
    ASSERT_TRUE(window.Start(CWndBase::PlainPump, INFINITE));
    handle = window.GetHandle();
    ASSERT_TRUE(IsWindow(handle)) << "Start returns when the window exists";
    // SendMessageA returns after the window's thread has handled the message, so pumpThread is
    // filled in by the next line.
    SendMessageA(handle, WM_USER, 0, 0);
    EXPECT_NE(pumpThread.load(), 0u);
    EXPECT_NE(pumpThread.load(), GetCurrentThreadId());
  }
  // The handle was saved outside the block, so it can still be asked about after the destructor
  // has run.
  EXPECT_FALSE(IsWindow(handle));
}

INT_PTR g_unused = 0;

class TestDialog : public CWndBase {
 public:
  explicit TestDialog(bool modal) {
    CREATESTRUCTA create{};
    Setup(create, nullptr, !modal);
    // 300 is the template number the test registers and scripts, so the three must stay equal.
    SelectDialog(modal, 300);
  }
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_INITDIALOG) initialized = true;
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
      // 42 is an arbitrary result that Run must hand back; it differs from the 0 of a failed run.
      EndDialog(42);
      return TRUE;
    }
    return CWndBase::WindowProc(window, message, wParam, lParam);
  }
  bool initialized = false;
};

TEST_F(WndBaseTest, AModalDialogRunAnswersTheDialogsResult) {
  platform::DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
  dialog.cx = 100;
  dialog.cy = 50;
  dialog.items = {{IDOK, "BUTTON", "OK", WS_CHILD | WS_VISIBLE, 0, 10, 10, 40, 14}};
  platform::RegisterDialogTemplate(300, dialog);
  // The scripted click on OK is what closes the dialog; it reaches WindowProc as WM_COMMAND with
  // IDOK in the low word.
  auto script = platform::testing::ScriptDialog(300, {{WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0}});
  TestDialog modal(true);
  EXPECT_EQ(modal.Run(CWndBase::PlainPump), 42);
  EXPECT_TRUE(modal.initialized);
  EXPECT_TRUE(modal.IsModalDialog());
  EXPECT_TRUE(script->seen().closed);
  EXPECT_EQ(modal.GetHandle(), nullptr);

  platform::SetDialogBackend(300, nullptr);
  TestDialog failing(true);
  EXPECT_EQ(failing.Run(CWndBase::PlainPump), 0) << "no backend: the failure is reported";
  // One box in total also shows that the successful run before it reported nothing.
  EXPECT_EQ(boxes_->Boxes().size(), 1u);
  (void)g_unused;
}

}  // namespace
