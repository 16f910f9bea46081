// The quit confirmation that Escape raises over any screen. For now the
// question is not drawn (a black screen): Escape pressed again or the confirm
// button ends the game, the cancel button closes it. While it is up every
// frame ends the loop stack's pass, so the screen beneath stands still.
#pragma once

#include <cstdint>

#include "AppFrame/vornGameLoop.h"
#include "AppFrame/vornInput.h"

class TMainClass;

class TQuitLoop : public vornSDK::AppFrame::CGameLoop {
 public:
  explicit TQuitLoop(TMainClass* main);
  // The shared input device reports no buttons for its next 5 polls, so the
  // press that closed the question does not reach the screen beneath.
  ~TQuitLoop() override;

 private:
  uint32_t Update();
  void Draw();

  TMainClass* main;
  // A copy of the shared device with its own key and button history.
  vornSDK::AppFrame::CInput input;
};

// True while a quit confirmation exists.
bool IsQuitLoopOpen();
