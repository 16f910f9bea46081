// The status of a monster on the hero's side (summoned for a while, won over
// from the field's enemies, or hired): its kind's figures at its level and its
// hit points, as a field enemy's, but struck harder by the field enemies; the
// target it fights and the master it follows with the trail by which it
// follows him out of sight; a lifetime, the enemy status it had before it
// changed sides, and a hired companion's terms, which the field manager saves,
// counts down at each rest and ends.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Common/vornByteStream.h"
#include "Status/SightTrail.h"
#include "Status/TEnemyStatus.h"
#include "Status/TMonsterStatus.h"
#include "VTL/smart_ptr.h"

class TCharacter;

class TAllyStatus : public TMonsterStatus {
 public:
  // The end flag's value when a contract runs out.
  static constexpr uint16_t ContractEndedFlag = 101;
  static constexpr uint32_t SaveRecordSize = 29;

  // A monster of the kind at the level following the master, with a lifetime
  // in frames (0: none). An unknown kind raises CNullPointerException "null".
  TAllyStatus(uint32_t masterId, uint32_t monsterId, uint32_t level, uint32_t lifetime);
  // A field enemy that changed sides: its figures and hit points as they
  // stand, its status kept to turn back into.
  static vornSDK::VTL::smart_ptr<TAllyStatus> TAllyStatusFromEnemy(
      uint32_t masterId, const vornSDK::VTL::smart_ptr<TEnemyStatus>& former, uint32_t lifetime);
  ~TAllyStatus() override = default;

  // Hits of the field enemies strike x 1.8.
  int16_t ApplyHit(THit& hit, float rate) override;
  // Even 0 brings the hit points back within 0..maximum.
  uint32_t AddHp(int32_t amount) override;

  // No target, no master, not following, no trail.
  void ClearTargetState();
  // Placed on a map: the hero becomes the master.
  void ResetToHero();
  // Stores a companion's terms and marks it hired.
  void SetHireInfo(uint8_t dismissed, uint8_t isProtected, uint16_t contractDays, uint8_t followHeroLevel,
                   int32_t levelOffset, uint32_t endFlag, uint8_t areaCode);
  // One rest of the hero: the level follows the hero's when asked, the hit
  // points come back in full and the contract counts down; true when it has
  // just ended (its end flag then reads 101).
  bool PassDay();
  // With FollowHeroLevel: the hero's level plus the offset, at least 1, and
  // the figures at it; hit points above the new maximum come down to it.
  void UpdateLevel();
  // The save record: monster id, level, hit points, protected, contract
  // days, follow-hero-level, level offset, end flag, area code, a zero u32.
  void Save(vornSDK::Common::IByteStream& stream) const;

  // Every frame: follows the master; true while he is in sight. Out of sight
  // the ally follows the trail until the way is blocked or the master left.
  bool UpdateFollow(TCharacter& self);
  // Keeps the target while it is on the map and in sight, measured as a field
  // enemy measures its own; otherwise it is lost.
  void UpdateTarget(TCharacter& self);
  void SetTargetFound(uint8_t found, TCharacter*) { TargetFound = found; }
  // Once a frame: false without a lifetime; else true once it has run out.
  bool TickLifetime();
  // True without a lifetime, else while frames are left.
  bool HasTimeLeft() const { return HasLifetime == 0 || Lifetime != 0; }

  uint8_t Hired = 0;
  // A hired companion's terms.
  uint8_t Dismissed = 0;
  uint8_t Protected = 0;
  uint16_t ContractDays = 0;
  uint8_t FollowHeroLevel = 0;
  int32_t LevelOffset = 0;
  uint32_t EndFlag = 0;
  uint8_t AreaCode = 0;
  uint8_t TargetFound = 0;
  uint32_t TargetId = 0;
  float Gap = 0.0f;
  uint16_t DistanceBand = 0;
  float TargetAngle = 0.0f;
  D3DXVECTOR3 TargetDirection{0.0f, 0.0f, 0.0f};
  uint32_t MasterId = 0;
  // Set while the master is in sight or the trail still leads to him.
  uint8_t Following = 0;
  uint8_t MasterInSight = 0;
  D3DXVECTOR3 LastSeenMaster{0.0f, 0.0f, 0.0f};
  TPointTrail Trail;
  uint8_t HasLifetime = 0;
  uint32_t Lifetime = 0;
  // The status of a won-over enemy before it changed sides; empty otherwise.
  vornSDK::VTL::smart_ptr<TEnemyStatus> FormerEnemyStatus;

 private:
  void LoseMaster();
};
