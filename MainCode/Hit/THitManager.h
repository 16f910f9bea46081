// The one place where attack hits are made, kept and tested: the three hit
// tables, the live hits in the order they were made, and the registries of
// what can be hit (field characters, and the event hit objects of map
// triggers), both tested in ascending id. Once a frame Update tests every live
// hit against every registered target; a game-over stops all testing.
#pragma once

#include <cstdint>
#include <list>
#include <map>

#include "Common/TOnceLog.h"
#include "Hit/THitRecord.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::Utility {
class CFileSystemManager;
}

class TCharacter;
class TEventHit;
class THit;
class THitEffect;

class THitManager {
 public:
  using RecordMap = std::map<uint32_t, vornSDK::VTL::smart_ptr<THitRecord>>;
  using HitList = std::list<vornSDK::VTL::smart_ptr<THit>>;
  using CharacterMap = std::map<uint32_t, TCharacter*>;
  using EventHitMap = std::map<uint32_t, vornSDK::VTL::smart_ptr<TEventHit>>;

  // The table a row was read from.
  enum class Table { Weapon, Effect, Monster };

  // A monster's rows are numbered from its number times this.
  static constexpr uint32_t MonsterKeyStride = 65536;
  // A key without an effect is looked up among the monster rows from here on
  // (a weapon row of set 255, hit 255 sits below the stride and is never found).
  static constexpr uint32_t FirstMonsterTableKey = 65535;

  // Reads the tables through the game's resource file systems.
  THitManager();
  // Reads them through the file systems given (a missing table raises, naming
  // it and where it was looked for).
  explicit THitManager(vornSDK::Utility::CFileSystemManager& fileSystems);
  virtual ~THitManager();
  THitManager(const THitManager&) = delete;
  THitManager& operator=(const THitManager&) = delete;

  // "HeroWeponHit.tbl", "EffectHit.tbl", "EnemyHit.tbl", filed by key; a
  // damaged table keeps the rows before the damage (logged).
  void LoadTables(vornSDK::Utility::CFileSystemManager& fileSystems);

  // Files a row among the rows of the table it was read from. A later row of
  // one key replaces the earlier one.
  void FileRecord(Table table, const THitRecord& record);
  // Files a row made in code where the look-up of its key finds it: among the
  // effect rows for an effect record, else in the key's table.
  void FileRecord(const THitRecord& record);
  // The table the look-up of a key chooses: the effect rows when an effect
  // carries the hit, else the monster rows from key 65535 on, else the weapon
  // rows.
  static Table TableOf(uint32_t key, bool carried);
  // The row of the key from the table TableOf chooses. A key that table lacks
  // raises CNullPointerException "null".
  const THitRecord* FindRecord(uint32_t key, bool carried) const;
  // Whether FindRecord finds the key.
  bool HasRecord(uint32_t key, bool carried) const;
  const RecordMap& GetWeaponRows() const { return weaponRows; }
  const RecordMap& GetEffectRows() const { return effectRows; }
  const RecordMap& GetMonsterRows() const { return monsterRows; }

  // A character's hit from the row of the key with the row's own volume.
  void AddHit(vornSDK::VTL::smart_ptr<THit>& out, uint32_t key, TCharacter* owner, THitEffect* effect);
  // A character's hit from the row of the key with the owner's side and the
  // volume given, filed with the live hits.
  void CreateHit(vornSDK::VTL::smart_ptr<THit>& out, uint32_t key, TCharacter* owner, THitEffect* effect,
                 const D3DXVECTOR3& pointA, const D3DXVECTOR3& pointB, float radius);
  // An owner-less effect's hit of the level from the effect rows.
  void AddEffectHit(vornSDK::VTL::smart_ptr<THit>& out, uint32_t key, uint32_t level, THitEffect* effect);
  const HitList& GetLiveHits() const { return liveHits; }

  // Once a frame: drops the finished hits, ticks the others and tests each
  // against every character, then every event hit object.
  void Update();

  // A later registration under the same id replaces the earlier one.
  void AddCharacter(TCharacter* character);
  // The object is kept until it is removed (its event may replace its body
  // without removing it).
  void AddEventHit(const vornSDK::VTL::smart_ptr<TEventHit>& eventHit);
  bool HasTarget(uint32_t id) const { return characters.count(id) != 0 || eventHits.count(id) != 0; }
  const CharacterMap& GetCharacters() const { return characters; }
  const EventHitMap& GetEventHits() const { return eventHits; }
  // The character under the id, else the event hit object under it.
  void RemoveTarget(uint32_t id);
  // Drops every live hit (unfinished) and every registered target, and
  // forgets the notes told.
  void Clear();
  // The notes of the fights on this field (a blow without its row, ...),
  // each told once until the next Clear.
  TOnceLog& GetNotes() { return notes; }

 private:
  const RecordMap& RowsOf(Table table) const;
  RecordMap& RowsOf(Table table);

  EventHitMap eventHits;
  CharacterMap characters;
  HitList liveHits;
  RecordMap weaponRows;
  RecordMap effectRows;
  RecordMap monsterRows;
  TOnceLog notes;
  // Counts every change of the registries, so that Update notices one made
  // by a contact.
  uint32_t registryChanges = 0;
};

// The singleton, made on first use; a constructor that raises leaves it
// empty, so the next call tries again.
THitManager* GetHitManager();
void ReleaseHitManager();
