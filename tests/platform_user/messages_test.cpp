/*
 * Exercises the message queue, sends between threads, and keyboard input. The fixture gives each
 * test a visible window whose procedure logs what it receives; tests post or simulate input, drain
 * the queue, then look up the logged messages. Queues belong to threads, so tests with a second
 * thread first wait until it has published its id or window. Keyboard state outlives a single
 * test, which is why the fixture resets it before making the window.
 */
#include <gtest/gtest.h>
#include <platform/user_testing.h>
#include <windows.h>

#include <atomic>
#include <thread>

#include "test_window.h"

using namespace user_test;

namespace {

class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().clear();
    platform::testing::ResetKeyboard();
    window_ = MakeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Drain();
    // Drops the messages caused by creating and showing the window, so that tests can count
    // exactly.
    Log().clear();
  }
  void TearDown() override {
    // Some tests close the window themselves. The drain afterwards keeps leftover messages from
    // reaching the next test on this thread.
    if (IsWindow(window_)) DestroyWindow(window_);
    Drain();
  }
  HWND window_ = nullptr;
};

TEST_F(MessagesTest, PostedMessagesComeInOrderAndPeekCanLeaveThem) {
  PostMessageA(window_, WM_USER + 1, 1, 0);
  PostMessageA(window_, WM_USER + 2, 2, 0);
  PostMessageA(nullptr, WM_USER + 3, 3, 0);  // a message for the thread
  MSG msg;
  // PM_NOREMOVE leaves WM_USER + 1 at the head. The filtered peek then takes + 2, the thread-only
  // peek takes + 3, and GetMessageA finally gets the + 1 that was there all along.
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER + 2, WM_USER + 3, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2)) << "a range filter skips earlier messages";
  ASSERT_TRUE(PeekMessageA(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 3)) << "(HWND)-1 takes thread messages only";
  ASSERT_EQ(GetMessageA(&msg, window_, 0, 0), TRUE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  EXPECT_EQ(msg.hwnd, window_);
  EXPECT_EQ(DispatchMessageA(&msg), 0);
  EXPECT_EQ(Received(window_, WM_USER + 1).size(), 1u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessagesTest, QuitComesAfterThePostedMessagesWithItsCode) {
  // Posted first but delivered last: the quit is held back until no posted message remains.
  PostQuitMessage(3);
  PostMessageA(window_, WM_USER, 0, 0);
  MSG msg;
  ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  // GetMessageA returns FALSE for WM_QUIT and consumes it, so the next peek finds nothing. The
  // exit code arrives in wParam.
  EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(GetMessageA(&msg, reinterpret_cast<HWND>(0x1234), 0, 0), -1) << "an unknown window";
}

TEST_F(MessagesTest, ThreadMessagesReachAnotherThreadsQueue) {
  std::atomic<DWORD> workerId{0};
  std::atomic<UINT> got{0};
  std::thread worker([&] {
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
    // Published only after the peek has made the queue; otherwise the main thread could post
    // before there is one, and the post would fail.
    workerId = GetCurrentThreadId();
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) got = static_cast<UINT>(msg.wParam);
  });
  while (!workerId) std::this_thread::yield();
  EXPECT_TRUE(PostThreadMessageA(workerId, WM_USER, 42, 0));
  EXPECT_TRUE(PostThreadMessageA(workerId, WM_QUIT, 0, 0));
  worker.join();
  EXPECT_EQ(got.load(), 42u);
  EXPECT_FALSE(PostThreadMessageA(workerId, WM_USER, 0, 0)) << "the thread and its queue are gone";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
}

TEST_F(MessagesTest, SendingToAnotherThreadsWindowRunsItsProcedureOnThatThread) {
  std::atomic<HWND> remote{nullptr};
  std::atomic<DWORD> workerId{0};
  std::thread worker([&] {
    workerId = GetCurrentThreadId();
    // Stored after workerId, so once the main thread sees the window, the id is valid too.
    remote = MakeWindow(WS_OVERLAPPEDWINDOW);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    // Has to happen on this thread, because a window can be destroyed only by the thread that
    // created it.
    DestroyWindow(remote);
  });
  while (!remote) std::this_thread::yield();
  // Blocks until the worker has run the window procedure, which happens while it sits in
  // GetMessageA. The text is therefore set when the call returns.
  EXPECT_EQ(SendMessageA(remote, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("from main")), TRUE);
  char text[32];
  GetWindowTextA(remote, text, sizeof text);
  EXPECT_STREQ(text, "from main");
  DWORD owner = GetWindowThreadProcessId(remote, nullptr);
  EXPECT_EQ(owner, workerId.load());
  EXPECT_EQ(DispatchMessageA(nullptr), 0);
  MSG foreign{remote, WM_USER, 0, 0, 0, {0, 0}};
  // A thread may dispatch only to its own windows, so this answers 0 and sets the error instead of
  // running the procedure here.
  EXPECT_EQ(DispatchMessageA(&foreign), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINDOW_OF_OTHER_THREAD));
  PostThreadMessageA(workerId, WM_QUIT, 0, 0);
  worker.join();
}

