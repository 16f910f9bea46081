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

// ---------------------------------------------------------------------------
// Game pads. Ids 0 to 15 name the pads in the order the system found them;
// axes read 0 to 65535 with the centre at 32768, buttons are bits (button 1 is
// bit 0).
// ---------------------------------------------------------------------------
#define JOYERR_BASE 160
#define JOYERR_NOERROR 0
#define JOYERR_PARMS (JOYERR_BASE + 5)
#define JOYERR_NOCANDO (JOYERR_BASE + 6)
#define JOYERR_UNPLUGGED (JOYERR_BASE + 7)

#define JOYSTICKID1 0
#define JOYSTICKID2 1

#define JOY_RETURNX 0x00000001u
#define JOY_RETURNY 0x00000002u
#define JOY_RETURNZ 0x00000004u
#define JOY_RETURNR 0x00000008u
#define JOY_RETURNU 0x00000010u
#define JOY_RETURNV 0x00000020u
#define JOY_RETURNPOV 0x00000040u
#define JOY_RETURNBUTTONS 0x00000080u
#define JOY_RETURNRAWDATA 0x00000100u
#define JOY_RETURNPOVCTS 0x00000200u
#define JOY_RETURNCENTERED 0x00000400u
#define JOY_USEDEADZONE 0x00000800u
#define JOY_RETURNALL (JOY_RETURNX | JOY_RETURNY | JOY_RETURNZ | JOY_RETURNR | JOY_RETURNU | JOY_RETURNV | JOY_RETURNPOV | JOY_RETURNBUTTONS)

#define JOY_POVCENTERED 0xFFFFu
#define JOY_POVFORWARD 0u
#define JOY_POVRIGHT 9000u
#define JOY_POVBACKWARD 18000u
#define JOY_POVLEFT 27000u

#define JOYCAPS_HASZ 0x0001u
#define JOYCAPS_HASR 0x0002u
#define JOYCAPS_HASU 0x0004u
#define JOYCAPS_HASV 0x0008u
#define JOYCAPS_HASPOV 0x0010u
#define JOYCAPS_POV4DIR 0x0020u
#define JOYCAPS_POVCTS 0x0040u

#define MAXPNAMELEN 32
#define MAX_JOYSTICKOEMVXDNAME 260

typedef struct joyinfoex_tag {
  DWORD dwSize;  // sizeof(JOYINFOEX)
  DWORD dwFlags;
  DWORD dwXpos;
  DWORD dwYpos;
  DWORD dwZpos;
  DWORD dwRpos;
  DWORD dwUpos;
  DWORD dwVpos;
  DWORD dwButtons;
  DWORD dwButtonNumber;
  DWORD dwPOV;
  DWORD dwReserved1;
  DWORD dwReserved2;
} JOYINFOEX, *PJOYINFOEX, *LPJOYINFOEX;

typedef struct tagJOYCAPSA {
  WORD wMid;
  WORD wPid;
  CHAR szPname[MAXPNAMELEN];
  UINT wXmin;
  UINT wXmax;
  UINT wYmin;
  UINT wYmax;
  UINT wZmin;
  UINT wZmax;
  UINT wNumButtons;
  UINT wPeriodMin;
  UINT wPeriodMax;
  UINT wRmin;
  UINT wRmax;
  UINT wUmin;
  UINT wUmax;
  UINT wVmin;
  UINT wVmax;
  UINT wCaps;
  UINT wMaxAxes;
  UINT wNumAxes;
  UINT wMaxButtons;
  CHAR szRegKey[MAXPNAMELEN];
  CHAR szOEMVxD[MAX_JOYSTICKOEMVXDNAME];
} JOYCAPSA, *PJOYCAPSA, *LPJOYCAPSA;

static_assert(sizeof(JOYINFOEX) == 52 && sizeof(JOYCAPSA) == 404, "game-pad records keep their Win32 sizes");

// The number of pad ids (16), whether or not a pad is connected.
UINT WINAPI joyGetNumDevs();
// JOYERR_PARMS for an id above 15, a null record or a wrong dwSize;
// JOYERR_UNPLUGGED when no pad has that id.
MMRESULT WINAPI joyGetPosEx(UINT joyId, LPJOYINFOEX info);
// MMSYSERR_INVALPARAM for a null record or a size other than sizeof(JOYCAPSA),
// MMSYSERR_NODRIVER for an id above 15, JOYERR_UNPLUGGED when no pad has it.
MMRESULT WINAPI joyGetDevCapsA(UINT_PTR joyId, LPJOYCAPSA caps, UINT size);
#define joyGetDevCaps joyGetDevCapsA
