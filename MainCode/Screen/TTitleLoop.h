// The title screen: a drifting background under a full-screen picture, the
// title, the subtitle, the new-game and load entries (the brighter one is
// selected; load only while a readable save exists) and the version text.
// Built from the logo it first plays the prologue, twenty rising lines that
// any button ends; more than 400 idle frames in the menu fade it out and play
// the prologue again. New game resets every manager and hands over to the
// opening; load reads the save and asks for its town map through the loading
// loop. A load that fails says so in a box and the title stays.
#pragma once

#include <cstdint>
#include <vector>

#include "AppFrame/vornGameLoop.h"
#include "dx/dx8_3d/vornCamera.h"
#include "dx/dx8_3d/vornSprite8.h"
#include "dx/dx8_3d/vornText8.h"

namespace vornSDK::AppFrame {
class CGameWnd;
}

class TTitleLoop : public vornSDK::AppFrame::CGameLoop {
 public:
  struct TPrologueLine {
    int32_t row;  // the top of its 20-pixel band in the prologue texture
    float y;
    float alpha;
  };
  using Updater = uint32_t (TTitleLoop::*)();

  TTitleLoop(vornSDK::AppFrame::CGameWnd* main, bool prologue);
  ~TTitleLoop() override = default;

  uint32_t UpdatePrologue();
  uint32_t UpdateMenuFadeIn();
  uint32_t UpdateMenu();
  uint32_t UpdateIdleFadeOut();
  uint32_t UpdateNewGame();
  uint32_t UpdateLoadGame();
  void Draw();

  Updater GetState() const { return state; }
  uint32_t GetFrameCounter() const { return frameCounter; }
  uint16_t GetCursor() const { return cursor; }
  const std::vector<TPrologueLine>& GetPrologueLines() const { return lines; }

 private:
  uint32_t Run() { return (this->*state)(); }
  void Enter(Updater next);
  void ReadInput();
  // The background and overlay alpha byte.
  void SetBackgroundAlpha(uint32_t alpha);
  // Title and subtitle at g, the selected entry at 255 g, the other at 128 g.
  void SetMenuAlpha(float g);
  // The shared fade-out of the idle, new-game and load states; true on its
  // last frame.
  bool FadeOut();
  void MovePrologueLines();

  // The application object: its loop stack, window and Destroy.
  vornSDK::AppFrame::CGameWnd* main;
  vornSDK::DX8::CCamera camera;
  uint32_t frameCounter = 0;
  vornSDK::DX8::CSprite title;
  vornSDK::DX8::CSprite subtitle;
  vornSDK::DX8::CSprite overlay;
  vornSDK::DX8::CSprite background;
  vornSDK::DX8::CSprite firstEntry;
  vornSDK::DX8::CSprite secondEntry;
  vornSDK::DX8::CSprite prologue;
  // "Ver1.1", made once so that a frame allocates nothing.
  vornSDK::DX8::CText8 version;
  uint16_t cursor = 0;
  bool skip = false;
  uint32_t skipFrames = 0;
  std::vector<TPrologueLine> lines;
  float backgroundOffset[2] = {0.0f, 0.0f};
  float backgroundSpeed[2] = {0.2f, 0.2f};
  Updater state;
};
