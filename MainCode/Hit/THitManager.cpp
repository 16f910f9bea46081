#include "Hit/THitManager.h"

#include "Char/TCharacter.h"
#include "Char/composite/TBattleMethod.h"
#include "Common/vornException.h"
#include "Global/PartialNotice.h"
#include "Hit/THit.h"

using namespace vornSDK;

namespace {

VTL::smart_ptr<THitManager> hitManager;

// Keys from here on are monster rows.
constexpr uint32_t FirstMonsterKey = 65535;

}  // namespace

THitManager::THitManager() {
  LogPartialOnce("THitManager", "no hit tables read and no hit tests yet: rows are filed by hand");
}

THitManager::~THitManager() {
  liveHits.clear();
  monsterRows.clear();
  effectRows.clear();
  weaponRows.clear();
}

void THitManager::FileRecord(const THitRecord& record) {
  RecordMap& rows = record.effectRecord != 0 ? effectRows : record.key >= FirstMonsterKey ? monsterRows : weaponRows;
  rows[record.key] = VTL::smart_ptr<THitRecord>(new THitRecord(record));
}

const THitRecord* THitManager::FindRecord(uint32_t key, bool carried) const {
  const RecordMap& rows = carried ? effectRows : key >= FirstMonsterKey ? monsterRows : weaponRows;
  const auto found = rows.find(key);
  if (found == rows.end()) VORN_THROW(Common::CNullPointerException, "null");
  return found->second.get();
}

void THitManager::CreateHit(VTL::smart_ptr<THit>& out, uint32_t key, TCharacter* owner, THitEffect* effect,
                            const D3DXVECTOR3& pointA, const D3DXVECTOR3& pointB, float radius) {
  const THitRecord* record = FindRecord(key, effect != nullptr);
  VTL::smart_ptr<THit> hit(new THit(record, owner->GetBattleMethod().GetSide(), owner, effect, pointA, pointB, radius));
  liveHits.push_back(hit);
  out = hit;
}

void THitManager::Clear() {
  liveHits.clear();
  targets.clear();
}

void THitManager::AddCharacter(TCharacter* character) {
  LogPartialOnce("THitManager::AddCharacter", "hit targets are kept but not tested yet");
  targets[character->GetId()] = character;
}

void THitManager::RemoveTarget(uint32_t id) { targets.erase(id); }

THitManager* GetHitManager() {
  if (!hitManager) hitManager = VTL::smart_ptr<THitManager>(new THitManager);
  return hitManager.operator->();
}

void ReleaseHitManager() { hitManager.reset(); }
