// A real window on the display: created, pumped and closed through SDL.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <platform/sdl_window.h>
#include <platform/user_testing.h>
#include <windows.h>

#include <string>

namespace {

// Counts WM_DESTROY, so the test can show that the window was torn down exactly once.
int g_destroyed = 0;
LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    ++g_destroyed;
    PostQuitMessage(4);
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(SdlWindowTest, CreatesPumpsAndClosesARealWindow) {
  if (!platform::testing::SelectWindowBackend("sdl")) GTEST_SKIP() << "no display";
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = "UserTestSdl";
  ASSERT_NE(RegisterClassExA(&wc), 0);
  RECT rect{0, 0, 640, 480};
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  // Grows the 640 by 480 client area by the frame and caption. CreateWindowExA gets that outer
  // size, yet the SDL window must come out at 640 by 480 again, because SDL sizes exclude the
  // decorations.
  AdjustWindowRectEx(&rect, style, FALSE, 0);
  HWND window = CreateWindowExA(0, "UserTestSdl", "窓", style, 0, 0, rect.right - rect.left,
                                rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  SDL_Window* native = platform::SdlWindowOf(window);
  ASSERT_NE(native, nullptr);
  EXPECT_TRUE(SDL_GetWindowFlags(native) & SDL_WINDOW_OPENGL);
  int width = 0, height = 0;
  SDL_GetWindowSize(native, &width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_STREQ(SDL_GetWindowTitle(native), reinterpret_cast<const char*>(u8"窓"));

  ShowWindow(window, SW_SHOW);
  EXPECT_TRUE(SDL_GetWindowFlags(native) & SDL_WINDOW_SHOWN);
  MSG msg;
  // Pumps for about 100 ms to show that the window survives the display's own events and is not
  // closed by them.
  for (int turn = 0; turn < 20; ++turn) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(5);
  }
  EXPECT_TRUE(IsWindow(window));
  // DefWindowProcA answers WM_CLOSE by destroying the window, Proc then sees WM_DESTROY and posts
  // quit code 4, and the loop below ends with that code in wParam.
  PostMessageA(window, WM_CLOSE, 0, 0);
  int code = -1;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  code = static_cast<int>(msg.wParam);
  EXPECT_EQ(code, 4);
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(platform::SdlWindowOf(window), nullptr);
}

// Ends the process with its own code if the exit-time destructors run.
struct ExitWitness {
  // _Exit stops at once without running further destructors, so code 4 cannot be replaced by a
  // later one.
  ~ExitWitness() { std::_Exit(4); }
};

TEST(SdlWindowTest, ALostDisplayEndsTheProgramAtOnceSayingSo) {
  if (!platform::testing::SelectWindowBackend("sdl")) GTEST_SKIP() << "no display";
  // The connection cut below is an X11 one.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::string(driver) != "x11") {
    GTEST_SKIP() << "no X11 display (SDL's video driver: " << (driver ? driver : "none") << ")";
  }
  // This style runs the binary afresh for the death test instead of continuing in a bare fork,
  // which matters when SDL or its drivers have started threads. The block therefore makes its own
  // class and window.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "UserTestLostDisplay";
        RegisterClassExA(&wc);
        HWND window = CreateWindowExA(0, "UserTestLostDisplay", "", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64, nullptr,
                                      nullptr, nullptr, nullptr);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (window == nullptr || !SDL_GetWindowWMInfo(platform::SdlWindowOf(window), &info) ||
            info.subsystem != SDL_SYSWM_X11) {
          // Setup failure has its own code. The witness does not exist yet, so its destructor
          // cannot turn the 2 into a 4.
          std::exit(2);
        }
        static ExitWitness witness;
        // The server's end of the connection goes away, as when it dies.
        shutdown(ConnectionNumber(info.info.x11.display), SHUT_RDWR);
        MSG msg;
        for (int turn = 0; turn < 100; ++turn) {
          while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
          // Gives the loss up to half a second to be noticed while messages are pumped. The
          // expected end is code 1 from inside this loop, with the message on stderr.
          Sleep(5);
        }
        std::exit(3);
      },
      testing::ExitedWithCode(1), "display connection was lost(.|\n)*$");
}

}  // namespace
