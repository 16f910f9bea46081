/*
 * Checks how objects take over a window's messages, how the generated procedures behave and how
 * the window helpers answer. Attaching puts an object's generated procedure into the window and
 * keeps the one it replaced, so a message runs from the newest object down to the first procedure.
 * Detaching closes the gap in that chain. Named objects and the original procedure write to a
 * shared trail, which Deliver clears before it sends a message, so the trail shows the path of
 * that one message.
 */
#include "Window/vornSubClassWnd.h"
#include "Window/vornWindowThunk.h"
#include "Window/vornWindowUtility.h"

#include <gtest/gtest.h>
#include <platform/user_testing.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

using namespace vornSDK::Window;

std::vector<std::string> g_trail;

LRESULT CALLBACK OriginalProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) g_trail.push_back("original");
  return DefWindowProcA(window, message, wParam, lParam);
}

// Registering a name again fails and the result is ignored, because the class from the earlier
// call is still there for CreateWindowExA.
HWND MakePlainWindow(const char* className = "SubclassTestPlain") {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = OriginalProc;
  wc.lpszClassName = className;
  RegisterClassExA(&wc);
  return CreateWindowExA(0, className, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
}

class Named : public CSubClassWnd {
 public:
  explicit Named(std::string name) : name(std::move(name)) {}
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_USER) g_trail.push_back(name);
    // Passes the message on to the replaced procedure; without this call the chain would end at
    // this object.
    return CSubClassWnd::WindowProc(window, message, wParam, lParam);
  }
  std::string name;
};

std::vector<std::string> Deliver(HWND window) {
  g_trail.clear();
  // SendMessageA returns only after the window has handled the message, so the trail is complete
  // here.
  SendMessageA(window, WM_USER, 0, 0);
  return g_trail;
}

using Trail = std::vector<std::string>;

TEST(SubclassTest, ObjectsChainNewestFirstAndUnbindingClosesTheChain) {
  HWND window = MakePlainWindow();
  Named older("older"), newer("newer");
  ASSERT_TRUE(older.Attach(window));
  ASSERT_TRUE(newer.Attach(window));
  EXPECT_FALSE(newer.Attach(window)) << "already bound";
  EXPECT_EQ(older.GetId(), 0);
  EXPECT_EQ(newer.GetId(), 1);
  EXPECT_EQ(older.GetReplacedProcedure(), &OriginalProc);
  // newer was attached over older, so what it replaced is older's generated procedure for id 0,
  // not OriginalProc.
  EXPECT_EQ(newer.GetReplacedProcedure(), older.GetWindowProcedure(0));
  EXPECT_EQ(Deliver(window), (Trail{"newer", "older", "original"}));
  EXPECT_EQ(GetWindowEntry(window)->GetCount(), 2u);

  ASSERT_TRUE(newer.Detach());
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)), older.GetWindowProcedure(0))
      << "the older object's procedure is back in the window";
  EXPECT_EQ(Deliver(window), (Trail{"older", "original"}));

  ASSERT_TRUE(newer.Attach(window));
  EXPECT_EQ(newer.GetId(), 1);
  // older leaves from the middle: the window keeps newer's procedure, and the link that newer
  // holds has to move from older to OriginalProc.
  ASSERT_TRUE(older.Detach());
  EXPECT_EQ(newer.GetReplacedProcedure(), &OriginalProc) << "the newer object now calls the first procedure";
  EXPECT_EQ(Deliver(window), (Trail{"newer", "original"}));
  ASSERT_TRUE(newer.Detach());
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)), &OriginalProc);
  EXPECT_EQ(GetWindowEntry(window), nullptr) << "the record goes with the last object";
  EXPECT_EQ(GetPropA(window, WindowEntryPropertyName), nullptr);
  EXPECT_TRUE(IsWindow(window)) << "Detach leaves the window";
  DestroyWindow(window);
}

TEST(SubclassTest, IdsAreReusedAndTheLastObjectClosesTheWindowWhenDestroyed) {
  HWND window = MakePlainWindow();
  auto* first = new Named("first");
  Named second("second");
  first->Attach(window);
  second.Attach(window);
  // Frees id 0 while second keeps id 1, so the next object gets 0.
  first->Detach();
  Named third("third");
  third.Attach(window);
  EXPECT_EQ(third.GetId(), 0) << "the smallest free id";
  third.Detach();
  delete first;  // unbound: nothing to close
  EXPECT_TRUE(IsWindow(window));
  // first and third are unbound by now, so second is the last object on the window.
  second.DetachWindow(true);
  EXPECT_FALSE(IsWindow(window)) << "the last object closes the window";
  EXPECT_FALSE(second.Detach());
  EXPECT_FALSE(second.Attach(nullptr));
}

