// The quit confirmation that Escape raises over any screen: "終了しますか？"
// with "はい" and "いいえ" in a window on black. While it is up every frame
// ends the loop stack's pass, so the screen beneath stands still and is not
// drawn. "はい", or Escape pressed again, ends the game; "いいえ" or cancel
// fades the window out and the screen beneath runs on in the same pass.
#pragma once

#include <cstdint>

#include "AppFrame/vornGameLoop.h"
#include "AppFrame/vornInput.h"
#include "Interface/TMenuCursor.h"
#include "dx/dx8_3d/vornSprite8.h"
#include "dx/dx8_3d/vornText8.h"

namespace vornSDK::AppFrame {
class CGameWnd;
}

class TQuitLoop : public vornSDK::AppFrame::CGameLoop {
 public:
  explicit TQuitLoop(vornSDK::AppFrame::CGameWnd* main);
  // The shared input device reports no buttons for its next 5 polls, so the
  // press that closed the question does not reach the screen beneath.
  ~TQuitLoop() override;

  uint32_t Update();
  void Draw();

  uint16_t GetChoice() const { return choice; }
  float GetFade() const { return fade; }
  bool IsOpen() const { return open != 0; }

 private:
  vornSDK::DX8::CSprite window;
  TMenuCursor cursor;
  // The application object: its loop stack, window and Destroy.
  vornSDK::AppFrame::CGameWnd* main;
  uint16_t choice = 1;
  float fade = 0.0f;
  // A copy of the shared device with its own key and button history.
  vornSDK::AppFrame::CInput input;
  uint8_t open = 1;
  // The question and the two choices, made once.
  vornSDK::DX8::CText8 texts[3];
};

// True while a quit confirmation exists.
bool IsQuitLoopOpen();
