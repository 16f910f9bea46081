// The story scenes and the prologue dreams.
#include "Event/niseScript/niseScript.h"
#include "Event/niseScript/niseScriptPartial.h"

namespace niseScript {


}  // namespace niseScript
