// Game pads for the multimedia joystick interface: SDL joysticks with the
// display backend, pads set by the test API with the headless one.
#include <SDL2/SDL.h>

#include <mmsystem.h>

#include <array>
#include <cstdio>
#include <cstring>

#include <platform/codepage.h>
#include <platform/user_testing.h>

#include "user_internal.h"

namespace platform::user {
namespace {

constexpr UINT kPadIds = 16;

// Shared by the test setters and the joyGet calls, with the mutex guarding the other fields. The
// arrays are indexed by joystick id, so an id must be below kPadIds before it gets here.
struct Pads {
  std::mutex mutex;
  bool sdlTried = false;
  bool sdlReady = false;
  std::array<SDL_Joystick*, kPadIds> open{};
  std::array<bool, kPadIds> injectedPresent{};
  std::array<testing::PadState, kPadIds> injected{};
};

// Allocated once and never freed, so a call made during exit still finds a live mutex and table.
Pads& GetPads() {
  static Pads* pads = new Pads;
  return *pads;
}

bool UsesSdl() { return std::strcmp(GetBackend().Name(), "sdl") == 0; }

// The caller holds pads.mutex.
bool EnsureSdl(Pads& pads) {
  if (!pads.sdlTried) {
    // Set before the attempt, so a failed start is reported once and not repeated at every poll.
    pads.sdlTried = true;
    // Without the hint SDL holds back joystick input while the program has no focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    pads.sdlReady = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    if (!pads.sdlReady) std::fprintf(stderr, "platform: joyGetPosEx: SDL joystick: %s\n", SDL_GetError());
  }
  return pads.sdlReady;
}

// The caller holds pads.mutex; answers the open joystick of the id or null.
SDL_Joystick* SdlPad(Pads& pads, UINT id) {
  if (!EnsureSdl(pads)) return nullptr;
  // Refreshes the joystick state on each query, so the values do not depend on an SDL event loop
  // running.
  SDL_JoystickUpdate();
  // A reference into the table, so closing and opening below change the stored slot itself.
  SDL_Joystick*& joystick = pads.open[id];
  // A pad that was pulled out is closed and its slot emptied, which lets another one be opened
  // under the same id in the same call.
  if (joystick && !SDL_JoystickGetAttached(joystick)) {
    SDL_JoystickClose(joystick);
    joystick = nullptr;
  }
  // The id serves as SDL's device index. With two pads attached, id 2 stays null and the callers
  // answer JOYERR_UNPLUGGED.
  if (!joystick && static_cast<int>(id) < SDL_NumJoysticks()) joystick = SDL_JoystickOpen(static_cast<int>(id));
  return joystick;
}

// Shifts SDL's signed range to the unsigned one of JOYINFOEX: -32768 becomes 0, 0 becomes 32768
// and 32767 becomes 65535. An axis the pad lacks reads as centred.
DWORD AxisPosition(SDL_Joystick* joystick, int axis) {
  if (axis >= SDL_JoystickNumAxes(joystick)) return 32768;
  return static_cast<DWORD>(static_cast<int>(SDL_JoystickGetAxis(joystick, axis)) + 32768);
}

// Angles are hundredths of a degree clockwise from up, so right is 9000. A centred hat falls to
// the default.
DWORD HatAngle(Uint8 hat) {
  switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return JOY_POVCENTERED;
  }
}

// Counts the set bits, since each pass clears the lowest one: binary 1011 goes to 1010, 1000 and
// 0, which makes three.
DWORD ButtonNumber(DWORD buttons) {
  DWORD count = 0;
  for (; buttons; buttons &= buttons - 1) ++count;
  return count;
}

}  // namespace
}  // namespace platform::user

namespace platform::testing {

void SetPad(UINT id, const PadState& state) {
  // An id outside the table is ignored silently.
  if (id >= platform::user::kPadIds) return;
  auto& pads = platform::user::GetPads();
  std::lock_guard<std::mutex> lock(pads.mutex);
  pads.injected[id] = state;
  pads.injectedPresent[id] = true;
}

void RemovePad(UINT id) {
  if (id >= platform::user::kPadIds) return;
  auto& pads = platform::user::GetPads();
  std::lock_guard<std::mutex> lock(pads.mutex);
  // Only the presence flag is cleared. The old state stays in the array but is not read until
  // SetPad overwrites it.
  pads.injectedPresent[id] = false;
}

}  // namespace platform::testing

using namespace platform::user;

// The number of ids, not of attached pads; a caller learns which ones exist from JOYERR_UNPLUGGED.
UINT WINAPI joyGetNumDevs() { return kPadIds; }

