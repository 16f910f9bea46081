// The meshes the field objects share: the cache of the dropped items' meshes
// and the mesh of the battle effect objects. The map-changing scripts empty
// the cache; the shut-down releases both.
#pragma once

#include <cstddef>

void ClearDroppedItemMeshes();
std::size_t GetDroppedItemMeshCount();
void ReleaseBattleEffectMesh();
