// The after-image of the hero's weapon: a ribbon between two edges that follow
// the blade over its last samples (at most 8). The hero's battle method feeds
// it one blade sample a frame while the switch is on and lets it fade, one
// sample fewer a frame, once it is off. The ribbon is a strip of 22 vertex
// pairs in the trail's own copy of "ef_swd.msh" (even vertices on the second
// edge, odd on the first), laid along cubic splines through the samples.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <vector>

#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornMesh8.h"

class TAfterImage {
 public:
  static constexpr uint16_t MaxSamples = 8;
  static constexpr uint32_t RibbonPairs = 22;
  static constexpr const char* MeshName = "ef_swd.msh";

  TAfterImage() = default;
  ~TAfterImage();
  TAfterImage(const TAfterImage&) = delete;
  TAfterImage& operator=(const TAfterImage&) = delete;

  // A new trail under the parent with its first sample of the blade at the
  // origin along the unit direction, between the two distances: a ribbon of
  // no width on the blade. Loads the shared mesh on first use (a missing
  // file raises).
  void Setup(vornSDK::DX8::CFrame* parent, const D3DXVECTOR3* origin, const D3DXVECTOR3* direction,
             float firstDistance, float secondDistance);
  // One more sample (the span grows to at most 8); rebuilds the ribbon.
  void Update(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction);
  // One more sample, one fewer spanned; true, without a rebuild, when at most
  // one is left.
  bool Fade(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction);
  // Takes the trail's node off its parent.
  void RemoveFromScene();

  uint16_t GetSampleCount() const { return sampleCount; }
  const std::vector<D3DXVECTOR3>& GetFirstEdge() const { return firstEdge; }
  const std::vector<D3DXVECTOR3>& GetSecondEdge() const { return secondEdge; }
  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetFrame() const { return frame; }
  // The trail's own mesh (held by its frame).
  vornSDK::DX8::CMesh8* GetMesh() const { return mesh; }

 private:
  void Sample(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction);
  void Rebuild();

  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> frame;
  vornSDK::DX8::CMesh8* mesh = nullptr;
  float firstDistance = 0.0f;
  float secondDistance = 0.0f;
  uint16_t sampleCount = 0;
  std::vector<D3DXVECTOR3> firstEdge;
  std::vector<D3DXVECTOR3> secondEdge;
};
