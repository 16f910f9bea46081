// One build of the tavern's last scene (563 commands, five figures, six idle
// commands) on the tavern's map with its two people and four points, in the
// headless game. The figure is the CPU time of one build; between builds the
// map is entered again, which drops the filed event and the manager's record
// of its commands.
#include <benchmark/benchmark.h>

#include <platform/d3d8_testing.h>

#include <string>

#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "Event/niseScript/niseScript.h"
#include "support/script/script_kit.h"

namespace {

script_kit::ScriptWorld TavernWorld() {
  script_kit::ScriptWorld world;
  world.map = "id_07.bmap";
  world.figures = {script_kit::Figure(50001, {5.0f, 0, -7.3f}), script_kit::Figure(50002, {7.0f, 0, -7.5f})};
  world.points = {{1, {6, 0, -6}, {-1, 0, 0}}, {2, {8.3f, 0, -7.4f}, {-0.7f, 0, 0.7f}}, {3, {5, 0, -7.3f}, {0.64f, 0, 0.77f}}};
  world.start = {0, {9.5f, 0, -2.5f}, {-0.6f, 0, -0.8f}};
  return world;
}

void FinaleBuilt(benchmark::State& state) {
  const script_kit::ScriptWorld world = TavernWorld();
  vorn_test::HeadlessGame game(world.GameOptions());
  if (!script_kit::EnterWorld(game, world)) {
    state.SkipWithError("the tavern's map was not entered");
    return;
  }
  platform::SetD3DCallLogging(false);
  TEventManager& events = *GetEventManager();
  size_t filed = 0;
  for (auto _ : state) {
    niseScript::Event_07(0, std::string());
    state.PauseTiming();
    filed = events.GetPendingCount();
    // Dropped unplayed, and the map entered afresh.
    events.HoldEvent();
    GetMessageWindow()->ClearCommands();
    events.RequestScene({SceneLeaveField, "", 0});
    game.Step(1);
    events.RequestScene({SceneTown, world.map, 0});
    game.Step(3);
    if (!events.HasEventObject(50002)) state.SkipWithError("the tavern's map was not entered again");
    state.ResumeTiming();
  }
  platform::SetD3DCallLogging(true);
  state.counters["commands"] = static_cast<double>(filed);
  game.Close();
}
BENCHMARK(FinaleBuilt)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
