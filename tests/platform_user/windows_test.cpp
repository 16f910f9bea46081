/*
 * Checks window creation, classes, subclassing, slots, properties, frame arithmetic, activation
 * and enumeration through the windows.h functions. Windows made through the fixture belong to a
 * class whose procedure appends what it receives to one process-wide log, and the tests read that
 * log back by window and message. Because the log is shared, a test clears it after its setup
 * wherever the creation messages would spoil a count. Simulated desktop events are followed by
 * Drain, so that whatever they queued is dispatched before the log is read.
 */
#include <gtest/gtest.h>
#include <platform/user_testing.h>
#include <unistd.h>
#include <windows.h>

#include <algorithm>

#include "test_window.h"

using namespace user_test;

namespace {

// Remembers the windows a test makes, so that a test stopped by a failed assertion still leaves
// none of them behind for the next one.
class WindowsTest : public ::testing::Test {
 protected:
  // The log is a static that outlives each test, so the entries of the previous test and of its
  // teardown are dropped here.
  void SetUp() override { Log().clear(); }
  void TearDown() override {
    // A test may have destroyed its window already, so each handle is checked first. IsWindow also
    // turns down the null of a failed creation, which Make stores all the same.
    for (HWND window : made_)
      if (IsWindow(window)) DestroyWindow(window);
    // Messages still queued for the thread are worked off now, not in the first Drain of the next
    // test.
    Drain();
  }
  HWND Make(DWORD style = WS_OVERLAPPEDWINDOW, LPVOID param = nullptr) {
    HWND window = MakeWindow(style, param);
    made_.push_back(window);
    return window;
  }
  std::vector<HWND> made_;
};

TEST_F(WindowsTest, CreationMessagesCarryTheParameterAndAVisibleWindowIsActivated) {
  int marker = 0;
  HWND window = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, &marker);
  ASSERT_NE(window, nullptr);
  const auto messages = MessagesOf(window);
  // Stops the test before the indexing below if fewer than two messages arrived.
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[0], static_cast<UINT>(WM_NCCREATE));
  EXPECT_EQ(messages[1], static_cast<UINT>(WM_CREATE));
  const auto create = Received(window, WM_CREATE);
  EXPECT_EQ(create[0].createParams, &marker);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(GetForegroundWindow(), window);
  EXPECT_EQ(Received(window, WM_ACTIVATEAPP).size(), 1u);
  ASSERT_EQ(Received(window, WM_ACTIVATE).size(), 1u);
  EXPECT_EQ(LOWORD(Received(window, WM_ACTIVATE)[0].wParam), WA_ACTIVE);
  char title[16];
  // The returned length leaves out the terminator: 4 for "test".
  EXPECT_EQ(GetWindowTextA(window, title, sizeof title), 4);
  EXPECT_STREQ(title, "test");
}

