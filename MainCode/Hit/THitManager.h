// The owner of the hit tables, the live hits and the registered hit targets.
// For now the rows are filed by hand (the tables are not read yet) and the
// live hits are kept but not tested.
#pragma once

#include <cstdint>
#include <list>
#include <map>

#include "Hit/THitRecord.h"
#include "VTL/smart_ptr.h"

class TCharacter;
class THit;
class THitEffect;

class THitManager {
 public:
  using RecordMap = std::map<uint32_t, vornSDK::VTL::smart_ptr<THitRecord>>;
  using HitList = std::list<vornSDK::VTL::smart_ptr<THit>>;

  THitManager();
  virtual ~THitManager();

  // Files a row in its table: the effect rows for an effect record, the
  // monster rows for a key of 65535 or more, the weapon rows otherwise. A
  // later row of one key replaces the earlier one.
  void FileRecord(const THitRecord& record);
  // The row of the key: from the effect rows when an effect carries the hit,
  // else by the key as FileRecord files it. A key the table lacks raises
  // CNullPointerException "null".
  const THitRecord* FindRecord(uint32_t key, bool carried) const;

  // Builds a character's hit from the row of the key with the owner's side,
  // files it with the live hits and hands it out.
  void CreateHit(vornSDK::VTL::smart_ptr<THit>& out, uint32_t key, TCharacter* owner, THitEffect* effect,
                 const D3DXVECTOR3& pointA, const D3DXVECTOR3& pointB, float radius);
  const HitList& GetLiveHits() const { return liveHits; }

  // Registers the character as a hit target under its id.
  void AddCharacter(TCharacter* character);
  bool HasTarget(uint32_t id) const { return targets.count(id) != 0; }
  // Removes the hit target filed under the character id.
  void RemoveTarget(uint32_t id);
  // Drops every live hit (unfinished) and every registered target.
  void Clear();

 private:
  RecordMap weaponRows;
  RecordMap effectRows;
  RecordMap monsterRows;
  HitList liveHits;
  std::map<uint32_t, TCharacter*> targets;
};

// The singleton, made on first use.
THitManager* GetHitManager();
void ReleaseHitManager();
