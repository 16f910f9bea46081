/*
 * Loads the kept x87 control word into the calling thread's unit.
 */
#include "dx/dx8_3d/vornFpuControlWord.h"

#include <platform/fpu.h>

namespace vornSDK::DX8 {

void CFpuControlWord::Apply() const {
  platform::FpuClearExceptions();
  // Read before the unit is initialised, which resets it: current 0x027F and word 0x003F make
  // 0x007F.
  const uint16_t current = platform::FpuGetControlWord();
  const uint16_t wanted = static_cast<uint16_t>((current & 0xE0C0) | word);
  platform::FpuInitialize();
  platform::FpuClearExceptions();
  platform::FpuSetControlWord(wanted);
  platform::FpuClearExceptions();
}

}  // namespace vornSDK::DX8
