// The tables of the battle effects, read at every start.
#pragma once

// The added-effect and magic-effect tables, read anew (replacing those held).
void LoadEffectTables();
// "CollisionEffect.tbl", replacing the rows held.
void LoadCollisionEffectTable();
// Drops the shared mesh of the after-image trail (shut-down).
void ReleaseAfterImageMesh();
