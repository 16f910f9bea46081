/*
 * Answers both mesh releases with a notice through LogPartialOnce and touches no mesh.
 */
#include "Field/FieldObjectMeshes.h"

#include "Global/PartialNotice.h"

void ClearDroppedItemMeshes() { LogPartialOnce("ClearDroppedItemMeshes", "there are no dropped items yet"); }

void ReleaseBattleEffectMesh() { LogPartialOnce("ReleaseBattleEffectMesh", "there are no battle effect objects yet"); }
