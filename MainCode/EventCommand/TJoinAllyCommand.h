// A monster joins the hero's side on the hire terms given: filed with the
// field manager, and spawned at once at a place when asked, else beside the
// hero on the next field. A main-queue command that takes effect as soon as
// it reaches the front of the queue.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Event/TEventCommand.h"

class TJoinAllyCommand : public TEventCommand {
 public:
  // With `levelFollowsHero` the level is the hero's plus the offset, at
  // least 1; else `level`.
  TJoinAllyCommand(uint32_t monsterId, uint32_t level, uint8_t leaveFlag, uint8_t hireByte, uint16_t contractCount,
                   uint8_t levelFollowsHero, int32_t levelOffset, uint32_t globalFlagId, uint8_t fieldRestriction,
                   uint8_t placeNow, float x, float y, float z, float facingX, float facingY, float facingZ);

  bool Execute() override;
  uint32_t GetChannel() const override { return EventChannelMain; }
  bool IsDone() override { return Execute(); }
  void Describe(TCommandNote& note) const override;

 private:
  uint32_t monsterId;
  uint32_t level;
  uint8_t leaveFlag;
  uint8_t hireByte;
  uint16_t contractCount;
  uint8_t levelFollowsHero;
  int32_t levelOffset;
  uint32_t globalFlagId;
  uint8_t fieldRestriction;
  uint8_t placeNow;
  D3DXVECTOR3 position;
  D3DXVECTOR3 facing;
};
