// The stand-in of the report of a carried-over save, until its script is
// written.
#include "Event/niseScript/niseScript.h"
#include "Event/niseScript/niseScriptPartial.h"

namespace niseScript {

NISE_PARTIAL_SCRIPT(LoadMsg)

}  // namespace niseScript
