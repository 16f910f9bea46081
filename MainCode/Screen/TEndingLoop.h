// The ending: it clears the global flags 6 and 107, saves, resets every
// manager for a new game, then plays the staff roll to the ending music:
// eight pictures fade in and out on the left while the credit lines (strips of
// one credits image) rise, hold and leave on the right; a closing logo fills
// the screen and the to-be-continued picture stays up until the confirm
// button. After it has faded and a pause the logo screen takes over.
//
// The roll is one timeline built at construction: named sprites, named items
// (a sprite, a screen and a source rectangle, an opacity) and timed moves of
// the items' x, y and alpha; each item advances by its first pending move a
// frame, and a move takes its start from the item on its first active frame.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "AppFrame/vornGameLoop.h"
#include "MenuKit/TSpriteMove.h"
#include "dx/dx8_3d/vornCamera.h"
#include "dx/dx8_3d/vornSprite8.h"

namespace vornSDK::AppFrame {
class CGameWnd;
}

struct TEndingItem {
  vornSDK::DX8::CSprite* sprite = nullptr;  // of the ending's sprites, not owned
  float x = 0, y = 0;
  float width = 0, height = 0;
  int32_t sourceX = 0, sourceY = 0;
  int32_t sourceWidth = 0, sourceHeight = 0;
  float alpha = 0;
  uint32_t id = 0;  // from a process-wide counter, never reset
};

class TEndingLoop : public vornSDK::AppFrame::CGameLoop {
 public:
  explicit TEndingLoop(vornSDK::AppFrame::CGameWnd* main);
  ~TEndingLoop() override = default;

  uint32_t Update();
  void Draw();

  const std::map<std::string, TEndingItem>& GetItems() const { return items; }
  size_t GetMoveCount() const { return moves.size(); }

 private:
  void AddMove(const char* item, float x, float y, float alpha, uint16_t frames, uint16_t delay);
  void StepMoves();

  // The application object: its loop stack, window and Destroy.
  vornSDK::AppFrame::CGameWnd* main;
  vornSDK::DX8::CCamera camera;
  uint32_t frame = 0;
  std::map<std::string, vornSDK::DX8::CSprite> sprites;
  std::map<std::string, TEndingItem> items;
  std::list<TSpriteMove<TEndingItem>> moves;
};

// Updates of the running ending (they start its music) and its phase: 0
// running, 1 waiting for confirm, 2 closing. Both go back to 0 at the
// hand-over to the logo.
extern uint16_t endingFrames;
extern uint16_t endingPhase;