TEST_F(WindowsTest, CloseDestroysTheWindowThroughTheDefaultProcedure) {
  HWND window = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Drops the creation and activation messages, so that the WM_ACTIVATE found below can come only
  // from the closing.
  Log().clear();
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  const auto messages = MessagesOf(window);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), static_cast<UINT>(WM_NCDESTROY));
  auto destroy = std::find(messages.begin(), messages.end(), static_cast<UINT>(WM_DESTROY));
  auto inactive = std::find(messages.begin(), messages.end(), static_cast<UINT>(WM_ACTIVATE));
  // If no WM_ACTIVATE had arrived, its iterator would be the end of the list and the comparison
  // would fail, so this also proves that the message came.
  EXPECT_TRUE(inactive < destroy) << "an active window is deactivated before it is destroyed";
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  // A destroyed handle makes SendMessageA return 0, which is also a valid result, so the last
  // error tells the two apart.
  EXPECT_EQ(SendMessageA(window, WM_NULL, 0, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowsTest, ClassesAreFoundByNameWithoutRegardToCaseAndRegisteredOnce) {
  // Registers the class on first use, so the lookup below works even when this test runs alone and
  // no window has been made yet.
  RecordingClass();
  WNDCLASSEXA info{};
  info.cbSize = sizeof info;
  EXPECT_TRUE(GetClassInfoExA(nullptr, "usertestrecording", &info));
  EXPECT_EQ(info.lpfnWndProc, &RecordingProc);
  EXPECT_TRUE(GetClassInfoExA(nullptr, "Button", &info)) << "system control classes exist";
  EXPECT_TRUE(GetClassInfoExA(nullptr, "#32770", &info));
  EXPECT_EQ(info.cbWndExtra, DLGWINDOWEXTRA);

  WNDCLASSEXA again{};
  again.cbSize = sizeof again;
  again.lpfnWndProc = RecordingProc;
  // Differs from the registered name only in letter case, so it counts as a duplicate.
  again.lpszClassName = "USERTESTRECORDING";
  EXPECT_EQ(RegisterClassExA(&again), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  again.cbSize = 48;  // the 32-bit size is not this system's record
  // A name not used before, so the refusal cannot be put down to a duplicate class.
  again.lpszClassName = "UserTestOtherSize";
  EXPECT_EQ(RegisterClassExA(&again), 0);

  HWND window = Make();
  // Eight bytes hold seven characters and the terminator, so "UserTestRecording" is cut to
  // "UserTes".
  char name[8];
  EXPECT_EQ(GetClassNameA(window, name, sizeof name), 7) << "truncated to the buffer";
  EXPECT_STREQ(name, "UserTes");
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

// A window procedure gets no context argument of its own, so the replaced procedure and the count
// are kept in globals.
WNDPROC g_previous = nullptr;
int g_subclassSaw = 0;
// Passes every message on to the previous procedure, and for WM_USER + 1 adds 7 to its result. The
// default procedure answers that message with 0, so a result of 7 shows that both procedures ran.
LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 1) {
    ++g_subclassSaw;
    return 7 + CallWindowProcA(g_previous, window, message, wParam, lParam);
  }
  return CallWindowProcA(g_previous, window, message, wParam, lParam);
}

TEST_F(WindowsTest, SubclassingReplacesTheProcedureAndKeepsThePreviousOneCallable) {
  HWND window = Make();
  g_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
  EXPECT_EQ(g_previous, &RecordingProc);
  EXPECT_EQ(GetWindowLongA(window, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(SubclassProc))
      << "the 32-bit-named slot functions carry the whole procedure address";
  Log().clear();
  EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 0), 7);
  EXPECT_EQ(g_subclassSaw, 1);
  EXPECT_EQ(Received(window, WM_USER + 1).size(), 1u) << "the previous procedure ran too";
  // With the recording procedure back in place the same message gives 0 again and the count stays
  // at 1.
  SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous));
  EXPECT_EQ(SendMessageA(window, WM_USER + 1, 0, 0), 0);
  EXPECT_EQ(g_subclassSaw, 1);
}

TEST_F(WindowsTest, ExtraBytesAndUserDataSlots) {
  HWND window = Make();
  // The class reserves 16 extra bytes, and a slot is 8 bytes wide here, so offset 8 is the last
  // one that fits and offset 16 lies wholly outside. Setting a slot returns its former value,
  // which is 0 for a new window.
  EXPECT_EQ(SetWindowLongPtrA(window, 8, 0x1234), 0);
  EXPECT_EQ(GetWindowLongPtrA(window, 8), 0x1234);
  EXPECT_EQ(GetWindowLongPtrA(window, 16), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << "past the class's extra bytes";
  // A negative value shows that the sign survives the round trip.
  SetWindowLongPtrA(window, GWLP_USERDATA, -5);
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), -5);
  EXPECT_TRUE(GetWindowLongPtrA(window, GWL_STYLE) & WS_CAPTION);
}

