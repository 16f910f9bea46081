// The loop between two scenes: it runs the event command queues every frame,
// takes the event manager's scene request and builds the loop of the scene
// asked for (4 the title without its prologue, 5 the ending). The dungeon
// and town loops do not exist yet: a request for a map is logged with the
// map's name, one black frame is drawn and the title takes over, so that the
// front end can be played through.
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
  explicit TLoadingLoop(vornSDK::AppFrame::CGameWnd* owner);
  ~TLoadingLoop() override = default;

  uint32_t UpdateFrame();

  // The map of the last request for a field, for the field loops to come.
  const std::string& GetRequestedMap() const { return requestedMap; }

 private:
  void Draw();

  // The application object, whose loop stack receives the next loop.
  vornSDK::AppFrame::CGameWnd* owner;
  vornSDK::DX8::CCamera camera;
  std::string requestedMap;
  // A field was asked for: this frame is drawn black, the title follows.
  bool fieldRequested = false;
};
