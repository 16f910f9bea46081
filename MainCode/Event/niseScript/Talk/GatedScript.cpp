/*
 * Gates town scripts on one global flag, read once when the wrapper is called; a change made later
 * does not stop commands already filed.
 */
#include "Event/niseScript/Talk/GatedScript.h"

#include "Event/TEventManager.h"
#include "Event/niseScript/Talk/ScriptRun.h"

namespace niseScript {

void EmptyScript(uint32_t, std::string) {}

bool TalksOn() { return GetEventManager()->GetGlobalFlag(TalksOffFlag) == 0; }

void RunGated(const char* name, uint32_t eventNumber, const std::string& argument, ScriptBody body) {
  ScriptRun run(name);
  if (TalksOn()) body(eventNumber, argument);
}

}  // namespace niseScript
