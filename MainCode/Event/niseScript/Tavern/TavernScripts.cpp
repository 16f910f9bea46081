#include "Event/niseScript/Tavern/TavernScripts.h"

#include <utility>
#include <vector>

#include "Event/TEventObject.h"
#include "Event/niseScript/Talk/GatedScript.h"
#include "Event/niseScript/Talk/ScriptRun.h"
#include "Event/niseScript/Talk/TalkSteps.h"
#include "EventCommand/TCharacterCommands.h"

namespace niseScript {

namespace {

using vornSDK::VTL::smart_ptr;

constexpr uint32_t Wanderer = 50016;
constexpr uint32_t Pacer = 50017;

// A circuit's stop: walk to the point, then (frames > 0) stand turned to
// its facing for the frames.
struct Stop {
  uint32_t point;
  uint16_t frames;
};

void Background(TEventObject& object, TEventCommand* command) {
  object.AddCommand(smart_ptr<TEventCommand>(command), true);
}

// Each walk and stand puts a fresh copy of itself at the back when it ends,
// so the circuit repeats while the map is loaded.
void WalkCircuit(uint32_t number, const std::vector<Stop>& stops, bool returnToStart) {
  TEventObject* object = FindObject(number);
  if (object == nullptr) return;
  const D3DXVECTOR3 start = PositionOf(object);
  for (const Stop& stop : stops) {
    if (!HasPoint(stop.point)) continue;
    Background(*object, new TWalkToPointCommand(object, stop.point, 1));
    if (stop.frames > 0) Background(*object, new TTurnToDirectionCommand(object, stop.point, stop.frames));
  }
  if (returnToStart) Background(*object, new TWalkToPointCommand(object, start, 1));
}

}  // namespace

void Befor_Bar(uint32_t eventNumber, std::string argument) {
  ScriptRun run("Befor_Bar");
  if (eventNumber == Wanderer) {
    WalkCircuit(Wanderer, {{1, 0}, {2, 0}, {3, 120}, {4, 120}, {3, 0}, {2, 0}, {1, 0}}, true);
  } else if (eventNumber == Pacer) {
    WalkCircuit(Pacer, {{5, 60}, {6, 60}, {7, 60}, {8, 60}}, false);
  } else {
    RunGated("Befor_Bar", eventNumber, argument, BeforBarBody);
  }
}

void Bar(uint32_t eventNumber, std::string argument) { RunGated("Bar", eventNumber, argument, BarBody); }

}  // namespace niseScript
