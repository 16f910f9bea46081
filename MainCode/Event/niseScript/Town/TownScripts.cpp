/*
 * Passes the barracks' two scripts on to RunGated, giving it the script's name, both arguments and
 * the body.
 */
#include "Event/niseScript/Town/TownScripts.h"

#include "Event/niseScript/Talk/GatedScript.h"

namespace niseScript {

void Befor_Domiumu(uint32_t eventNumber, std::string argument) {
  RunGated("Befor_Domiumu", eventNumber, argument, EmptyScript);
}

void Domiumu(uint32_t eventNumber, std::string argument) {
  RunGated("Domiumu", eventNumber, argument, DomiumuBody);
}


}  // namespace niseScript
