// An item lying on a dungeon map, dropped by a defeated enemy or a barrel: the
// item's own mesh spinning slowly above a flat shadow. The hero takes it with
// the check button. A kind-1 item vanishes after 2800 frames (fading over the
// last 60), a kind-4 item never, any other after 1 to 3 nights' rests.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Item/TItem.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornMesh8.h"

class TDroppedItem {
 public:
  static constexpr uint32_t Lifetime = 2800;
  static constexpr uint32_t FadeFrames = 60;

  // The item filed under the serial, at the position on ground of the normal,
  // hung under the scene frame.
  TDroppedItem(uint32_t serial, const D3DXVECTOR3& position, const D3DXVECTOR3& normal,
               const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& scene);
  virtual ~TDroppedItem();
  TDroppedItem(const TDroppedItem&) = delete;
  TDroppedItem& operator=(const TDroppedItem&) = delete;

  // One frame: expiry, fade, spin, pick-up; true when the item has gone.
  bool Update();
  // A night's rest; true when the item has gone.
  bool Elapse();
  void Attach(const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& scene);
  void Detach();

  const vornSDK::VTL::smart_ptr<TItem>& GetItem() const { return item; }
  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetItemNode() const { return itemNode; }
  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetShadowNode() const { return shadowNode; }
  vornSDK::DX8::CMesh8* GetItemMesh() const { return itemMesh; }
  vornSDK::DX8::CMesh8* GetShadowMesh() const { return shadowMesh; }
  uint32_t GetDaysLeft() const { return daysLeft; }
  uint32_t GetFramesLeft() const { return framesLeft; }

 private:
  void BuildVisual();

  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> itemNode;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> shadowNode;
  vornSDK::DX8::CMesh8* itemMesh = nullptr;
  vornSDK::DX8::CMesh8* shadowMesh = nullptr;
  uint32_t daysLeft = 0;
  uint32_t framesLeft = Lifetime;
  vornSDK::VTL::smart_ptr<TItem> item;
  D3DXVECTOR3 groundNormal;
};

// The shadow every field object puts under itself: "shadow00_00.msh" in
// render mode 2000.
vornSDK::DX8::CMesh8 LoadFieldShadowMesh();
// The horizontal distance and the height difference of the hero to a point
// pass the check-button reach (within 1 across, 2 above or below).
bool WithinCheckReach(const D3DXVECTOR3& hero, const D3DXVECTOR3& point);
