// The game's own render mode 4200, drawn after every other mode (modes draw
// in id order) over a depth buffer cleared for it, so that what is queued in
// it (the event actors' meshes) lies over the finished 3D scene, depth-tested
// only against itself. The 2D layer is drawn later still.
#pragma once

#include <cstdint>

#include "dx/dx8_3d/vornRenderMode.h"

inline constexpr uint16_t ForegroundRenderModeId = 4200;

class TForegroundRenderMode : public vornSDK::DX8::CRenderMode {
 public:
  TForegroundRenderMode();
  // Clears the depth buffer (never the colour) before the recorded state
  // block; a failed clear draws nothing this frame.
  bool ApplyState() override;
  // In the order queued, unsorted.
  void DrawRecords() override;
};
