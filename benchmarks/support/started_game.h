// A game started on a temporary copy of the sample game, in the headless
// window backend, on the recording device (or the OpenGL one, offscreen) and
// SDL's dummy sound, as the screen and field benchmarks run it; closed
// through its close button.
#pragma once

#include <stdlib.h>

#include <platform/d3d8_testing.h>
#include <platform/paths.h>
#include <platform/user_testing.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Common/vornInitializer.h"
#include "ManagerRelease.h"
#include "TMainClass.h"
#include "Window/vornWndBase.h"
#include "support/temp_dir.h"

namespace vorn_bench {

class StartedGame {
 public:
  explicit StartedGame(platform::D3DBackend backend = platform::D3DBackend::Recording) {
    platform::testing::SelectWindowBackend("headless");
    platform::SetD3DBackend(backend);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::copy(VORN_SAMPLE_GAME_DIR, folder.Path(), std::filesystem::copy_options::recursive);
    const std::string main = platform::WindowsPath((folder.Path() / "main").string());
    SetCurrentDirectoryA(main.c_str());
    static char commandLine[] = "VORN_GETMODULEDIRECTORY_DEVELOPMODE";
    initializer = std::make_unique<vornSDK::Common::CInitializer>(nullptr, nullptr, commandLine, SW_SHOWDEFAULT);
    game = std::make_unique<TMainClass>();
    started = game->BeginRun(vornSDK::Window::CWndBase::GamePump);
  }
  ~StartedGame() {
    using vornSDK::Window::CWndBase;
    if (started) {
      platform::testing::SimulateCloseButton(game->GetHandle());
      while (game->PumpTurn(CWndBase::GamePump, false) != CWndBase::PumpTurnResult::Ended) {
      }
      game->EndRun();
    }
    game.reset();
    ReleaseProcessGameState();
  }
  vorn_test::TempDir folder;
  std::unique_ptr<vornSDK::Common::CInitializer> initializer;
  std::unique_ptr<TMainClass> game;
  bool started = false;
};

}  // namespace vorn_bench
