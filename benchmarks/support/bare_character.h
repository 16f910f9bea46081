// A character without mesh standing under a scene: a body frame at its place,
// a visual and a shadow frame, radius 0.5 — what the crowd benchmarks fill
// their grids with.
#pragma once

#include <d3dx8.h>

#include "Animation/TAnimationList.h"
#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "dx/dx8_3d/vornFrame.h"
#include "support/d3dx_matrices.h"

namespace vorn_bench {

inline vornSDK::VTL::smart_ptr<TCharacter> MakeBareCharacter(
    const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& scene, const D3DXVECTOR3& at,
    const vornSDK::VTL::smart_ptr<TAnimationList>& motions) {
  using vornSDK::DX8::CFrame;
  using vornSDK::DX8::CreateFrame;
  using vornSDK::VTL::smart_ptr;
  smart_ptr<CFrame> body = CreateFrame("body", vorn_test::Translation(at.x, 0.0f, at.z));
  smart_ptr<CFrame> visual = CreateFrame("visual", vorn_test::Identity());
  body->AddChild(visual);
  scene->AddChild(body);
  smart_ptr<TCharacterModel> model(
      new TCharacterModel(body, visual, nullptr, CreateFrame("shadow", vorn_test::Identity()), nullptr, {}));
  return smart_ptr<TCharacter>(new TCharacter(body, model, 0.5f, motions, {}));
}

}  // namespace vorn_bench