TEST_F(WindowsTest, PropertiesAreSetReadAndRemovedByName) {
  HWND window = Make();
  int value = 0;
  EXPECT_EQ(GetPropA(window, "vOrNsUbClAsSwNd"), nullptr);
  EXPECT_TRUE(SetPropA(window, "vOrNsUbClAsSwNd", &value));
  EXPECT_EQ(GetPropA(window, "vOrNsUbClAsSwNd"), &value);
  EXPECT_EQ(GetPropA(window, "VORNSUBCLASSWND"), &value) << "property names ignore letter case";
  EXPECT_EQ(RemovePropA(window, "vOrNsUbClAsSwNd"), &value);
  EXPECT_EQ(RemovePropA(window, "vOrNsUbClAsSwNd"), nullptr);
  EXPECT_FALSE(SetPropA(nullptr, "x", &value));
}

// A style combination and the outer rectangle expected around a client area of 640 by 480 at the
// origin.
struct FrameCase {
  DWORD style;
  DWORD exStyle;
  BOOL menu;
  RECT expected;
};

// The frame is 1 wide for a border, 3 for a caption and 4 for a sizing frame; a client edge adds 2
// on each side. A caption and a menu bar each add 19 at the top. With a sizing frame, caption and
// menu the top is therefore -(4 + 19 + 19) = -42.
TEST(AdjustWindowRectExTest, WidensTheClientRectangleByTheStyleFrame) {
  const FrameCase cases[] = {
      {WS_POPUP, 0, FALSE, {0, 0, 640, 480}},
      {WS_POPUP | WS_BORDER, 0, FALSE, {-1, -1, 641, 481}},
      {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, FALSE, {-3, -22, 643, 483}},
      {WS_OVERLAPPEDWINDOW, 0, FALSE, {-4, -23, 644, 484}},
      {WS_OVERLAPPEDWINDOW, 0, TRUE, {-4, -42, 644, 484}},
      {WS_OVERLAPPEDWINDOW, WS_EX_CLIENTEDGE, FALSE, {-6, -25, 646, 486}},
  };
  for (const auto& c : cases) {
    RECT rect{0, 0, 640, 480};
    ASSERT_TRUE(AdjustWindowRectEx(&rect, c.style, c.menu, c.exStyle));
    EXPECT_EQ(rect.left, c.expected.left) << std::hex << c.style;
    EXPECT_EQ(rect.top, c.expected.top) << std::hex << c.style;
    EXPECT_EQ(rect.right, c.expected.right) << std::hex << c.style;
    EXPECT_EQ(rect.bottom, c.expected.bottom) << std::hex << c.style;
  }
  EXPECT_FALSE(AdjustWindowRectEx(nullptr, 0, FALSE, 0));
}

