// The view volume of a camera: the eye, the view direction, the near and far
// distances and four side planes through the eye with outward normals. Point
// and sphere tests stop at the first plane that rejects.
#pragma once

#include <d3dx8.h>

#include <cfloat>
#include <cstdint>

namespace vornSDK::DX8 {

class CViewFrustum {
 public:
  CViewFrustum() = default;

  // From the camera's world matrix (rows right, up, forward, position) and
  // the two half angles in radians.
  void Build(float horizontalAngle, float verticalAngle, const D3DXMATRIX& cameraWorld);
  // Boundary points are inside.
  bool Contains(const D3DXVECTOR3& point) const;
  // A sphere touching the volume counts as inside.
  bool Intersects(const D3DXVECTOR3& centre, float radius) const;

  float nearDistance = 0.0f;
  float farDistance = FLT_MAX;
  D3DXVECTOR3 origin{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 forward{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 top{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 bottom{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 left{0.0f, 0.0f, 0.0f};
  D3DXVECTOR3 right{0.0f, 0.0f, 0.0f};
};

// The depth a queued draw sorts by: z of the bounding-sphere centre moved by
// the world matrix, skipped for an exact identity.
float ComputeDrawDepth(const D3DXMATRIX& world, const D3DXVECTOR3& boundingCentre);

class CMesh8;

// One queued draw of one mesh subset.
struct RenderDrawRecord {
  RenderDrawRecord(uint32_t owner, const D3DXMATRIX& matrix, uint32_t subsetIndex, uint16_t orderTag,
                   const D3DXVECTOR3& boundingCentre, CMesh8* mesh)
      : orderTag(orderTag), depth(ComputeDrawDepth(matrix, boundingCentre)), matrix(matrix),
        subsetIndex(subsetIndex), owner(owner), mesh(mesh) {}

  uint16_t orderTag;
  float depth;
  D3DXMATRIX matrix;
  uint32_t subsetIndex;
  uint32_t owner;
  CMesh8* mesh;
};

}  // namespace vornSDK::DX8
