/*
 * Compares the device's current button word with the previous one once per Update and turns the
 * difference into state bits, hold counts, grades and direction events. The two charge buttons go
 * first, because the joint release and the grades are worked out from their finished state. The
 * plain buttons follow, and the extra bits come after them since they read the groups of buttons 0
 * and 2. Frame differences are taken in 16 bits against stored start frames, so a count depends on
 * its start frame being set at the press.
 */
#include "Input/TButtonTracker.h"

#include <algorithm>

#include "Global/GameState.h"

int32_t ChargeGradeThresholds[5] = {10, 20, 30, 40, 50};

vornSDK::VTL::smart_ptr<TButtonTracker> SharedButtonTracker;

void ResetChargeGradeThresholds() {
  for (int grade = 0; grade < 5; ++grade) ChargeGradeThresholds[grade] = 10 * (grade + 1);
}

namespace {

constexpr uint32_t WatchedBit(int index) { return ButtonFirstCharge << index; }

// Sets the bits of `set` and clears those of `clear` in a button's group.
void SetGroup(uint32_t& buttons, int index, uint32_t set, uint32_t clear) {
  const uint32_t shift = TrackerGroupShift(index);
  buttons = (buttons & ~(clear << shift)) | (set << shift);
}

// Counting stops at the first threshold not reached, so the table must ascend. With 10, 20, 30,
// 40, 50 a hold of 25 gives grade 2, and a hold of exactly 10 already gives 1.
uint8_t GradeOf(uint16_t holdFrames) {
  const int32_t hold = holdFrames;
  uint8_t grade = 0;
  while (grade < 5 && hold >= ChargeGradeThresholds[grade]) ++grade;
  return grade;
}

}  // namespace

uint8_t DirectionCode(uint32_t buttonWord) {
  const uint8_t code = static_cast<uint8_t>(buttonWord & 0xF);
  switch (code) {
    // The sums 5, 6, 9 and 10 are the diagonals, such as 1 + 4 for up with left. Three directions
    // at once, such as 7, also give 0.
    case 1: case 2: case 4: case 8: case 5: case 6: case 9: case 10: return code;
    default: return 0;
  }
}

TButtonTracker::TButtonTracker(vornSDK::AppFrame::CInput* device) : input(device) {}

void TButtonTracker::Update() {
  const uint32_t now = input->buttonHistory[0];
  const uint32_t before = previousWord;
  ++frame;
  // Starts at 0, so a button already down at the first Update counts as a fresh press.
  previousWord = now;

  UpdateChargeButton(0, now, before);
  UpdateChargeButton(1, now, before);
  // Must come before the grades, which are read from these counts. The press frames stay, so a
  // button still held once the flag is down counts from its original press again.
  if (GameOverFlag) holdFrames[0] = holdFrames[1] = 0;
  ReportJointRelease();
  grades[0] = GradeOf(holdFrames[0]);
  grades[1] = GradeOf(holdFrames[1]);
  UpdatePlainButton(2, now, before);
  UpdatePlainButton(3, now, before);
  UpdateExtraBits(now, before);
  UpdateDirection(now, before);
}

// A charge button's release is reported late, on the second frame after the
// frame it was first seen up; until then it counts as on and its hold runs. A
// new press inside that window reports the old release with the new press.
void TButtonTracker::UpdateChargeButton(int index, uint32_t now, uint32_t before) {
  const uint32_t bit = WatchedBit(index);
  const bool down = now & bit;
  const bool wasDown = before & bit;
  if (down && !wasDown) {
    if (releasePending[index]) {
      // The hold count is left alone here, so the old release is reported with its own hold and
      // grade; the new hold counts from 1 in the next frame.
      SetGroup(buttons, index, TrackerOn | TrackerPressed | TrackerReleased, 0);
      releasePending[index] = 0;
    } else {
      SetGroup(buttons, index, TrackerOn | TrackerPressed, TrackerReleased);
      holdFrames[index] = 0;
    }
    pressFrame[index] = static_cast<uint16_t>(frame);
    return;
  }
  if (down) {
    releasePending[index] = 0;
    SetGroup(buttons, index, TrackerOn, TrackerPressed | TrackerReleased);
  } else if (wasDown) {
    releasePending[index] = 1;
    releaseFrame[index] = frame;
    SetGroup(buttons, index, TrackerOn, TrackerPressed | TrackerReleased);
  } else if (!releasePending[index]) {
    SetGroup(buttons, index, 0, TrackerOn | TrackerPressed | TrackerReleased);
    holdFrames[index] = 0;
    return;
  } else if (frame - releaseFrame[index] <= 1) {
    SetGroup(buttons, index, TrackerOn, TrackerPressed | TrackerReleased);
  } else {
    // Seen up first at frame 110, the button still counts as on at 110 and 111 and is reported
    // here at 112. Pressed at 100, it then has a hold of 12, since the waiting frames count too.
    SetGroup(buttons, index, TrackerOn | TrackerReleased, TrackerPressed);
    releasePending[index] = 0;
  }
  holdFrames[index] = FramesSince(pressFrame[index]);
}

// One charge button reported released while the other's release waits: both
// are reported now.
void TButtonTracker::ReportJointRelease() {
  const bool firstReleased = IsReleased(0);
  const bool secondReleased = IsReleased(1);
  // If the first button is seen up at frame 50 and the second at 51, the first is due at 52 and
  // takes the second along, one frame early.
  if ((firstReleased && releasePending[1]) || (secondReleased && releasePending[0])) {
    for (int index = 0; index < 2; ++index) {
      SetGroup(buttons, index, TrackerOn | TrackerReleased, TrackerPressed);
      releasePending[index] = 0;
    }
  }
}

