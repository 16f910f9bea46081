// One placed picture of a menu screen: a window frame by its size name, a
// socket hole, an icon or a coloured bar, named by the short name of the
// interface manager's sprite table and sharing that sprite.
#pragma once

#include <cstdint>
#include <string>

#include "dx/dx8_3d/vornSprite8.h"

class TMenuWindow {
 public:
  static constexpr uint32_t ArriveSe = 9;

  // Drawn at the texture's size.
  TMenuWindow(const std::string& name, const std::string& sizeName, float x, float y, float alpha, uint32_t extra,
              uint32_t mode);
  // Drawn at the given size; the record's name stays empty.
  TMenuWindow(const std::string& sizeName, float x, float y, float alpha, float width, float height, uint32_t extra,
              uint32_t mode);

  // The window sound, for a framed window as it comes into view.
  void OnArrive();
  // Queues the record: nothing at alpha 0 or below, above 1 it counts as 1.
  void Draw();

  // True for the seven window frames that sound as they arrive.
  static bool IsSoundingFrame(const std::string& sizeName);

  std::string name;
  vornSDK::DX8::CSprite* frame = nullptr;
  float alpha = 0.0f;
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  uint32_t mode = 0;
  uint32_t extra = 0;
  bool soundFlag = false;
};
