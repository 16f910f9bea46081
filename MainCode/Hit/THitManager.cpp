/*
 * Loads the rows of three hit tables into maps by key, builds hits from them and plays each live
 * hit against the registered targets once a frame. The key, and whether an effect carries the hit,
 * choose the map a row is sought in. Hits point at their rows without owning them, so the rows
 * have to outlast the hits. A change counter shared by the registering methods and Update lets
 * targets come and go in the middle of the walk.
 */
#include "Hit/THitManager.h"

#include <iterator>

#include "Char/TCharacter.h"
#include "Char/composite/TBattleMethod.h"
#include "Common/ReadGameTable.h"
#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Hit/TEventHit.h"
#include "Hit/THit.h"
#include "Hit/THitTables.h"
#include "Utility/vornFileSystemManager.h"

using namespace vornSDK;
using namespace vornSDK::Common;

namespace {

VTL::smart_ptr<THitManager> hitManager;

}  // namespace

THitManager::THitManager() : THitManager(*ResourceFileSystems) {}

THitManager::THitManager(Utility::CFileSystemManager& fileSystems) { LoadTables(fileSystems); }

THitManager::~THitManager() {
  eventHits.clear();
  characters.clear();
  liveHits.clear();
  monsterRows.clear();
  effectRows.clear();
  weaponRows.clear();
}

void THitManager::LoadTables(Utility::CFileSystemManager& fileSystems) {
  ReadGameTable<THeroWeponHitRow>(fileSystems, "HeroWeponHit.tbl", "THitManager",
                                 [this](const THeroWeponHitRow& row) { FileRecord(Table::Weapon, row.record); });
  ReadGameTable<TEffectHitRow>(fileSystems, "EffectHit.tbl", "THitManager",
                               [this](const TEffectHitRow& row) { FileRecord(Table::Effect, row.record); });
  ReadGameTable<TEnemyHitRow>(fileSystems, "EnemyHit.tbl", "THitManager", [this](const TEnemyHitRow& row) {
    // Monster 0 gives keys below 65535 (all but attack 255, hit 255), which
    // are looked up among the weapon rows: no look-up would reach the row.
    if (TableOf(row.record.key, false) != Table::Monster) {
      WriteLogLine(MakeString("EnemyHit.tbl: row of monster 0 (key %lu) refused",
                              static_cast<unsigned long>(row.record.key)),
                   "THitManager");
      return;
    }
    FileRecord(Table::Monster, row.record);
  });
}

void THitManager::FileRecord(Table table, const THitRecord& record) {
  RowsOf(table)[record.key] = VTL::smart_ptr<THitRecord>(new THitRecord(record));
}

void THitManager::FileRecord(const THitRecord& record) { FileRecord(TableOf(record.key, record.effectRecord != 0), record); }

THitManager::Table THitManager::TableOf(uint32_t key, bool carried) {
  // Weapon and monster keys share one number range: set 35, hit 2 gives 8962 and goes to the
  // weapon rows, monster 1, attack 0, hit 0 gives 65536 and goes to the monster rows. Effect keys
  // may repeat either, as the carried test comes first.
  if (carried) return Table::Effect;
  return key >= FirstMonsterTableKey ? Table::Monster : Table::Weapon;
}

const THitManager::RecordMap& THitManager::RowsOf(Table table) const {
  switch (table) {
    case Table::Effect:
      return effectRows;
    case Table::Monster:
      return monsterRows;
    case Table::Weapon:
      break;
  }
  return weaponRows;
}

THitManager::RecordMap& THitManager::RowsOf(Table table) {
  return const_cast<RecordMap&>(static_cast<const THitManager&>(*this).RowsOf(table));
}

const THitRecord* THitManager::FindRecord(uint32_t key, bool carried) const {
  const RecordMap& rows = RowsOf(TableOf(key, carried));
  const auto found = rows.find(key);
  // Callers use the row without a null test, so a missing key has to end here.
  if (found == rows.end()) VORN_THROW(CNullPointerException, "null");
  return found->second.get();
}

