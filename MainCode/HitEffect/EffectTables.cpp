#include "HitEffect/EffectTables.h"

#include "Global/PartialNotice.h"
#include "Global/SharedServices.h"
#include "HitEffect/TEffectTable.h"

void LoadEffectTables() {
  if (GetEffectTable() == nullptr) {
    SetEffectTable(vornSDK::VTL::smart_ptr<TEffectTable>(new TEffectTable(*ResourceFileSystems)));
  }
}

void LoadCollisionEffectTable() {
  LogPartialOnce("LoadCollisionEffectTable", "the collision-effect table is not read yet");
}

void ReleaseAfterImageMesh() { LogPartialOnce("ReleaseAfterImageMesh", "there is no after-image mesh yet"); }