MMRESULT WINAPI joyGetPosEx(UINT joyId, LPJOYINFOEX info) {
  // The caller must fill in dwSize beforehand; any other size is refused before a field is
  // written.
  if (joyId >= kPadIds || !info || info->dwSize != sizeof(JOYINFOEX)) return JOYERR_PARMS;
  const bool sdl = UsesSdl();
  Pads& pads = GetPads();
  std::lock_guard<std::mutex> lock(pads.mutex);
  DWORD x, y, z, r, u, v, buttons, pov;
  if (sdl) {
    SDL_Joystick* joystick = SdlPad(pads, joyId);
    if (!joystick) return JOYERR_UNPLUGGED;
    x = AxisPosition(joystick, 0);
    y = AxisPosition(joystick, 1);
    z = AxisPosition(joystick, 2);
    r = AxisPosition(joystick, 3);
    u = AxisPosition(joystick, 4);
    v = AxisPosition(joystick, 5);
    buttons = 0;
    // The button mask has 32 bits, so further buttons are dropped and the shift below stays in
    // range.
    const int count = std::min(SDL_JoystickNumButtons(joystick), 32);
    for (int i = 0; i < count; ++i)
      if (SDL_JoystickGetButton(joystick, i)) buttons |= 1u << i;
    pov = SDL_JoystickNumHats(joystick) > 0 ? HatAngle(SDL_JoystickGetHat(joystick, 0)) : JOY_POVCENTERED;
  } else {
    if (!pads.injectedPresent[joyId]) return JOYERR_UNPLUGGED;
    const auto& pad = pads.injected[joyId];
    x = pad.x;
    y = pad.y;
    z = pad.z;
    r = pad.r;
    // The injected state is read for four axes only, so the other two rest at the centre.
    u = v = 32768;
    buttons = pad.buttons;
    pov = pad.pov;
  }
  // Only the fields asked for are written; the others keep what the caller had in them.
  const DWORD flags = info->dwFlags;
  if (flags & JOY_RETURNX) info->dwXpos = x;
  if (flags & JOY_RETURNY) info->dwYpos = y;
  if (flags & JOY_RETURNZ) info->dwZpos = z;
  if (flags & JOY_RETURNR) info->dwRpos = r;
  if (flags & JOY_RETURNU) info->dwUpos = u;
  if (flags & JOY_RETURNV) info->dwVpos = v;
  if (flags & JOY_RETURNBUTTONS) {
    info->dwButtons = buttons;
    info->dwButtonNumber = ButtonNumber(buttons);
  }
  if (flags & (JOY_RETURNPOV | JOY_RETURNPOVCTS)) info->dwPOV = pov;
  return JOYERR_NOERROR;
}

MMRESULT WINAPI joyGetDevCapsA(UINT_PTR joyId, LPJOYCAPSA caps, UINT size) {
  if (!caps || size != sizeof(JOYCAPSA)) return MMSYSERR_INVALPARAM;
  if (joyId >= kPadIds) return MMSYSERR_NODRIVER;
  const bool sdl = UsesSdl();
  Pads& pads = GetPads();
  std::lock_guard<std::mutex> lock(pads.mutex);
  // The zeroes matter further down: wCaps is built up with |=, the minimum values stay 0, and the
  // name gets its terminator from here.
  std::memset(caps, 0, sizeof(JOYCAPSA));
  std::string name;
  UINT axes = 0, buttons = 0;
  bool pov = false;
  if (sdl) {
    SDL_Joystick* joystick = SdlPad(pads, static_cast<UINT>(joyId));
    if (!joystick) return JOYERR_UNPLUGGED;
    const char* sdlName = SDL_JoystickName(joystick);
    name = sdlName ? platform::Cp932FromUtf8(sdlName) : "";
    // Six is the number of axes joyGetPosEx can report.
    axes = static_cast<UINT>(std::min(SDL_JoystickNumAxes(joystick), 6));
    buttons = static_cast<UINT>(std::min(SDL_JoystickNumButtons(joystick), 32));
    pov = SDL_JoystickNumHats(joystick) > 0;
  } else {
    if (!pads.injectedPresent[joyId]) return JOYERR_UNPLUGGED;
    const auto& pad = pads.injected[joyId];
    name = pad.name;
    axes = pad.axes;
    buttons = pad.buttonCount;
    pov = pad.hasPov;
  }
  // Copies at most MAXPNAMELEN - 1 bytes, so the last byte stays zero and ends a long name.
  std::strncpy(caps->szPname, name.c_str(), MAXPNAMELEN - 1);
  // The top of the range that AxisPosition produces.
  caps->wXmax = caps->wYmax = caps->wZmax = caps->wRmax = caps->wUmax = caps->wVmax = 65535;
  caps->wNumButtons = buttons;
  caps->wMaxButtons = 32;
  caps->wPeriodMin = 10;
  caps->wPeriodMax = 1000;
  caps->wNumAxes = axes;
  caps->wMaxAxes = 6;
  // X and Y have no capability bit, so the flags start with the third axis. Four axes set
  // JOYCAPS_HASZ and JOYCAPS_HASR.
  if (axes > 2) caps->wCaps |= JOYCAPS_HASZ;
  if (axes > 3) caps->wCaps |= JOYCAPS_HASR;
  if (axes > 4) caps->wCaps |= JOYCAPS_HASU;
  if (axes > 5) caps->wCaps |= JOYCAPS_HASV;
  if (pov) caps->wCaps |= JOYCAPS_HASPOV | JOYCAPS_POV4DIR;
  return JOYERR_NOERROR;
}
