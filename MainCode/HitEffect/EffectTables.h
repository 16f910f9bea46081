// The tables of the battle effects, loaded once at start.
#pragma once

// The added-effect and magic-effect tables; made once, later calls do nothing.
void LoadEffectTables();
// "CollisionEffect.tbl".
void LoadCollisionEffectTable();
// Drops the shared mesh of the after-image trail (shut-down).
void ReleaseAfterImageMesh();
