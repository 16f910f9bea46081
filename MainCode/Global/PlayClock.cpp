/*
 * Reads the SDK clock; unsigned differences between readings survive one 32-bit wrap.
 */
#include "Global/PlayClock.h"

#include "AppFrame/vornTickTimer.h"

uint32_t GetPlayClock() { return vornSDK::AppFrame::ClockNow(); }