TEST(SubclassTest, AWindowOfTheGeneratedClassProcedureBindsOnCreation) {
  Named object("object");
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = object.GetWindowProcedure(0);
  wc.lpszClassName = "SubclassTestGenerated";
  ASSERT_NE(RegisterClassExA(&wc), 0);
  // The last argument reaches the procedure with the creation messages, which is how a window not
  // yet bound can find its object.
  HWND window = CreateWindowExA(0, "SubclassTestGenerated", "", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr,
                                nullptr, &object);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(object.GetHandle(), window);
  EXPECT_EQ(object.GetId(), 0);
  EXPECT_EQ(object.GetReplacedProcedure(), nullptr) << "the class procedure is already the object's";
  EXPECT_EQ(Deliver(window), (Trail{"object"}));
  DestroyWindow(window);
  EXPECT_EQ(object.GetHandle(), nullptr) << "unbound on destruction";
  HWND plain = CreateWindowExA(0, "SubclassTestGenerated", "", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr,
                               nullptr, nullptr);
  EXPECT_NE(plain, nullptr) << "no object: the default procedure creates it";
  // Nothing is bound to this window, so no object writes to the trail.
  EXPECT_EQ(Deliver(plain), Trail{});
  DestroyWindow(plain);
}

LRESULT CALLBACK TargetA(int32_t, HWND, UINT, WPARAM, LPARAM) { return 0; }
LRESULT CALLBACK TargetB(int32_t id, HWND, UINT, WPARAM, LPARAM) { return id + 100; }

TEST(SubclassTest, GeneratedProceduresAreStablePerTargetAndId) {
  EXPECT_EQ(GetWindowProcedureThunk(3, TargetA), GetWindowProcedureThunk(3, TargetA));
  EXPECT_NE(GetWindowProcedureThunk(3, TargetA), GetWindowProcedureThunk(4, TargetA));
  EXPECT_NE(GetWindowProcedureThunk(3, TargetA), GetWindowProcedureThunk(3, TargetB));
  // TargetB adds 100 to the id that belongs to the procedure: 7 + 100 = 107.
  EXPECT_EQ(GetWindowProcedureThunk(7, TargetB)(nullptr, 0, 0, 0), 107) << "the id goes first to the target";
}

TEST(WindowUtilityTest, ProcedureSlotsAndControlClassNames) {
  HWND plain = MakePlainWindow();
  HWND button = CreateWindowExA(0, "button", "", WS_CHILD, 0, 0, 5, 5, plain, nullptr, nullptr, nullptr);
  HWND almost = MakePlainWindow("#3277");
  EXPECT_EQ(GetWindowProcIndex(nullptr), 0);
  EXPECT_EQ(GetWindowProcIndex(reinterpret_cast<HWND>(0x42)), 0) << "no class name";
  EXPECT_EQ(GetWindowProcIndex(plain), GWLP_WNDPROC);
  EXPECT_EQ(GetWindowProcIndex(button), GWLP_WNDPROC);
  EXPECT_EQ(GetWindowProcIndex(almost), GWLP_WNDPROC);
  for (const char* name : {"BUTTON", "combobox", "Edit", "LISTBOX", "MDICLIENT", "scrollbar", "Static"})
    EXPECT_TRUE(IsControlClassName(name)) << name;
  // Only whole names count: BUTTONS begins with a control's name and is still refused.
  for (const char* name : {"BUTTONS", "", "#32770", "tolvek"}) EXPECT_FALSE(IsControlClassName(name)) << name;
  EXPECT_FALSE(IsControlClassName(nullptr));
  // button is a child of plain and is destroyed with it.
  DestroyWindow(plain);
  DestroyWindow(almost);
}

TEST(WindowUtilityTest, ClientSizeCentresTheWindowOrPutsItAtTheCorner) {
  HWND window = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0, 10, 10, nullptr,
                                nullptr, nullptr, nullptr);
  platform::testing::SetScreenSize(1024, 768);
  ASSERT_TRUE(SetWindowClientSize(window, 640, 480, false, true));
  RECT outer, client;
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
  // The frame adds 6 to the width and 25 to the height: (1024 - 646) / 2 = 189 and, rounded down,
  // (768 - 505) / 2 = 131.
  EXPECT_EQ(outer.left, (1024 - 646) / 2);
  EXPECT_EQ(outer.top, (768 - 505) / 2);
  platform::testing::SetScreenSize(640, 480);
  ASSERT_TRUE(SetWindowClientSize(window, 640, 480, false, true));
  GetWindowRect(window, &outer);
  // The outer size of 646 by 505 exceeds the screen; centring would give -3 and -12, so the corner
  // is used instead.
  EXPECT_EQ(outer.left, 0);
  EXPECT_EQ(outer.top, 0);
  platform::testing::SetScreenSize(1024, 768);
  DestroyWindow(window);
}

}  // namespace
