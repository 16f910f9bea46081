// The x87 control word the device wants on its thread: kept here and loaded
// on request (after the device is made, and again whenever the game window
// becomes active, since drivers and other programs may change it).
#pragma once

#include <cstdint>

namespace vornSDK::DX8 {

class CFpuControlWord {
 public:
  // Bits that a kept word may carry: exception masks, precision, rounding,
  // infinity control.
  static constexpr uint16_t Meaningful = 0x1F3F;

  explicit CFpuControlWord(uint16_t word = 0x003F) : word(word) {}

  void Set(uint16_t value) { word = value; }
  void SetMasked(uint32_t value) { word = static_cast<uint16_t>(value & Meaningful); }
  uint16_t Get() const { return word; }

  // Loads the kept bits into the calling thread's unit; the bits outside the
  // meaningful mask keep their current values.
  void Apply() const;

 private:
  uint16_t word;
};

}  // namespace vornSDK::DX8
