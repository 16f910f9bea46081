// The first screen of the game: the logo fades in from black, stays and fades
// out; on its 201st update the title with its prologue takes over. No input
// shortens it.
#pragma once

#include <cstdint>

#include "AppFrame/vornGameLoop.h"
#include "dx/dx8_3d/vornCamera.h"
#include "dx/dx8_3d/vornSprite8.h"

namespace vornSDK::AppFrame {
class CGameWnd;
}

class TLogoLoop : public vornSDK::AppFrame::CGameLoop {
 public:
  static constexpr uint32_t Frames = 200;

  explicit TLogoLoop(vornSDK::AppFrame::CGameWnd* main);
  ~TLogoLoop() override = default;

  uint32_t GetFrameCounter() const { return frameCounter; }
  // The logo's alpha fraction on update c (1 to 200).
  static float LogoAlpha(uint32_t c);

 private:
  uint32_t Update();
  void Draw();

  // The application object: its loop stack, window and Destroy.
  vornSDK::AppFrame::CGameWnd* main;
  vornSDK::DX8::CCamera camera;
  uint32_t frameCounter = 0;
  vornSDK::DX8::CSprite logo;
};
