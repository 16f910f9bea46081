// Installs the effect table, the hit effects and the after-image trail as the
// characters' battle-effect services (Char/BattleEffectServices.h).
#pragma once

void InstallBattleEffectServices();
