/*
 * Holds the script that does nothing, for events without work.
 */
#include "Event/niseScript/niseScript.h"

namespace niseScript {

void EmptyScript(uint32_t, std::string) {}

}  // namespace niseScript