bool THitManager::HasRecord(uint32_t key, bool carried) const { return RowsOf(TableOf(key, carried)).count(key) != 0; }

void THitManager::AddHit(VTL::smart_ptr<THit>& out, uint32_t key, TCharacter* owner, THitEffect* effect) {
  const THitRecord* record = FindRecord(key, effect != nullptr);
  CreateHit(out, key, owner, effect, record->pointA, record->pointB, record->radius);
}

void THitManager::CreateHit(VTL::smart_ptr<THit>& out, uint32_t key, TCharacter* owner, THitEffect* effect,
                            const D3DXVECTOR3& pointA, const D3DXVECTOR3& pointB, float radius) {
  const THitRecord* record = FindRecord(key, effect != nullptr);
  // The side is read from the owner's battle method, so the owner must not be null; hits without
  // one go through AddEffectHit.
  VTL::smart_ptr<THit> hit(new THit(record, owner->GetBattleMethod().GetSide(), owner, effect, pointA, pointB, radius));
  liveHits.push_back(hit);
  out = hit;
}

void THitManager::AddEffectHit(VTL::smart_ptr<THit>& out, uint32_t key, uint32_t level, THitEffect* effect) {
  const THitRecord* record = FindRecord(key, true);
  VTL::smart_ptr<THit> hit(new THit(record, level, effect));
  liveHits.push_back(hit);
  out = hit;
}

void THitManager::Update() {
  if (GameOverFlag != 0) return;
  // A hit appended during the walk is reached in the same call, since a list keeps its iterators
  // valid on push_back.
  for (auto it = liveHits.begin(); it != liveHits.end();) {
    THit& hit = **it;
    if (hit.IsFinished() || hit.Update()) {
      it = liveHits.erase(it);
      continue;
    }
    // A contact may register or remove targets: the walk then goes on from
    // the next id after the one tested.
    for (auto c = characters.begin(); c != characters.end();) {
      if (GameOverFlag != 0) return;
      const uint32_t id = c->first;
      const uint32_t before = registryChanges;
      hit.TestCharacter(*c->second);
      // With ids 3, 7 and 9, a contact of 3 that removes 7 continues at 9, and one that removes 3
      // itself continues at 7; the old iterator may be invalid by then, but the id still serves.
      c = registryChanges == before ? std::next(c) : characters.upper_bound(id);
    }
    for (auto e = eventHits.begin(); e != eventHits.end();) {
      if (GameOverFlag != 0) return;
      const uint32_t id = e->first;
      const uint32_t before = registryChanges;
      // This share keeps the object alive if its own contact removes it from the map.
      const VTL::smart_ptr<TEventHit> held = e->second;
      hit.TestEventHit(*held, false);
      e = registryChanges == before ? std::next(e) : eventHits.upper_bound(id);
    }
    ++it;
  }
}

void THitManager::AddCharacter(TCharacter* character) {
  ++registryChanges;
  // The map stores a bare pointer, so the character has to be removed before it is destroyed.
  characters[character->GetId()] = character;
}

void THitManager::AddEventHit(const VTL::smart_ptr<TEventHit>& eventHit) {
  ++registryChanges;
  eventHits[eventHit->GetOwnerId()] = eventHit;
}

void THitManager::RemoveTarget(uint32_t id) {
  ++registryChanges;
  // One call removes one target: an event hit object that shares its id with a character stays
  // until a second call.
  if (characters.erase(id) == 0) eventHits.erase(id);
}

void THitManager::Clear() {
  ++registryChanges;
  liveHits.clear();
  characters.clear();
  eventHits.clear();
  notes.Clear();
}

THitManager* GetHitManager() {
  if (!hitManager) hitManager = VTL::smart_ptr<THitManager>(new THitManager);
  return hitManager.operator->();
}

// The next GetHitManager builds a new manager and reads the tables again.
void ReleaseHitManager() { hitManager.reset(); }
