// The shared model set of one monster kind, built once and shared by every
// character of that kind.
#pragma once

#include <string>

#include "Animation/TAnimationList.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornMesh8.h"

class TMonsterModel {
 public:
  virtual ~TMonsterModel() = default;

  // Loaded with the animation file as its motions.
  vornSDK::DX8::CMesh8 mesh;
  vornSDK::VTL::smart_ptr<TAnimationList> animationList;
  std::string animationFile;
  std::string extensionFrameFile;
  float radius = 0.0f;
};
