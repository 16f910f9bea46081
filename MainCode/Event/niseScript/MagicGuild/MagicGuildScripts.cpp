/*
 * Entry points without logic of their own: each passes its name, arguments and body to RunGated.
 */
#include "Event/niseScript/MagicGuild/MagicGuildScripts.h"

#include "Event/niseScript/Talk/GatedScript.h"

namespace niseScript {

void Befor_Dain(uint32_t eventNumber, std::string argument) {
  RunGated("Befor_Dain", eventNumber, argument, BeforDainBody);
}

void Dain(uint32_t eventNumber, std::string argument) { RunGated("Dain", eventNumber, argument, DainBody); }

}  // namespace niseScript