void TButtonTracker::UpdatePlainButton(int index, uint32_t now, uint32_t before) {
  const uint32_t bit = WatchedBit(index);
  const bool down = now & bit;
  const bool wasDown = before & bit;
  if (down && !wasDown) {
    SetGroup(buttons, index, TrackerOn | TrackerPressed, TrackerReleased);
    holdFrames[index] = 0;
    pressFrame[index] = static_cast<uint16_t>(frame);
  } else if (down) {
    SetGroup(buttons, index, TrackerOn, TrackerPressed | TrackerReleased);
    holdFrames[index] = FramesSince(pressFrame[index]);
  } else if (wasDown) {
    // Unlike a charge button, the release is reported in the first frame up, with the hold up to
    // that frame.
    SetGroup(buttons, index, TrackerOn | TrackerReleased, TrackerPressed);
    holdFrames[index] = FramesSince(pressFrame[index]);
  } else {
    SetGroup(buttons, index, 0, TrackerOn | TrackerPressed | TrackerReleased);
    holdFrames[index] = 0;
  }
}

void TButtonTracker::UpdateExtraBits(uint32_t now, uint32_t before) {
  const uint32_t pressedNow = now & ~before;
  // Only the mark set by readers survives from the last frame; the other bits are rebuilt. The
  // mark falls when the pair is pressed anew or either button is up.
  uint32_t bits = extraBits & TrackerPairUsed;
  if (pressedNow & ButtonExtra) bits |= TrackerExtraPressed;
  // The first charge button and the menu button pressed together.
  if ((IsPressed(0) && IsOn(2)) || (IsPressed(2) && IsOn(0))) bits |= TrackerChargeAndMenu;
  if (now & ButtonPairFirst) bits |= TrackerPairFirstDown;
  if (now & ButtonPairSecond) bits |= TrackerPairSecondDown;

  const bool firstDown = now & ButtonPairFirst;
  const bool secondDown = now & ButtonPairSecond;
  if (((pressedNow & ButtonPairFirst) && secondDown) || ((pressedNow & ButtonPairSecond) && firstDown)) {
    pairFrame = static_cast<uint16_t>(frame);
    bits &= ~TrackerPairUsed;
  } else if (firstDown && secondDown) {
    // Capped because the count has only bits 8 to 15: 300 would carry into bit 16.
    bits |= static_cast<uint32_t>(std::min<uint16_t>(FramesSince(pairFrame), 255)) << 8;
  } else {
    bits &= ~TrackerPairUsed;
  }
  extraBits = bits;
}

void TButtonTracker::UpdateDirection(uint32_t now, uint32_t before) {
  directionBits = (directionBits & TrackerDoubleTap) | (now & ~before & 0xF);
  const uint8_t code = DirectionCode(now);
  const uint8_t previousCode = DirectionCode(before);
  direction = code;
  previousDirection = previousCode;
  if (code != 0 && previousCode != 0) {
    idleDirectionFrames = 0;
    tapDirection = 0;
    // Rolling from one direction to another keeps this count running, while the same-direction
    // count restarts at 0.
    directionFrames = FramesSince(directionOnFrame);
    if (code == previousCode) {
      ++sameDirectionFrames;
      heldDirection = code;
    } else {
      sameDirectionFrames = 0;
    }
  } else if (code != 0) {
    directionOnFrame = static_cast<uint16_t>(frame);
    directionFrames = 0;
    idleDirectionFrames = 0;
    sameDirectionFrames = 0;
    if (tapDirection == code) {
      directionBits |= TrackerDoubleTap;
    } else {
      directionBits &= ~TrackerDoubleTap;
    }
  } else if (previousCode != 0) {
    // A short tap that was not itself the second tap of a double tap may
    // start one.
    directionOffFrame = static_cast<uint16_t>(frame);
    directionBits |= TrackerNoDirection;
    idleDirectionFrames = 0;
    // Reads the frame count and the double tap bit before the lines below clear them. The count is
    // that of the last frame held, so a press at frame 100 last held at 109 gives 9 and still
    // qualifies.
    tapDirection = (directionFrames < 10 && !(directionBits & TrackerDoubleTap)) ? previousCode : 0;
    directionBits &= ~TrackerDoubleTap;
    directionFrames = 0;
    sameDirectionFrames = 0;
  } else {
    directionBits |= TrackerNoDirection;
    idleDirectionFrames = FramesSince(directionOffFrame);
    // After a release at frame 110 the tap lapses at 121, so a second press in the same direction
    // counts up to and including frame 121.
    if (idleDirectionFrames > 10) tapDirection = 0;
    sameDirectionFrames = 0;
  }
}

// The index must be 0 or 1, as only the charge buttons have a grade. A button still held counts 1
// at the next Update.
void TButtonTracker::RestartHold(int index) {
  pressFrame[index] = static_cast<uint16_t>(frame);
  holdFrames[index] = 0;
  grades[index] = 0;
}

void TButtonTracker::Reset() {
  RestartHold(0);
  RestartHold(1);
}

void TButtonTracker::ResetFirst() { RestartHold(0); }

void TButtonTracker::ResetSecond() { RestartHold(1); }
