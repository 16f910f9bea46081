// A scroll arrow that swings two pixels back and forth beside a list, or a
// point that spins in place. The menus show and hide it through its opacity
// and place it through x and y.
#pragma once

#include <cstdint>
#include <string>

#include "Interface/TTween.h"
#include "dx/dx8_3d/vornSprite8.h"

class TArrowMarker {
 public:
  static constexpr int32_t SwingFrames = 20;
  static constexpr int32_t SpinFrames = 65;
  static constexpr int HeadStartSteps = 10;

  // With a head start the marker begins half a swing ahead, so that the two
  // arrows of a pair swing in opposite directions.
  TArrowMarker(const std::string& textureName, bool vertical, bool headStart, bool spinning);
  virtual ~TArrowMarker() = default;

  void SetPosition(int32_t x, int32_t y);
  void Update() { angle.Step(); }
  // Nothing while the opacity is 0 or below; above 1 it counts as 1.
  void Draw();

  float GetAngle() const { return angle.Value(); }

  float opacity = 0.0f;
  float x = 0.0f;
  float y = 0.0f;

 private:
  TLoopTween angle;
  vornSDK::DX8::CSprite sprite;
  bool vertical;
  bool spinning;
};
