// The meshes the field objects share: the cache of the dropped items' meshes
// and the mesh of the battle effect objects.
#pragma once

void ClearDroppedItemMeshes();
void ReleaseBattleEffectMesh();
