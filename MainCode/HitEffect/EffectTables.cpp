#include "HitEffect/EffectTables.h"

#include "Global/PartialNotice.h"
#include "HitEffect/TEffectTable.h"

void LoadEffectTables() {
  LogPartialOnce("LoadEffectTables", "the added-effect and magic tables are not read yet");
  if (GetEffectTable() == nullptr) SetEffectTable(vornSDK::VTL::smart_ptr<TEffectTable>(new TEffectTable));
}

void LoadCollisionEffectTable() {
  LogPartialOnce("LoadCollisionEffectTable", "the collision-effect table is not read yet");
}

void ReleaseAfterImageMesh() { LogPartialOnce("ReleaseAfterImageMesh", "there is no after-image mesh yet"); }
