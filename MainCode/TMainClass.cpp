/*
 * Brings the game up and down around its main window. PreCreate checks for the setting files,
 * SetupComponents lines up the start-up steps, and the last of these calls Initialize, which
 * mounts the resources, passes them to the graphics and sound devices and pushes the first loop.
 * From then on the loop stack carries the game, and the window procedure adds the quit loop to it
 * on Escape. Terminate empties the stack and then releases the managers.
 */
#include "TMainClass.h"

#include "AppFrame/vornLoopHolder.h"
#include "AppFrame/vornTickTimer.h"
#include "Common/vornCurrentDirectoryGuard.h"
#include "Common/vornLog.h"
#include "Common/vornModule.h"
#include "Common/vornRandom.h"
#include "Common/vornString.h"
#include "GameResources.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "ManagerRelease.h"
#include "ResourceMounts.h"
#include "Screen/TLogoLoop.h"
#include "Screen/TQuitLoop.h"
#include "StartupSettings.h"
#include "TForegroundRenderMode.h"
#include "Thread/vornMessageBox.h"
#include "Thread/vornThreadObserver.h"
#include "Window/vornWindowUtility.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornD3D8Setting.h"
#include "dx/dx8_3d/vornD3D8Step.h"
#include "dx/dx8_3d/vornGeometryTolerance.h"
#include "dx/dx8_3d/vornSprite8.h"
#include "dx/dx8_sound/vornDSound8.h"

using namespace vornSDK;

namespace {

constexpr const char* NoticeCaption = "Tolvek 起動時のお知らせ";
constexpr uint32_t ThreadObserverPeriod = 15000;

std::string WindowTitle() { return Common::MakeString("Tolvek %s", "～ 砂塵に眠る剣 ～"); }

}  // namespace

// The two globals point at this object from here until the destructor clears them, so there should
// be just one instance at a time.
TMainClass::TMainClass()
    : CGameWnd(WindowTitle(), "Tolvek", 0x86CA0000, 0, static_cast<int>(CW_USEDEFAULT),
               static_cast<int>(CW_USEDEFAULT), 640, 480, 101, 0, nullptr, nullptr, nullptr) {
  MainObject = this;
  MainWindow = this;
  RegisterGameResources();
}

TMainClass::~TMainClass() {
  MainObject = nullptr;
  MainWindow = nullptr;
}

LRESULT TMainClass::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A held key sends WM_KEYDOWN again and again, so the check for an open quit loop keeps a second
  // one from being pushed. The message goes on to DefaultProc in either case.
  if (message == WM_KEYDOWN && wParam == VK_ESCAPE && !IsQuitLoopOpen()) {
    GetLoopStack().PushLoop(AppFrame::make_smart_ptr(new TQuitLoop(this)));
  }
  return DefaultProc(window, message, wParam, lParam);
}

// Both files must be there for the start to go on. If one is missing the settings program is
// launched, and the result is false whether or not that worked, so the player starts the game
// again afterwards.
bool TMainClass::PreCreate() {
  if (Common::FileExists("input.ini") && Common::FileExists("setting.ini")) return true;
  Thread::ShowMessageBox(GetHandle(),
                         "起動設定ファイルが見つかりませんでした。\r\n環境設定アプリケーションを起動します。",
                         NoticeCaption, MB_ICONINFORMATION);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  bool started;
  {
    // The path below is relative and is meant from the program's folder, not from wherever the
    // game was started. The braces limit the guard to the launch.
    Common::CCurrentDirectoryGuard programFolder(Common::GetModuleDirectory());
    started = Common::StartProcess("..\\setting.exe", "", &startup, &process);
  }
  if (started) {
    // The game does not wait for it.
    CloseHandle(process.hThread);
    // Closing the two handles does not end the settings program; it only gives up this process's
    // hold on it.
    CloseHandle(process.hProcess);
  } else {
    Thread::ShowMessageBox(GetHandle(), "環境設定アプリケーションの実行に失敗しました。", NoticeCaption,
                           MB_ICONERROR);
  }
  return false;
}

bool TMainClass::SetupComponents() {
  // The frame clock, which is the wall clock unless a test drives the frames.
  Common::GetRandom().Seed(AppFrame::ClockNow());
  // The order matters: COM comes before the devices, and the game's own step comes last because
  // Initialize uses both the sound and the graphics device.
  AppendStep(Common::MakeComInitializeStep());
  AppendStep(Sound::MakeDSound8InitializeStep(GetHandle(), 0x8000));
  AppendStep(DX8::CreateD3D8InitializerStep(
      VTL::smart_ptr<DX8::ID3DDeviceBuilder>(new DX8::CD3D8Setting(GetHandle(), "setting.ini")), "", 220));
  AppendStep(VTL::smart_ptr<Common::CInitializeStep>(
      new Common::CInitializeStep(false, VTL::make_member_result_callback(this, &TMainClass::Initialize),
                                  VTL::make_member_callback(this, &TMainClass::Terminate))));
  return CGameWnd::SetupComponents();
}

// Runs once the devices exist. A failure of the resources stops it before anything is registered
// or shown, and the window is made visible only near the end, when the first loop is already in
// place.
bool TMainClass::Initialize() {
  Common::CreateDirectoryTree(Common::GetModuleDirectory() + "save\\", FILE_ATTRIBUTE_NORMAL);
  if (!InitResources()) {
    Common::WriteLogLine("ﾘｿｰｽの初期化に失敗しました");
    return false;
  }
  DX8::GeometryTolerance = 0.0005f;
  DX8::CD3D8& d3d = DX8::CD3D8::GetInstance();
  // Sprites are placed on a 640 by 480 screen whatever the size of the back buffer, which is why
  // the menus can use fixed coordinates.
  DX8::SetSpriteScreenSize(640, 480, d3d.GetBackBufferWidth(), d3d.GetBackBufferHeight());
  // Needs InitResources to have run, as the file systems it sets up are shared by graphics and
  // sound.
  d3d.SetFileSystem(ResourceFileSystems);
  DX8::RegisterRenderMode(ForegroundRenderModeId, new TForegroundRenderMode);
  Sound::CDSound8& sound = Sound::CDSound8::GetInstance();
  sound.SetFileSystem(ResourceFileSystems);
  {
    // The music streams are serviced by it; the sound device keeps it alive.
    VTL::synchronized_ptr<Thread::CThread> observer(new Thread::CThreadObserver(ThreadObserverPeriod));
    observer.get_smart_ptr()->Start();
    ThreadObserverId = observer.get_smart_ptr()->GetThreadId();
    sound.AddThread(observer);
  }
  LoadSettings();
  GetLoopStack().PushLoop(AppFrame::make_smart_ptr(new TLogoLoop(this)));
  Window::SetWindowClientSize(GetHandle(), static_cast<int>(d3d.GetBackBufferWidth()),
                              static_cast<int>(d3d.GetBackBufferHeight()), false, false);
  ShowWindow(GetHandle(), SW_SHOWDEFAULT);
  // In full screen the system's mouse pointer is hidden; in a window it stays.
  if (!d3d.IsWindowed()) ShowCursor(FALSE);
  UpdateWindow(GetHandle());
  SetFocus(GetHandle());
  SetComponentsReady(true);
  return true;
}

void TMainClass::Terminate() {
  // The loops go first, so that none of them is left holding on to a manager that is released in
  // the next line.
  GetLoopStack().Clear();
  ReleaseGameManagers();
  // The log's last word on a clean end.
  Common::WriteLogLine("every manager released", "TMainClass::Terminate");
}
