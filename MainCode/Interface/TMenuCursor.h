// The menu cursor: a sparkling pointer that glides to the row a menu selects.
// Its centre circles the cursor position once a spin cycle while two sparkles
// flicker, turn and stretch at random every frame.
#pragma once

#include <cstdint>

#include "Interface/TTween.h"
#include "dx/dx8_3d/vornSprite8.h"

class TMenuCursor {
 public:
  static constexpr int32_t GlideFrames = 20;
  static constexpr int32_t SpinFrames = 60;

  TMenuCursor();
  virtual ~TMenuCursor() = default;

  // A glide from where the cursor stands now to (x, y) over 20 updates.
  void MoveTo(int32_t x, int32_t y);
  // A glide from (x0, y0), where the cursor jumps, to (x1, y1).
  void MoveFromTo(int32_t x0, int32_t x1, int32_t y0, int32_t y1);
  // One frame: the spin, then the x glide, then the y glide.
  void Update();
  // Queues the two sparkles; takes six numbers of the shared generator.
  void Draw();

  float GetX() const { return xMove.current; }
  float GetY() const { return yMove.current; }
  float GetSpin() const { return spin.Value(); }
  const TTween& GetXMove() const { return xMove; }
  const TTween& GetYMove() const { return yMove; }

 private:
  static void Glide(TTween& move);

  TTween xMove;
  TTween yMove;
  TLoopTween spin;
  vornSDK::DX8::CSprite sprite;
};
