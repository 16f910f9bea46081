// The millisecond clock of the play time and of the random seed: the SDK's
// shared tick clock (the multimedia timer when its resolution could be raised,
// else the tick count), or the clock source a test put in its place.
#pragma once

#include <cstdint>

uint32_t GetPlayClock();
