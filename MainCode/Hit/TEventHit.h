// An event object's body in the hit system: a sphere or a box on the object's
// frame that attacks passing its filter strike. A blow plays its sound and
// effect and counts down the hits left; the last one sets the hit byte, which
// the owning trigger fires on. The hit manager registers it under its id,
// which comes from the counter that numbers characters.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"

class THit;

class TEventHit {
 public:
  // Filter modes of AcceptsHit.
  static constexpr uint8_t ModeEffectHit = 1;
  static constexpr uint8_t ModeElement = 2;
  // Shapes.
  static constexpr uint8_t NoBody = 0;
  static constexpr uint8_t BoxBody = 1;
  static constexpr uint8_t SphereBody = 2;

  // Filter mode 1: only effect-hit rows carrying the filter value; 2: only
  // attributes (0-6) whose bit is set in the filter value. No body yet.
  TEventHit(uint32_t side, uint32_t effectId, uint16_t hitsLeft, uint8_t filterMode, uint32_t filterValue);
  virtual ~TEventHit() = default;

  void SetSphere(const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& frame, float radius);
  // Half of the size times the scale, component by component.
  void SetBox(const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& frame, const D3DXVECTOR3& size,
              const D3DXVECTOR3& scale);

  // The key under which the object is registered and booked.
  uint32_t GetId() const { return id; }
  uint32_t GetOwnerId() const { return id; }
  void SetOwnerId(uint32_t newId) { id = newId; }
  // Hits of this side pass the object by.
  uint32_t GetSide() const { return side; }
  bool AcceptsHit(const THit& hit) const;
  // The hit volume against the body; a body-less object raises. A touch
  // places the hit's effect matrix by the row's placement kind.
  virtual bool HitCheckBody(THit& hit);
  // Unless already struck: the row's sound, the effect, then one hit less.
  virtual void ReceiveHit(THit& hit);

  uint8_t IsHit() const { return hitByte; }
  // Struck (a switched-off body counts as struck).
  void MarkHit() { hitByte = 1; }
  // Clears the hit byte while hits are left; answers it as it was.
  uint8_t Rearm();

  uint8_t GetShape() const { return shape; }
  float GetRadius() const { return radius; }
  const D3DXVECTOR3& GetHalfExtents() const { return halfExtents; }
  uint32_t GetEffectId() const { return effectId; }
  uint16_t GetHitsLeft() const { return hitsLeft; }
  uint8_t GetFilterMode() const { return filterMode; }
  uint32_t GetFilterValue() const { return filterValue; }
  bool HasAttribute(uint8_t index) const { return index < 7 && attributeFlags[index] != 0; }

 private:
  bool CollisionSphereCommon(THit& hit);
  bool CollisionBoxCommon(THit& hit);
  // The effect the blow shows: the object's own, the row's, else by class.
  uint32_t ChooseEffect(const THit& hit) const;
  void ShowEffect(THit& hit, uint32_t effectNo);

  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> frame;
  uint8_t shape = NoBody;
  float radius = 0.0f;
  D3DXVECTOR3 halfExtents{0.0f, 0.0f, 0.0f};
  uint32_t id;
  uint32_t side;
  uint16_t hitsLeft;
  uint8_t filterMode;
  uint32_t filterValue;
  uint8_t attributeFlags[7] = {0, 0, 0, 0, 0, 0, 0};
  uint8_t hitByte = 0;
  uint32_t effectId;
};
