// The timed extra dungeon: entering it, leaving the barn room, every change
// between its floors, and the two ways out.
#include "Event/niseScript/niseScript.h"
#include "Event/niseScript/niseScriptPartial.h"

namespace niseScript {

NISE_PARTIAL_SCRIPT(ExtraMapChange)
NISE_PARTIAL_SCRIPT(ExtraDungeon)
NISE_PARTIAL_SCRIPT(ExtraDropDungeon)
NISE_PARTIAL_SCRIPT(ExtraBarnOut)
NISE_PARTIAL_SCRIPT(ExtraTimeOver)

}  // namespace niseScript