TEST_F(WindowsTest, MoveWindowPlacesTheOuterRectangleAndReportsTheClientSize) {
  platform::testing::SetScreenSize(1280, 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
  HWND window = Make(WS_OVERLAPPEDWINDOW);
  Log().clear();
  // The outer size is the client size plus the sizing frame and caption: 640 + 4 + 4 = 648 and 480
  // + 23 + 4 = 507. Moving to (100, 50) puts the right edge at 748 and the bottom at 557.
  ASSERT_TRUE(MoveWindow(window, 100, 50, 648, 507, TRUE));
  RECT outer, client;
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  EXPECT_EQ(outer.left, 100);
  EXPECT_EQ(outer.top, 50);
  EXPECT_EQ(outer.right, 748);
  EXPECT_EQ(outer.bottom, 557);
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
  const auto size = Received(window, WM_SIZE);
  ASSERT_EQ(size.size(), 1u);
  EXPECT_EQ(size[0].lParam, MAKELPARAM(640, 480));
  // Later tests in the same process see this size, not the 1280 by 1024 set above.
  platform::testing::SetScreenSize(1024, 768);
}

TEST_F(WindowsTest, MinimiseDeactivatesAndRestoreActivatesAgain) {
  HWND window = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  Log().clear();
  platform::testing::SimulateMinimize(window);
  Drain();
  EXPECT_TRUE(IsIconic(window));
  ASSERT_EQ(Received(window, WM_SIZE).size(), 1u);
  EXPECT_EQ(Received(window, WM_SIZE)[0].wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
  ASSERT_EQ(Received(window, WM_ACTIVATE).size(), 1u);
  EXPECT_EQ(LOWORD(Received(window, WM_ACTIVATE)[0].wParam), WA_INACTIVE);
  EXPECT_EQ(GetForegroundWindow(), nullptr);

  // Cleared again so that the empty list below speaks for the second minimise alone.
  Log().clear();
  platform::testing::SimulateMinimize(window);  // already minimised: nothing
  Drain();
  EXPECT_TRUE(MessagesOf(window).empty());

  platform::testing::SimulateRestore(window);
  Drain();
  EXPECT_FALSE(IsIconic(window));
  ASSERT_EQ(Received(window, WM_SIZE).size(), 1u);
  EXPECT_EQ(Received(window, WM_SIZE)[0].wParam, static_cast<WPARAM>(SIZE_RESTORED));
  EXPECT_EQ(GetForegroundWindow(), window);
}

TEST_F(WindowsTest, FocusChangesBetweenTwoWindowsOfTheProgram) {
  HWND first = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND second = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // A window created visible takes the activation from the one before it, so the second starts out
  // in front.
  EXPECT_EQ(GetForegroundWindow(), second);
  Log().clear();
  platform::testing::SimulateActivate(first, true);
  Drain();
  EXPECT_EQ(GetForegroundWindow(), first);
  EXPECT_TRUE(Received(first, WM_ACTIVATEAPP).empty()) << "the program was active already";
  // at() throws when no such message was logged, which fails the test instead of reading past an
  // empty list.
  EXPECT_EQ(LOWORD(Received(second, WM_ACTIVATE).at(0).wParam), WA_INACTIVE);
  // No window of the program takes over this time, so the program itself goes inactive and
  // WM_ACTIVATEAPP arrives with FALSE.
  platform::testing::SimulateActivate(first, false);
  Drain();
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  EXPECT_EQ(Received(first, WM_ACTIVATEAPP).at(0).wParam, static_cast<WPARAM>(FALSE));
}

// The LPARAM carries the address of the caller's vector, and returning TRUE keeps the enumeration
// going.
BOOL CALLBACK CollectWindows(HWND window, LPARAM lParam) {
  reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
  return TRUE;
}

TEST_F(WindowsTest, EnumWindowsListsTopLevelWindowsWithTheirProcessAndThread) {
  HWND window = Make();
  // Made without the fixture's Make and so not in its list; it goes when its parent is destroyed.
  HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, window, nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  std::vector<HWND> found;
  EXPECT_TRUE(EnumWindows(CollectWindows, reinterpret_cast<LPARAM>(&found)));
  EXPECT_NE(std::find(found.begin(), found.end(), window), found.end());
  EXPECT_EQ(std::find(found.begin(), found.end(), child), found.end()) << "children are not top-level";
  DWORD process = 0;
  EXPECT_EQ(GetWindowThreadProcessId(window, &process), GetCurrentThreadId());
  EXPECT_EQ(process, static_cast<DWORD>(getpid()));
  EXPECT_EQ(GetParent(child), window);
  DestroyWindow(window);
  EXPECT_FALSE(IsWindow(child)) << "children end with their parent";
}

TEST_F(WindowsTest, TextsAreKeptAsCodePage932Bytes) {
  HWND window = Make();
  ASSERT_TRUE(SetWindowTextA(window, "Tolvek 修正パッチ"));
  char text[64];
  GetWindowTextA(window, text, sizeof text);
  EXPECT_STREQ(text, "Tolvek 修正パッチ");
  // The length counts bytes, not characters: in code page 932 seven single-byte and five
  // double-byte characters make 17.
  EXPECT_EQ(GetWindowTextLengthA(window), static_cast<int>(std::string("Tolvek 修正パッチ").size()));
}

}  // namespace
