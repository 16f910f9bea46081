// Start-up of tk00 in a copy of the sample game: from the building of the
// application object to the first frame of its first screen, the road of the
// program's entry (the configuration check, the window, COM, DirectSound, the
// Direct3D device from setting.ini, the game's initialisation with the
// archive mounts, the settings and the first managers), headless, on the
// recording device and SDL's dummy sound. The counters split the time: the
// start steps before the game's own, the archive mounts, the settings load
// with the first managers, and the rest of the game step with the first frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <platform/d3d8_testing.h>
#include <platform/dsound_testing.h>
#include <platform/paths.h>
#include <platform/user_testing.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "Common/vornInitializer.h"
#include "Common/vornModule.h"
#include "ManagerRelease.h"
#include "ManagerSteps.h"
#include "TMainClass.h"
#include "Window/vornWndBase.h"
#include "support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
using vornSDK::Window::CWndBase;

// When the first manager step of the settings load ran, in this start.
Clock::time_point firstManagerStep;
void NoteStep(const char* name) {
  if (std::string(name) == "TScriptManager::RegisterScripts") firstManagerStep = Clock::now();
}

void BM_StartToFirstFrame(benchmark::State& state) {
  platform::testing::SelectWindowBackend("headless");
  platform::SetD3DBackend(platform::D3DBackend::Recording);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  vorn_test::TempDir folder;
  std::filesystem::copy(VORN_SAMPLE_GAME_DIR, folder.Path(), std::filesystem::copy_options::recursive);
  const std::string main = platform::WindowsPath((folder.Path() / "main").string());
  SetCurrentDirectoryA(main.c_str());
  // The program folder is the sample's through the development switch.
  static char commandLine[] = "VORN_GETMODULEDIRECTORY_DEVELOPMODE";
  vornSDK::Common::CInitializer initializer(nullptr, nullptr, commandLine, SW_SHOWDEFAULT);
  SetManagerStepObserver(&NoteStep);

  double total = 0, settings = 0;
  for (auto _ : state) {
    const Clock::time_point begin = Clock::now();
    auto game = std::make_unique<TMainClass>();
    if (!game->BeginRun(CWndBase::GamePump)) {
      state.SkipWithError("the game did not start");
      break;
    }
    while (game->PumpTurn(CWndBase::GamePump, false) != CWndBase::PumpTurnResult::Idled) {
    }
    const Clock::time_point end = Clock::now();
    total += std::chrono::duration<double>(end - begin).count();
    settings += std::chrono::duration<double>(end - firstManagerStep).count();

    state.PauseTiming();
    platform::testing::SimulateCloseButton(game->GetHandle());
    while (game->PumpTurn(CWndBase::GamePump, false) != CWndBase::PumpTurnResult::Ended) {
    }
    game->EndRun();
    game.reset();
    ReleaseProcessGameState();
    state.ResumeTiming();
  }
  SetManagerStepObserver(nullptr);
  const double runs = static_cast<double>(state.iterations());
  state.counters["start_ms"] = benchmark::Counter(1000 * total / runs);
  state.counters["from_first_manager_ms"] = benchmark::Counter(1000 * settings / runs);
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