TEST_F(MessagesTest, WaitMessageReturnsWhenAnotherThreadPosts) {
  std::thread poster([this] {
    // Makes it likely that the main thread is already waiting when the message arrives.
    // WaitMessage does not remove it, so the peek can still fetch it.
    Sleep(20);
    PostMessageA(window_, WM_USER + 9, 0, 0);
  });
  EXPECT_TRUE(WaitMessage());
  poster.join();
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 9));
}

TEST_F(MessagesTest, KeysBecomeKeyMessagesWithStateAndScanCodeBits) {
  platform::testing::SimulateKey(window_, VK_LEFT, true);
  platform::testing::SimulateKey(window_, VK_LEFT, true);  // auto-repeat
  platform::testing::SimulateKey(window_, VK_LEFT, false);
  Drain();
  const auto downs = Received(window_, WM_KEYDOWN);
  const auto ups = Received(window_, WM_KEYUP);
  ASSERT_EQ(downs.size(), 2u);
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(VK_LEFT));
  // The low 16 bits hold the repeat count, bits 16 to 23 the scan code, bit 24 the extended flag,
  // bit 30 the previous state and bit 31 the release. A first press of the left arrow thus
  // contains 0x014B0001.
  const DWORD first = static_cast<DWORD>(downs[0].lParam);
  EXPECT_EQ(first & 0xFFFF, 1u) << "repeat count";
  EXPECT_EQ((first >> 16) & 0xFF, 0x4Bu) << "scan code";
  EXPECT_TRUE(first & (1u << 24)) << "arrows are extended keys";
  EXPECT_FALSE(first & (1u << 30)) << "the key was up before";
  EXPECT_TRUE(static_cast<DWORD>(downs[1].lParam) & (1u << 30)) << "a repeat was down before";
  EXPECT_TRUE(static_cast<DWORD>(ups[0].lParam) & (1u << 31)) << "transition bit of a release";
  EXPECT_FALSE(GetAsyncKeyState(VK_LEFT) & 0x8000);
}

TEST_F(MessagesTest, KeyStateFollowsInjectedKeys) {
  platform::testing::SimulateKey(window_, 'Z', true);
  Drain();
  EXPECT_TRUE(GetAsyncKeyState('Z') & 0x8000);
  EXPECT_TRUE(GetKeyState('Z') & 0x8000);
  BYTE keys[256];
  ASSERT_TRUE(GetKeyboardState(keys));
  EXPECT_TRUE(keys['Z'] & 0x80);
  EXPECT_FALSE(keys['X'] & 0x80);
  EXPECT_EQ(Received(window_, WM_CHAR).size(), 1u) << "TranslateMessage made the character";
  // Lower case, because Shift is not down.
  EXPECT_EQ(Received(window_, WM_CHAR)[0].wParam, static_cast<WPARAM>('z'));
  platform::testing::SimulateKey(window_, 'Z', false);
  Drain();
  EXPECT_FALSE(GetAsyncKeyState('Z') & 0x8000);
  platform::testing::SetKeyState(VK_OEM_102, true);
  EXPECT_TRUE(GetAsyncKeyState(VK_OEM_102) & 0x8000);
  // Virtual keys fit in one byte, so 300 is out of range and reads as not pressed.
  EXPECT_EQ(GetAsyncKeyState(300), 0);
}

TEST_F(MessagesTest, AltMakesSystemKeysAndAltF4ClosesTheWindow) {
  platform::testing::SimulateKey(window_, VK_MENU, true);
  platform::testing::SimulateKey(window_, VK_F4, true);
  Drain();
  // The Alt press itself counts as a system key, so with F4 there are two. F4 then becomes
  // SC_CLOSE, and its default handling closes the window.
  const auto system = Received(window_, WM_SYSKEYDOWN);
  ASSERT_EQ(system.size(), 2u);
  EXPECT_TRUE(static_cast<DWORD>(system[1].lParam) & (1u << 29)) << "context bit: Alt is down";
  EXPECT_EQ(Received(window_, WM_SYSCOMMAND).at(0).wParam, static_cast<WPARAM>(SC_CLOSE));
  EXPECT_FALSE(IsWindow(window_));
  // Neither key was released, so Alt and F4 would otherwise still count as down.
  platform::testing::ResetKeyboard();
}

TEST_F(MessagesTest, TheCloseButtonGoesThroughTheSystemCommand) {
  platform::testing::SimulateCloseButton(window_);
  Drain();
  // One click must give exactly one WM_SYSCOMMAND, which leads to one WM_CLOSE and then to the
  // window's destruction.
  EXPECT_EQ(Received(window_, WM_SYSCOMMAND).size(), 1u);
  EXPECT_EQ(Received(window_, WM_CLOSE).size(), 1u);
  EXPECT_FALSE(IsWindow(window_));
}

}  // namespace
