/*
 * Derives IsPlaying from the status bits and discards the null sound's reason.
 */
#include "dx/dx8_sound/vornSound8.h"

#include <dsound.h>

namespace vornSDK::Sound {

bool CSound8::IsPlaying() { return (GetStatus() & DSBSTATUS_PLAYING) != 0; }

CNullSound8::CNullSound8(const std::string&) {}

}  // namespace vornSDK::Sound
