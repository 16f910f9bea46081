// Turns the input device's button word into per-frame events: which of the
// watched buttons went down, are held (and for how many frames) or were let go,
// how far the two charge buttons have been charged (a grade 0 to 5), the pad's
// eight-way direction with its press edges, a double tap of a direction, key
// repeat counts, and how long the two pair buttons have been held together.
//
// One shared tracker over the shared input device is updated once a frame by
// the loop in front, right after the device; menus that run their own input
// keep a tracker of their own over the same device. Main thread only. The
// stored 16-bit frame numbers keep every hold count right across the wrap of
// 65536 frames.
#pragma once

#include <cstdint>

#include "AppFrame/vornInput.h"
#include "VTL/smart_ptr.h"

// Bits of the button word the tracker watches.
inline constexpr uint32_t ButtonUp = 0x1;
inline constexpr uint32_t ButtonDown = 0x2;
inline constexpr uint32_t ButtonLeft = 0x4;
inline constexpr uint32_t ButtonRight = 0x8;
inline constexpr uint32_t ButtonFirstCharge = 0x10;   // the weapon button
inline constexpr uint32_t ButtonSecondCharge = 0x20;  // the ring button
inline constexpr uint32_t ButtonMenu = 0x40;
inline constexpr uint32_t ButtonCheck = 0x80;
inline constexpr uint32_t ButtonExtra = 0x100;
inline constexpr uint32_t ButtonPairFirst = 0x200;
inline constexpr uint32_t ButtonPairSecond = 0x400;

// State bits of `TButtonTracker::buttons`: one group of four bits per button,
// 0x10 in bits 0-2, 0x20 in bits 4-6, 0x40 in bits 8-10, 0x80 in bits 12-14.
inline constexpr uint32_t TrackerOn = 0x1;        // down, or its release not reported yet
inline constexpr uint32_t TrackerPressed = 0x2;   // went down this frame
inline constexpr uint32_t TrackerReleased = 0x4;  // the release is reported this frame
inline constexpr uint32_t TrackerGroupShift(int button) { return static_cast<uint32_t>(button) * 4; }

// Bits of `TButtonTracker::extraBits`.
inline constexpr uint32_t TrackerPairFirstDown = 0x1;
inline constexpr uint32_t TrackerPairSecondDown = 0x2;
inline constexpr uint32_t TrackerPairUsed = 0x4;      // set by readers that acted on the pair
inline constexpr uint32_t TrackerExtraPressed = 0x8;  // button 0x100 went down this frame
inline constexpr uint32_t TrackerChargeAndMenu = 0x10;
inline constexpr uint32_t TrackerPairFramesMask = 0xFF00;

// Bits of `TButtonTracker::directionBits` beside the press edges 0x1 to 0x8.
inline constexpr uint32_t TrackerNoDirection = 0x10;
inline constexpr uint32_t TrackerDoubleTap = 0x20;

// The hold frames a charge button needs for grades 1 to 5, shared by every
// tracker: 10, 20, 30, 40, 50 at start; the hero status and a hero skill state
// rewrite them from the current class.
extern int32_t ChargeGradeThresholds[5];
// 10, 20, 30, 40, 50 again.
void ResetChargeGradeThresholds();

// The direction code of a button word: its low four bits when they are one of
// 1, 2, 4, 8, 5, 6, 9, 10, else 0 (no direction, or up with down, or left with
// right).
uint8_t DirectionCode(uint32_t buttonWord);

class TButtonTracker {
 public:
  // Keeps the device (not owned); every other field starts at 0.
  explicit TButtonTracker(vornSDK::AppFrame::CInput* input);

  // Once a frame, after the device's own update.
  void Update();
  // Restarts the hold of both charge buttons (hold frames and grade 0 from
  // this frame); their state bits and pending releases stay.
  void Reset();
  void ResetFirst();
  void ResetSecond();

  // The state bits of watched button 0 (0x10) to 3 (0x80).
  uint32_t GroupBits(int button) const { return (buttons >> TrackerGroupShift(button)) & 0xF; }
  bool IsOn(int button) const { return GroupBits(button) & TrackerOn; }
  bool IsPressed(int button) const { return GroupBits(button) & TrackerPressed; }
  bool IsReleased(int button) const { return GroupBits(button) & TrackerReleased; }
  uint32_t GetPairFrames() const { return (extraBits & TrackerPairFramesMask) >> 8; }

  uint32_t buttons = 0;
  uint16_t holdFrames[4] = {};
  uint32_t extraBits = 0;
  uint32_t directionBits = 0;
  uint8_t tapDirection = 0;
  uint8_t heldDirection = 0;
  uint16_t directionFrames = 0;
  uint16_t idleDirectionFrames = 0;
  uint16_t sameDirectionFrames = 0;
  uint8_t grades[2] = {};
  uint8_t releasePending[2] = {};
  uint32_t releaseFrame[2] = {};
  uint8_t direction = 0;
  uint8_t previousDirection = 0;
  vornSDK::AppFrame::CInput* input = nullptr;
  uint16_t pressFrame[4] = {};
  uint16_t pairFrame = 0;
  uint16_t directionOnFrame = 0;
  uint16_t directionOffFrame = 0;
  uint32_t frame = 0;
  uint32_t previousWord = 0;

 private:
  // `now` is this update's button word, `before` the previous one's.
  void UpdateChargeButton(int index, uint32_t now, uint32_t before);
  void ReportJointRelease();
  void UpdatePlainButton(int index, uint32_t now, uint32_t before);
  void UpdateExtraBits(uint32_t now, uint32_t before);
  void UpdateDirection(uint32_t now, uint32_t before);
  void RestartHold(int index);
  uint16_t FramesSince(uint16_t start) const { return static_cast<uint16_t>(static_cast<uint16_t>(frame) - start); }
};

// The tracker over SharedInput, made by the start-up settings load.
extern vornSDK::VTL::smart_ptr<TButtonTracker> SharedButtonTracker;
