/*
 * Keeps the monster records, the model sets and the live statuses in maps and hands out plain
 * pointers into them. The records are all read at construction, whereas a model set is built from
 * its record when first asked for. Statuses are filed by other code under character ids and leave
 * through RemoveStatus or Reset. Everything is reached through one shared instance, which is made
 * on demand.
 */
#include "Status/TStatusManager.h"

#include "Common/ReadGameTable.h"
#include "Common/vornException.h"
#include "dx/dx8_3d/vornDrawPass.h"
#include "dx/dx8_3d/vornTexture8.h"
#include "Global/SharedServices.h"
#include "Utility/vornFileSystemManager.h"

namespace {
vornSDK::VTL::smart_ptr<TStatusManager> statusManager;
}

TStatusManager::TStatusManager() : TStatusManager(*ResourceFileSystems) {}

TStatusManager::TStatusManager(vornSDK::Utility::CFileSystemManager& fileSystems) {
  ReadGameTable<TMonsterRow>(fileSystems, "EnemyStatus.tbl", "TStatusManager", [this](const TMonsterRow& row) {
    // Each row is copied into a record of its own, so the pointers handed out later do not depend
    // on the reader's row.
    monsterDataById[row.record.MonsterId] = vornSDK::VTL::smart_ptr<TMonsterData>(new TMonsterData(row.record));
  });
}

TMonsterData* TStatusManager::GetMonsterData(uint32_t monsterId) {
  // A lookup with find leaves the map unchanged for an unknown id, where operator[] would file an
  // empty entry.
  const auto found = monsterDataById.find(monsterId);
  if (found == monsterDataById.end()) VORN_THROW(vornSDK::Common::CNullPointerException, "null");
  return found->second.operator->();
}

TMonsterModel* TStatusManager::GetMonsterModel(uint32_t monsterId) {
  // A set filed through FileMonsterModel is found here too, and then the monster data is not
  // consulted at all.
  const auto found = monsterModels.find(monsterId);
  if (found != monsterModels.end()) return found->second.get();
  const TMonsterData& data = *GetMonsterData(monsterId);
  vornSDK::VTL::smart_ptr<TMonsterModel> model(new TMonsterModel);
  model->mesh = vornSDK::DX8::CMesh8(data.MeshFile, data.AnimationFile, true);
  // The pass the character models' parts draw with, so that fades and tints
  // show on monsters too.
  model->mesh.SetDrawPass(vornSDK::VTL::smart_ptr<vornSDK::DX8::CDrawPass>(
      new vornSDK::DX8::CModulateMorphPass(vornSDK::DX8::CMeshPartPass::PositionsOnly)));
  // A mesh without subsets has no first element to take the texture, so it is skipped.
  if (!data.TextureName.empty() && !model->mesh.subsets.empty()) {
    model->mesh.subsets[0].texture = vornSDK::DX8::CTexture8::Load(data.TextureName);
  }
  model->animationFile = data.AnimationFile;
  model->animationList = TAnimationList::Create(data.AnimationFile);
  model->extensionFrameFile = data.ExtensionFrameFile;
  // BodyRadius already includes the scale and must not be multiplied again.
  model->radius = data.BodyRadius;
  // Filing comes last, so a step that throws leaves no half-built set behind and the next request
  // starts afresh. The map's reference keeps the returned pointer valid.
  monsterModels[monsterId] = model;
  return model.get();
}

void TStatusManager::FileMonsterModel(uint32_t monsterId, const vornSDK::VTL::smart_ptr<TMonsterModel>& model) {
  monsterModels[monsterId] = model;
}

void TStatusManager::Reset() {
  heroStatus.Reset();
  enemyStatuses.clear();
  allyStatuses.clear();
  notes.Clear();
}

void TStatusManager::RemoveStatus(uint32_t id) {
  // The ally is tried only when no enemy was erased, so an id filed in both maps loses just its
  // enemy status in one call.
  if (enemyStatuses.erase(id) == 0) allyStatuses.erase(id);
}

TEnemyStatus* TStatusManager::GetEnemyStatus(uint32_t id) const {
  const auto found = enemyStatuses.find(id);
  // An entry filed with an empty pointer counts as missing.
  if (found == enemyStatuses.end() || !found->second) VORN_THROW(vornSDK::Common::CNullPointerException, "null");
  return found->second.get();
}

vornSDK::VTL::smart_ptr<TEnemyStatus> TStatusManager::GetEnemyStatusRef(uint32_t id) const {
  const auto found = enemyStatuses.find(id);
  return found == enemyStatuses.end() ? vornSDK::VTL::smart_ptr<TEnemyStatus>() : found->second;
}

void TStatusManager::AddEnemyStatus(uint32_t id, const vornSDK::VTL::smart_ptr<TEnemyStatus>& status) {
  enemyStatuses[id] = status;
}

void TStatusManager::AddAllyStatus(uint32_t id, const vornSDK::VTL::smart_ptr<TAllyStatus>& status) {
  allyStatuses[id] = status;
}

TAllyStatus* TStatusManager::GetAllyStatus(uint32_t id) const {
  const auto found = allyStatuses.find(id);
  if (found == allyStatuses.end() || !found->second) VORN_THROW(vornSDK::Common::CNullPointerException, "null");
  return found->second.operator->();
}

TStatusManager* GetStatusManager() {
  // If the constructor throws while reading the table, the pointer stays empty and the next call
  // tries again.
  if (!statusManager) statusManager = vornSDK::VTL::smart_ptr<TStatusManager>(new TStatusManager);
  if (!statusManager) VORN_THROW(vornSDK::Common::CNullPointerException, "null");
  return statusManager.get();
}

// Monster statuses hold plain pointers to the manager's records, so one kept alive past this point
// must not use its MonsterData.
void ReleaseStatusManager() { statusManager.reset(); }
