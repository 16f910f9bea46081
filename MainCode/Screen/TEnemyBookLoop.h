// The monster book as a screen of its own, pushed in front of the field loop,
// which stands paused beneath it until the book removes itself. For now the
// book closes in its first frame.
#pragma once

#include <cstdint>

#include "AppFrame/vornGameLoop.h"

class TEnemyBookLoop : public vornSDK::AppFrame::CGameLoop {
 public:
  TEnemyBookLoop();
  uint32_t Update();
};
