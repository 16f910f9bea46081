/*
 * Builds an ally status for a monster, sets its hire terms and hands it to the field manager.
 * IsDone calls Execute, so the work may run from either call, and the done flag keeps it to one
 * ally.
 */
#include "EventCommand/TJoinAllyCommand.h"

#include "Event/TCommandNote.h"
#include "Field/TFieldManager.h"
#include "Status/TAllyStatus.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"

TJoinAllyCommand::TJoinAllyCommand(uint32_t monsterId, uint32_t level, uint8_t leaveFlag, uint8_t hireByte,
                                   uint16_t contractCount, uint8_t levelFollowsHero, int32_t levelOffset,
                                   uint32_t globalFlagId, uint8_t fieldRestriction, uint8_t placeNow, float x, float y,
                                   float z, float facingX, float facingY, float facingZ)
    : monsterId(monsterId),
      level(level),
      leaveFlag(leaveFlag),
      hireByte(hireByte),
      contractCount(contractCount),
      levelFollowsHero(levelFollowsHero),
      levelOffset(levelOffset),
      globalFlagId(globalFlagId),
      fieldRestriction(fieldRestriction),
      placeNow(placeNow),
      position(x, y, z),
      facing(facingX, facingY, facingZ) {}

bool TJoinAllyCommand::Execute() {
  // Without this return, each later IsDone would add another ally.
  if (done) return true;
  uint32_t allyLevel = level;
  if (levelFollowsHero != 0) {
    // Signed 64-bit arithmetic lets a negative offset fall below zero instead of wrapping: hero
    // level 3 with offset -5 gives -2, which becomes 1.
    const int64_t followed =
        static_cast<int64_t>(GetStatusManager()->GetHeroStatus()->GetLevel()) + static_cast<int64_t>(levelOffset);
    allyLevel = followed < 1 ? 1 : static_cast<uint32_t>(followed);
  }
  const vornSDK::VTL::smart_ptr<TAllyStatus> ally(new TAllyStatus(0, monsterId, allyLevel, 0));
  // The follow flag and the offset go into the hire terms too, besides having set the starting
  // level above.
  ally->SetHireInfo(leaveFlag, hireByte, contractCount, levelFollowsHero, levelOffset, globalFlagId,
                    fieldRestriction);
  if (placeNow != 0) {
    GetFieldManager()->JoinCompanion(ally, &position, &facing);
  } else {
    GetFieldManager()->AddCompanion(ally);
  }
  done = true;
  return done;
}

void TJoinAllyCommand::Describe(TCommandNote& note) const {
  note.Number(monsterId).Number(level).Number(leaveFlag).Number(hireByte).Number(contractCount);
  note.Number(levelFollowsHero).Number(levelOffset).Number(globalFlagId).Number(fieldRestriction).Number(placeNow);
  note.Vector(position).Vector(facing);
}
