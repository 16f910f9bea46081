/*
 * Takes down the managers by walking a fixed table, and for a process that will run the game again
 * also drops the state kept outside that table. The loops must be gone first, since a field loop's
 * destructor still takes its hero out of the field's registries.
 */
#include "ManagerRelease.h"

#include "Camera/CurrentCamera.h"
#include "Char/ModelCache.h"
#include "EnemyBookManager/TEnemyBookManager.h"
#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "Field/FieldObjectMeshes.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Global/ProcessRestart.h"
#include "Hit/THitManager.h"
#include "HitEffect/EffectTables.h"
#include "Input/TButtonTracker.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "Loop/ScreenSmash.h"
#include "ManagerSteps.h"
#include "MapManager/TMapWindow.h"
#include "Quest/TQuestManager.h"
#include "Shop/TShopManager.h"
#include "Sound/TSoundManager.h"
#include "Status/TStatusManager.h"
#include "effect/vornEffect.h"

namespace {

// The array order is the release order: sound goes first and the current camera last. A new
// manager has to be placed by what its release still uses, not simply added at the end.
const ManagerStep ReleaseOrder[] = {
    {"TSoundManager::Release", &TSoundManager::Release},
    {"ClearEffectPool", &vornEffect::ClearEffectPool},
    {"ClearDroppedItemMeshes", &ClearDroppedItemMeshes},
    {"ReleaseEventManager", &ReleaseEventManager},
    {"TInterfaceManager::Release", &TInterfaceManager::Release},
    {"ReleaseItemManager", &ReleaseItemManager},
    {"ReleaseMessageWindow", &ReleaseMessageWindow},
    {"ReleaseHitManager", &ReleaseHitManager},
    {"ReleaseFieldManager", &ReleaseFieldManager},
    {"ReleaseModelCache", &ReleaseModelCache},
    {"ReleaseStatusManager", &ReleaseStatusManager},
    {"ReleaseCurrentCollisions", &ReleaseCurrentCollisions},
    {"ReleaseBattleEffectMesh", &ReleaseBattleEffectMesh},
    {"ReleaseAfterImageMesh", &ReleaseAfterImageMesh},
    {"ReleaseMapWindow", &ReleaseMapWindow},
    {"ReleaseCurrentCamera", &ReleaseCurrentCamera},
};

}  // namespace

void ReleaseGameManagers() { RunManagerSteps(ReleaseOrder); }

// Only the first call goes through the step table, so a step observer does not hear of the
// releases below it.
void ReleaseProcessGameState() {
  ReleaseGameManagers();
  // A shatter waiting for a dungeon loop that never came.
  ReleaseScreenSmash();
  ReleaseEnemyBookManager();
  ReleaseShopManager();
  ReleaseQuestManager();
  SharedButtonTracker.reset();
  ResetChargeGradeThresholds();
  // Last, so that no release above can change a value after it has been put back.
  RestoreGlobalStartValues();
}
