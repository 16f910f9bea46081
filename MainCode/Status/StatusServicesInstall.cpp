/*
 * Lets other subsystems remove a character's status through a function pointer.
 */
#include "Status/StatusServicesInstall.h"

#include "Global/StatusServices.h"
#include "Status/TStatusManager.h"

namespace {

void Remove(uint32_t characterId) { GetStatusManager()->RemoveStatus(characterId); }

}  // namespace

void InstallStatusServices() { StatusServices = {&Remove}; }
