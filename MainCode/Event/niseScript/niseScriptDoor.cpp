// Doors that rise, lower, open and close, also automatically and by id.
#include "Event/niseScript/niseScript.h"
#include "Event/niseScript/niseScriptPartial.h"

namespace niseScript {

NISE_PARTIAL_SCRIPT(DoorUp)
NISE_PARTIAL_SCRIPT(DoorDown)
NISE_PARTIAL_SCRIPT(DoorUpDown)
NISE_PARTIAL_SCRIPT(DoorUpDownAuto)
NISE_PARTIAL_SCRIPT(BeforeDoorUp)
NISE_PARTIAL_SCRIPT(DoorOpen)
NISE_PARTIAL_SCRIPT(DoorClose)
NISE_PARTIAL_SCRIPT(DoorOpenClose)
NISE_PARTIAL_SCRIPT(DoorOpenCloseAuto)
NISE_PARTIAL_SCRIPT(BeforeDoorOpen)
NISE_PARTIAL_SCRIPT(IdDoorUp)
NISE_PARTIAL_SCRIPT(IdDoorDown)
NISE_PARTIAL_SCRIPT(IdDoorUpDown)
NISE_PARTIAL_SCRIPT(IdDoorUpDownAuto)
NISE_PARTIAL_SCRIPT(IdDoorOpen)
NISE_PARTIAL_SCRIPT(IdDoorClose)
NISE_PARTIAL_SCRIPT(IdDoorOpenClose)
NISE_PARTIAL_SCRIPT(IdDoorOpenCloseAuto)

}  // namespace niseScript
