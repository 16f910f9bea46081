/*
 * Turns the tracker's shoulder word into camera turns and runs the locks that pressing both
 * shoulders starts. Both entry points read the word as it stands, so the tracker must be updated
 * earlier in the frame.
 */
#include "Loop/ShoulderCamera.h"

#include "Field/TCamera.h"
#include "Global/GameState.h"
#include "Input/TButtonTracker.h"

TTurnLock DungeonTurnLock;
TTurnLock TownTurnLock;

namespace {

bool PairHeld(uint32_t word) { return (word & TrackerPairFramesMask) != 0; }

// Switches the lock on when both shoulders went down and nobody used the pair yet.
void TryLock(TTurnLock& lock, uint32_t word) {
  // The used bit goes into the tracker itself, not the caller's copy, so one press cannot start a
  // second lock while it stands.
  if (PairHeld(word) && (word & TrackerPairUsed) == 0 && HeldButtonLatch == 0) {
    SharedButtonTracker->extraBits |= TrackerPairUsed;
    lock.on = true;
    lock.countdown = TurnLockFrames;
  }
}

// Counts the lock down; true in the frame it runs out.
bool CountDown(TTurnLock& lock) {
  // From 5, five calls count down to 0 and the sixth ends the lock.
  if (lock.countdown != 0) {
    --lock.countdown;
    return false;
  }
  lock.on = false;
  return true;
}

void Turn(TCamera& camera, uint32_t word, float degrees) {
  const bool first = (word & TrackerPairFirstDown) != 0;
  const bool second = (word & TrackerPairSecondDown) != 0;
  if (first && !second) camera.Turn(degrees);
  if (second && !first) camera.Turn(-degrees);
}

}  // namespace

void RunDungeonShoulderCamera(TCamera& camera, const D3DXMATRIX& target, float behindYaw) {
  const uint32_t word = SharedButtonTracker->extraBits;
  bool recentre = false;
  if (DungeonTurnLock.on) {
    if (CountDown(DungeonTurnLock)) {
      const uint32_t held = word & TrackerPairFramesMask;
      // Above 0x500 means a count of at least 6 frames. A count of 1 to 5 neither frees the look
      // nor re-centres.
      if (held > 0x500) {
        HeldButtonLatch = 1;
      } else if (held == 0) {
        recentre = true;
      }
    }
  } else {
    TryLock(DungeonTurnLock, word);
  }

  // Cleared before the turn, so the speed and the update below both follow this frame's latch.
  if ((word & (TrackerPairFirstDown | TrackerPairSecondDown)) == 0) HeldButtonLatch = 0;
  Turn(camera, word, HeldButtonLatch != 0 ? FreeLookTurn : ShoulderTurn);

  if (recentre) {
    camera.ResetBehind(target, behindYaw);
  } else if (HeldButtonLatch != 0) {
    camera.UpdateFreeLook(target);
  } else {
    camera.Update(target);
  }
}

void RunTownShoulderCamera(TCamera& camera) {
  const uint32_t word = SharedButtonTracker->extraBits;
  if (TownTurnLock.on) {
    CountDown(TownTurnLock);
  } else {
    TryLock(TownTurnLock, word);
  }
  if (HeldButtonLatch == 0) Turn(camera, word, ShoulderTurn);
}
