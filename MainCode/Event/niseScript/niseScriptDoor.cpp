// Doors that rise, lower, open and close, also automatically and by id. The
// scripts queue door commands on the door's background queue, where they run
// one after another; a busy door (one with commands queued) and a door in the
// wrong state are left alone. The Before scripts move the door at once.
#include <string>

#include "Event/ScriptArguments.h"
#include "Event/TEventObject.h"
#include "Event/TWaitCommands.h"
#include "Event/niseScript/niseScript.h"
#include "Event/niseScript/niseScriptTargets.h"
#include "EventCommand/TDoorCommand.h"

namespace niseScript {

namespace {

using vornSDK::VTL::smart_ptr;

// Which door a script moves.
enum class DoorTarget { Linked, Own, ById };
// The states it acts in.
enum class DoorGuard { Closed, Open, Either };

// One row of the table at the end: it fixes all that sets one door script apart from the others,
// and MoveDoor does the rest. The fields are filled by position from the macro's arguments, so
// their order here is part of the table.
struct DoorScript {
  const char* name;
  uint8_t turn;
  DoorTarget target;
  DoorGuard guard;
  // Move, wait, then move back; this also makes the argument carry one more field, the wait.
  bool automatic = false;
  bool atOnce = false;
  // False lets a script act on a door that still has commands queued.
  bool busyMatters = true;
};

constexpr uint16_t DefaultDoorFrames = 30;

// Takes the fields off the argument in a fixed order: door number (by id only), amount, wait
// (automatic only), and what is left is the frame count. Reading them in another order would shift
// each later value into the wrong place.
void MoveDoor(const DoorScript& script, uint32_t eventNumber, std::string argument) {
  std::string field;
  TEventObject* door = nullptr;
  if (script.target == DoorTarget::ById) {
    NextScriptField(field, argument);
    door = FindScriptDoor(ScriptNumber(field), script.name);
  } else if (script.target == DoorTarget::Own) {
    door = FindScriptDoor(eventNumber, script.name);
  } else if (TEventObject* object = FindScriptObject(eventNumber, script.name)) {
    // The event number names the object that carries the link, and the link names the door, so two
    // lookups are needed and either may end with no door.
    door = FindScriptDoor(object->GetDoorLink(), script.name);
  }
  if (door == nullptr) return;
  NextScriptField(field, argument);
  const float amount = ScriptFloat(field);
  std::string wait;
  if (script.automatic) {
    NextScriptField(field, argument);
    wait = field;
  }
  const uint16_t frames = argument.empty() ? DefaultDoorFrames : static_cast<uint16_t>(ScriptFloat(argument));

  if (script.busyMatters && door->HasBackgroundCommands()) return;
  // Either passes both tests. With Closed, a door that is already open is left alone, so repeating
  // DoorOpen does not queue a second move.
  if ((script.guard == DoorGuard::Closed && door->IsDoorOpen()) ||
      (script.guard == DoorGuard::Open && !door->IsDoorOpen())) {
    return;
  }
  if (script.atOnce) {
    // Runs on the spot with a length of 1; the frame count read above plays no part here.
    TDoorCommand(door, script.turn, amount, 1, 0).Execute();
    return;
  }
  door->AddCommand(smart_ptr<TEventCommand>(new TDoorCommand(door, script.turn, amount, frames, 1)), true);
  if (!script.automatic) return;
  door->AddCommand(smart_ptr<TEventCommand>(new TWaitCommand(door, static_cast<uint16_t>(ScriptNumber(wait)))), true);
  // Open from now on, so that the command built next closes it.
  door->SetDoorOpen(true);
  // Turn, amount and frames equal those of the first move; only the open state at construction
  // differs, so this line must stay below SetDoorOpen.
  door->AddCommand(smart_ptr<TEventCommand>(new TDoorCommand(door, script.turn, amount, frames, 1)), true);
}

constexpr uint8_t Hinged = 1;
constexpr uint8_t Vertical = 0;

// The script's own name becomes the text handed to the lookups. Values left out at the end keep
// the defaults: BeforeDoorUp's "false, true, false" means not automatic, at once, busy ignored,
// while BeforeDoorOpen stops after "true" and so still respects a busy door.
#define NISE_DOOR_SCRIPT(scriptName, ...)                                   \
  void scriptName(uint32_t eventNumber, std::string argument) {             \
    static constexpr DoorScript script{#scriptName, __VA_ARGS__};           \
    MoveDoor(script, eventNumber, std::move(argument));                     \
  }

}  // namespace

// The automatic rows all use Closed, since their second command is built on the assumption that
// the first one opens the door.
NISE_DOOR_SCRIPT(DoorOpen, Hinged, DoorTarget::Linked, DoorGuard::Closed)
NISE_DOOR_SCRIPT(DoorClose, Hinged, DoorTarget::Linked, DoorGuard::Open)
NISE_DOOR_SCRIPT(DoorOpenClose, Hinged, DoorTarget::Linked, DoorGuard::Either)
NISE_DOOR_SCRIPT(DoorOpenCloseAuto, Hinged, DoorTarget::Linked, DoorGuard::Closed, true)
NISE_DOOR_SCRIPT(BeforeDoorOpen, Hinged, DoorTarget::Own, DoorGuard::Closed, false, true)
NISE_DOOR_SCRIPT(DoorUp, Vertical, DoorTarget::Linked, DoorGuard::Closed)
NISE_DOOR_SCRIPT(DoorDown, Vertical, DoorTarget::Linked, DoorGuard::Open)
NISE_DOOR_SCRIPT(DoorUpDown, Vertical, DoorTarget::Linked, DoorGuard::Either)
NISE_DOOR_SCRIPT(DoorUpDownAuto, Vertical, DoorTarget::Linked, DoorGuard::Closed, true)
NISE_DOOR_SCRIPT(BeforeDoorUp, Vertical, DoorTarget::Own, DoorGuard::Closed, false, true, false)
NISE_DOOR_SCRIPT(IdDoorOpen, Hinged, DoorTarget::ById, DoorGuard::Closed)
NISE_DOOR_SCRIPT(IdDoorClose, Hinged, DoorTarget::ById, DoorGuard::Open)
NISE_DOOR_SCRIPT(IdDoorOpenClose, Hinged, DoorTarget::ById, DoorGuard::Either)
NISE_DOOR_SCRIPT(IdDoorOpenCloseAuto, Hinged, DoorTarget::ById, DoorGuard::Closed, true)
NISE_DOOR_SCRIPT(IdDoorUp, Vertical, DoorTarget::ById, DoorGuard::Closed)
NISE_DOOR_SCRIPT(IdDoorDown, Vertical, DoorTarget::ById, DoorGuard::Open)
NISE_DOOR_SCRIPT(IdDoorUpDown, Vertical, DoorTarget::ById, DoorGuard::Either)
NISE_DOOR_SCRIPT(IdDoorUpDownAuto, Vertical, DoorTarget::ById, DoorGuard::Closed, true)

}  // namespace niseScript
