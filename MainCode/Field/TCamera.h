// The third-person camera of the dungeon and town loops. It follows a point
// above and a little ahead of the hero, keeps a distance and an elevation
// that grow as the hero turns to face it, turns by what the loops ask, keeps
// its eye out of walls through the map's camera world, shakes on request, and
// places and turns the loop's view node, from which the loop's SDK camera
// takes its view.
//
// Angles are degrees; y is up; the yaw is the horizontal direction from the
// target to the eye, measured from +x toward +z. A camera at distance d,
// elevation e and yaw w from the target T has its eye at
// T + d (cos e cos w, sin e, cos e sin w).
//
// Every matrix argument is the loops' target matrix: the hero's transform with
// its z row negated (so that row points the way the hero faces) and its
// translation raised by 1.2.
//
// Each frame the loops run one update with the target matrix, hand the view
// direction to the hero's pad input, call Follow with their scene root, then
// update their SDK camera from the view node.
//
// When the eye has collapsed onto the target (a wall right at the target),
// the camera keeps its previous yaw, eye and view direction instead of
// normalising a zero offset: no invalid number enters its state.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "Map/TCollisionModel.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornCamera.h"
#include "dx/dx8_3d/vornFrame.h"

class TMapCollision;

class TCamera {
 public:
  // The loops' distances and elevations.
  static constexpr float NearDistance = 6.0f;
  static constexpr float FarDistance = 7.0f;
  static constexpr float NearElevation = 5.0f;
  static constexpr float FarElevation = 15.0f;

  // The loop's view node ("Camera") and target node ("Target", holding the
  // target matrix already), the loop's SDK camera and the map's camera world.
  // The yaw starts opposite the hero's facing; the eye is placed at once.
  TCamera(vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> viewNode,
          vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> targetNode, vornSDK::DX8::CCamera* viewCamera,
          float nearDistance, float farDistance, float nearElevation, float farElevation,
          vornSDK::VTL::smart_ptr<TMapCollision> cameraWorld);
  // The members go in reverse order: the camera world, the eye, the view node,
  // then the target node.
  ~TCamera() = default;
  TCamera(const TCamera&) = delete;
  TCamera& operator=(const TCamera&) = delete;

  // The ordinary update, once a frame.
  void Update(const D3DXMATRIX& target);
  // Close behind the hero at once, turned by hand; no wall test.
  void UpdateFreeLook(const D3DXMATRIX& target);
  // Puts the camera behind the hero at the given yaw.
  void ResetBehind(const D3DXMATRIX& target, float yaw);
  // Adds to the turn the next update applies.
  void Turn(float degrees);
  // Places the view node 0.4 behind the eye and turns it toward the target
  // (lifted or lowered by a running shake) in the space of `space`; counts
  // the shake's frames.
  void Follow(vornSDK::DX8::CFrame* space);
  // The horizontal unit direction from the view node to the target.
  D3DXVECTOR3* GetViewDirection(D3DXVECTOR3* out) const;
  void GetEyePosition(D3DXVECTOR3* out) const;
  // Kind 1 shakes the target up and down, fading over `frames`; other kinds
  // only count their frames. The strength is taken 1.3 times; the last value
  // is not read. A length of 0 is ignored.
  void Shake(uint8_t kind, uint16_t frames, float strength, uint32_t unused = 0);

  // v = a + b brought into [-180, 180] (the bounds themselves stay).
  static float WrapDegrees(float a, float b);

  // The steps of the operations (T the target node's position and E the eye's,
  // read when the step starts).
  // The yaw of E seen from T.
  void MeasureYaw();
  // E from T, the distance, the elevation and the yaw.
  void PlaceEye();
  // Distance and elevation goals from how far the hero faces away from the
  // eye; smooth moves each value by 1/30 of its gap, else it takes the goal.
  void AdaptToFacing(bool smooth);
  void AdaptElevation(bool smooth);
  void AdaptDistance(bool smooth);
  // Moves the target node toward a point a little ahead of the hero (behind
  // it when not smooth), kept out of the camera world by a sphere of the
  // radius; the point rises while the eye is closer than the near distance.
  void MoveTarget(const D3DXMATRIX& target, bool smooth, float radius);
  // The target node at the matrix, kept out of the camera world.
  void PlaceTarget(const D3DXMATRIX& target, float radius);
  // Pulls E toward T until a sphere of radius 0.5 swept from T along the
  // horizontal offset clears the camera world; true when the sweep touched.
  bool AvoidWalls();
  // Counts a frame of the shake; at its length the shake ends.
  void TickShake();

  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetTargetNode() const { return targetNode; }
  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetViewNode() const { return viewNode; }
  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetEyeNode() const { return eye; }
  vornSDK::DX8::CCamera* GetViewCamera() const { return viewCamera; }
  float GetDistance() const { return distance; }
  void SetDistance(float value) { distance = value; }
  float GetElevation() const { return elevation; }
  void SetElevation(float value) { elevation = value; }
  float GetYaw() const { return yaw; }
  float GetPendingTurn() const { return pendingTurn; }
  uint8_t GetShakeKind() const { return shakeKind; }
  uint16_t GetShakeFrame() const { return shakeFrame; }
  uint16_t GetShakeLength() const { return shakeLength; }
  float GetShakeStrength() const { return shakeStrength; }

 private:
  D3DXVECTOR3 TargetPosition() const { return targetNode->GetPosition(); }
  D3DXVECTOR3 EyePosition() const { return eye->GetPosition(); }
  // |T - E|.
  float MeasureDistance() const;
  // PlaceEye, AvoidWalls, then the distance measured again; true when the
  // walls were touched.
  bool SettleEye();
  // The facing step for the values chosen.
  void Adapt(bool smooth, bool adaptElevation, bool adaptDistance);

  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> targetNode;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> viewNode;
  vornSDK::DX8::CCamera* viewCamera;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> eye;
  float nearDistance;
  float farDistance;
  float nearElevation;
  float farElevation;
  float pendingTurn = 0.0f;
  float distance;
  float elevation;
  float yaw = 0.0f;
  uint8_t shakeKind = 0;
  uint16_t shakeFrame = 0;
  uint16_t shakeLength = 0;
  float shakeStrength = 0.0f;
  vornSDK::VTL::smart_ptr<TMapCollision> cameraWorld;
  // The last horizontal view direction that could be measured; answered while
  // the eye sits on the target.
  D3DXVECTOR3 viewDirection{0.0f, 0.0f, 1.0f};
};
