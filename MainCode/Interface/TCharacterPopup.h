// A number that pops up over a character in the dungeon: held still for 19
// frames, then cut by a bright streak whose halves slide apart until it goes
// at age 30. It stands at a fixed world point or follows a scene frame.
#pragma once

#include <d3dx8math.h>

#include <cstdint>
#include <vector>

#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornCamera.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornSprite8.h"

// Digits 0-9 (two bands of 16 x 16), the label plate (two bands of 64 x 8) and
// the streak (a band of 256 x 16).
using TDigitSet = std::vector<vornSDK::DX8::CSprite>;

class TCharacterPopup {
 public:
  static constexpr uint16_t Lifetime = 30;
  static constexpr uint16_t SplitAge = 20;
  static constexpr uint16_t StreakShrinkAge = 25;
  static constexpr uint32_t MaxValue = 9999;
  static constexpr size_t PlateSprite = 10;
  static constexpr size_t StreakSprite = 11;

  // Fixed at a world point.
  TCharacterPopup(uint32_t value, TDigitSet* digits, const D3DXVECTOR3& position);
  // Following the frame (plus the offset); starts at the frame's world
  // position. An empty frame raises CNullPointerException.
  TCharacterPopup(uint32_t value, TDigitSet* digits, const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& frame,
                  const D3DXVECTOR3& offset);
  virtual ~TCharacterPopup() = default;

  // Ages the popup by a frame; true once it has lived its 30 frames.
  bool IsFinished();
  // Nothing when the point (as the last draw left it) is out of view.
  void Draw(const vornSDK::DX8::CCamera& camera);

  uint32_t GetValue() const { return value; }
  uint16_t GetAge() const { return age; }
  bool IsFollowing() const { return following; }
  const D3DXVECTOR3& GetPosition() const { return position; }

 private:
  static D3DXVECTOR3 WorldPositionOf(const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& frame);

  uint32_t value;
  TDigitSet* digits;
  D3DXVECTOR3 position;
  uint16_t age = 0;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> frame;
  bool following = false;
  D3DXVECTOR3 offset{0.0f, 0.0f, 0.0f};
};
