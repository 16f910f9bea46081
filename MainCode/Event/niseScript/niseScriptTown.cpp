// What the towns' people say.
#include "Event/niseScript/niseScript.h"
#include "Event/niseScript/niseScriptPartial.h"

namespace niseScript {

// Each line defines a complete script function that ignores its number and argument, so starting
// it is harmless but for the log line.
NISE_PARTIAL_SCRIPT(Before_Dun00)
NISE_PARTIAL_SCRIPT(Before_Dun02)
NISE_PARTIAL_SCRIPT(Before_Dun03)
NISE_PARTIAL_SCRIPT(Before_Dun09)
NISE_PARTIAL_SCRIPT(Before_Dun02_00_06)
NISE_PARTIAL_SCRIPT(Before_Dun02_01_06)
NISE_PARTIAL_SCRIPT(Before_Hus00_12_01)

}  // namespace niseScript
