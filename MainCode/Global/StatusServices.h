// What the subsystems below the battle rules ask of the status manager. The
// status library installs the hooks at start-up
// (Status/StatusServicesInstall.h); a hook used before that raises
// CNullPointerException naming it.
#pragma once

#include <cstdint>

struct TStatusServices {
  void (*removeStatus)(uint32_t characterId) = nullptr;
};
extern TStatusServices StatusServices;

// The live status filed under the character's id leaves the status manager
// (the enemy map, else the ally map); nothing for an id without one.
void RemoveCharacterStatus(uint32_t characterId);
