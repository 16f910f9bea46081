/*
 * Routes status removal through an installable hook, keeping the status library out of this code.
 */
#include "Global/StatusServices.h"

#include "Global/InstalledHook.h"

TStatusServices StatusServices;

void RemoveCharacterStatus(uint32_t characterId) {
  VORN_HOOK(StatusServices.removeStatus, "RemoveStatus")(characterId);
}
