// The story scenes and the prologue dreams.
#include "Event/niseScript/niseScript.h"
#include "Event/niseScript/niseScriptPartial.h"

namespace niseScript {

NISE_PARTIAL_SCRIPT(Event_60)
NISE_PARTIAL_SCRIPT(Event_61)
NISE_PARTIAL_SCRIPT(Event_62)

}  // namespace niseScript
