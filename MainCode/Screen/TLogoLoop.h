// The first screen of the game. For now a black screen that stays in front:
// the logo picture, its fades and the hand-over to the title come with the
// title screen.
#pragma once

#include <cstdint>

#include "AppFrame/vornGameLoop.h"

class TMainClass;

class TLogoLoop : public vornSDK::AppFrame::CGameLoop {
 public:
  explicit TLogoLoop(TMainClass* main);
  ~TLogoLoop() override = default;

  uint32_t GetFrameCounter() const { return frameCounter; }

 private:
  uint32_t Update();
  void Draw();

  TMainClass* main;
  uint32_t frameCounter = 0;
};
