// The status of a monster on the hero's side: for now its hit points and the
// hire terms of a companion, which the field manager keeps across maps and
// saves.
#pragma once

#include <cstdint>

#include "Common/vornByteStream.h"
#include "Status/TEnemyStatus.h"
#include "Status/TMonsterData.h"
#include "VTL/smart_ptr.h"

class TAllyStatus {
 public:
  // Master id, monster id, level and lifetime in frames (0 for none).
  TAllyStatus(uint32_t masterId, uint32_t monsterId, uint32_t level, uint32_t lifetime);
  virtual ~TAllyStatus() = default;

  // Stores the hire terms and marks the status hired.
  void SetHireInfo(uint8_t leaveWithMap, uint8_t hireByte, uint16_t contractCount, uint8_t levelFollowsHero,
                   int32_t levelOffset, uint32_t hireFlagId, uint8_t area);
  // u32 monster id, u32 level, u32 hit points, u8 hire byte, u16 contract
  // count, u8 level-follows-hero flag, i32 level offset, u32 hire flag id, u8
  // area byte and a tenth u32 value: 29 bytes.
  void Save(vornSDK::Common::IByteStream& stream) const;
  // One night's rest: the hit points come back and the contract counts down;
  // true when it has run out.
  bool PassDay();
  // Adds (or takes) hit points, kept within 0..maximum; answers the new hit
  // points.
  uint32_t AddHp(int32_t amount);

  uint32_t masterId;
  uint32_t monsterId;
  uint32_t level;
  uint32_t hitPoints = 0;
  uint32_t maxHitPoints = 0;
  uint8_t hired = 0;
  uint8_t leaveWithMap = 0;
  uint8_t hireByte = 0;
  uint16_t contractCount = 0;
  uint8_t levelFollowsHero = 0;
  int32_t levelOffset = 0;
  uint32_t hireFlagId = 0;
  uint8_t area = 0;
  uint8_t hasLifetime;
  uint32_t timeLeft;
  uint32_t tenthValue = 0;
  // The monster kind's record; filed by hand until the monster table is read.
  vornSDK::VTL::smart_ptr<TMonsterData> monsterData;

  // True without a lifetime, else while frames are left.
  bool HasTimeLeft() const { return !hasLifetime || timeLeft != 0; }
  // The target, as the AI and the attack choices read it.
  uint8_t TargetFound = 0;
  uint32_t TargetId = 0;
  uint16_t DistanceBand = 0;
  float TargetAngle = 0.0f;
  // Set while the master is in sight or the trail still leads to him.
  uint8_t Following = 0;
  // The status of a won-over enemy before it changed sides; empty otherwise.
  vornSDK::VTL::smart_ptr<TEnemyStatus> FormerEnemyStatus;
};
