/*
 * Runs one frame as update, optional draw, then wait. Both callbacks are invoked unchecked, so the
 * setters replace an empty pointer with a do-nothing callback.
 */
#include "AppFrame/vornGameLoop.h"

#include "AppFrame/vornGameLoopStack.h"

namespace vornSDK::AppFrame {

CGameLoop::CGameLoop(uint32_t framesPerSecond, bool flag) : flag(flag), frameRate(framesPerSecond) {
  SetUpdater(LoopUpdater());
  SetRenderer(LoopRenderer());
}

CGameLoop::~CGameLoop() {
  renderer.release();
  updater.release();
}

void CGameLoop::SetUpdater(const LoopUpdater& next) {
  if (!next) {
    updater = LoopUpdater(new VTL::null_callback<uint32_t>);
  } else if (next.get_ref_object() != updater.get_ref_object()) {
    updater = next;
  }
}

void CGameLoop::SetRenderer(const LoopRenderer& next) {
  if (!next) {
    renderer = LoopRenderer(new VTL::null_callback<uint32_t>);
  } else if (next.get_ref_object() != renderer.get_ref_object()) {
    renderer = next;
  }
}

uint32_t CGameLoop::RunFrame() {
  uint32_t flags;
  {
    // The local pointer holds the callback while it runs, even if it installs another updater.
    LoopUpdater update = updater;
    update->invoke();
    flags = update->result;
  }
  // Lateness was set by the previous frame's Wait. A skip request wins over the request to draw
  // when late.
  const bool skip = (flags & FrameSkipDraw) || (frameRate.IsLate() && !(flags & FrameDrawWhenLate));
  if (!skip) {
    LoopRenderer draw = renderer;
    (*draw).invoke();
  }
  frameRate.Wait();
  return flags & ~(FrameDrawWhenLate | FrameSkipDraw);
}

bool CGameLoop::OnMessage(LRESULT*, HWND, UINT, WPARAM, LPARAM) { return false; }

}  // namespace vornSDK::AppFrame
