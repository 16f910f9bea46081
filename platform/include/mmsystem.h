// Multimedia system declarations: the multimedia timer, and (below) the game-pad
// interface. Include after or without <windows.h>; it needs only the base types.
#pragma once

#include "win32/base.h"

// ---------------------------------------------------------------------------
// Result codes shared by the multimedia functions.
// ---------------------------------------------------------------------------
typedef UINT MMRESULT;

#define MMSYSERR_BASE 0
#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR (MMSYSERR_BASE + 1)
#define MMSYSERR_BADDEVICEID (MMSYSERR_BASE + 2)
#define MMSYSERR_NODRIVER (MMSYSERR_BASE + 6)
#define MMSYSERR_NOMEM (MMSYSERR_BASE + 7)
#define MMSYSERR_INVALPARAM (MMSYSERR_BASE + 11)

// ---------------------------------------------------------------------------
// Multimedia timer.
// timeGetTime counts milliseconds on the same monotonic clock as GetTickCount,
// 32-bit and wrapping. Linux timers already run at millisecond resolution, so
// timeBeginPeriod/timeEndPeriod only check and count their calls.
// ---------------------------------------------------------------------------
#define TIMERR_BASE 96
#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO (TIMERR_BASE + 1)
#define TIMERR_STRUCT (TIMERR_BASE + 33)

typedef struct timecaps_tag {
  UINT wPeriodMin;
  UINT wPeriodMax;
} TIMECAPS, *PTIMECAPS, *LPTIMECAPS;

DWORD WINAPI timeGetTime();
// TIMERR_NOCANDO for a null record or a size other than sizeof(TIMECAPS).
MMRESULT WINAPI timeGetDevCaps(LPTIMECAPS caps, UINT size);
// TIMERR_NOCANDO for a period outside the capabilities; timeEndPeriod also for a
// period without a matching timeBeginPeriod.
MMRESULT WINAPI timeBeginPeriod(UINT period);
MMRESULT WINAPI timeEndPeriod(UINT period);
