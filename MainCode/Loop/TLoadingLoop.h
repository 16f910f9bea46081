// The loop between two scenes: it runs the event command queues every frame,
// so that what a script queued after leaving the field goes on, takes the
// event manager's scene request and builds the loop of the scene asked for
// (0 a dungeon map, 1 a town map, 2 a town map after a dungeon, which first
// closes the dungeon run, 4 the title without its prologue, 5 the ending).
// It draws nothing: the window keeps the last presented frame.
#pragma once

#include <cstdint>
#include <string>

#include "AppFrame/vornGameLoop.h"
#include "dx/dx8_3d/vornCamera.h"

namespace vornSDK::AppFrame {
class CGameWnd;
}

class TLoadingLoop : public vornSDK::AppFrame::CGameLoop {
 public:
  // The field kind while it runs.
  static constexpr uint32_t LoadingFieldKind = 3;

  explicit TLoadingLoop(vornSDK::AppFrame::CGameWnd* owner);
  ~TLoadingLoop() override = default;

  uint32_t UpdateFrame();

  // The map of the last request for a field.
  const std::string& GetRequestedMap() const { return requestedMap; }
  vornSDK::DX8::CCamera& GetCamera() { return camera; }

 private:
  // The application object, whose loop stack receives the next loop.
  vornSDK::AppFrame::CGameWnd* owner;
  vornSDK::DX8::CCamera camera;
  std::string requestedMap;
};
