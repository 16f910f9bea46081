// The small companion every character makes for itself: the states switch and
// step its motion (with gravity), turn it smoothly toward a direction and set
// its direction at once through it.
//
// Angles are about the vertical axis, in degrees from +z; a direction with a
// positive x has a negative angle.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornMesh8.h"

class TCharacter;

class TCharacterControl {
 public:
  explicit TCharacterControl(TCharacter* owner);
  virtual ~TCharacterControl();
  TCharacterControl(const TCharacterControl&) = delete;
  TCharacterControl& operator=(const TCharacterControl&) = delete;

  // Starts the motion at frame 0; nothing when it already plays or the main
  // mesh has no motions.
  void SetMotion(uint32_t motion);
  // One frame of the motion with gravity and the motion keys: true while it
  // goes on, false on the frame that reaches its end (and after, unless it
  // loops back to 0).
  bool StepMotion(bool loop);
  // One eighth of the remaining angle per call at rate 1, the short way round;
  // answers the new facing and turns the body when apply is set. A zero or
  // vertical direction answers (0, 0, 1) and turns nothing.
  D3DXVECTOR3 TurnToward(const D3DXVECTOR3* direction, bool apply, float rate);
  // Faces the horizontal direction at once; a zero or vertical direction
  // leaves the orientation as it was.
  void SetDirection(D3DXVECTOR3 direction);

  // The loop flag of scripted motions: the event commands that play and set
  // motions write it, the one that waits for a motion's end steps with it.
  uint8_t loopFlag = 1;

 private:
  TCharacter* owner;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> bodyNode;
  vornSDK::DX8::CMesh8** mainMesh;
};

// The horizontal angle of a facing, degrees in -180..180.
float FacingAngle(const D3DXVECTOR3& facing);
// Brings an angle in degrees into -180..180.
float WrapDegrees(float degrees);
