// One queued draw of a mesh subset: the key it is sorted by (draw order, then
// depth), the world matrix it is drawn with, the camera of the frame and the
// mesh that queued it. A plain value, copied as the queue grows and sorts.
#pragma once

#include <d3dx8.h>

#include <cstdint>

namespace vornSDK::DX8 {

class CCamera;
class CMesh8;

struct CRenderRecord {
  // From the mesh: the subset's draw order and the depth of the mesh data's
  // bounding-sphere centre under the world matrix.
  CRenderRecord(const CCamera* camera, const D3DXMATRIX* world, uint32_t subset, CMesh8* mesh);
  // The same from the values the mesh would give.
  CRenderRecord(uint16_t drawOrder, const D3DXVECTOR3& centre, const CCamera* camera, const D3DXMATRIX* world,
                uint32_t subset, CMesh8* mesh);

  uint16_t drawOrder = 0;
  float depth = 0.0f;  // world-space z of the bounding-sphere centre
  D3DXMATRIX world;
  uint32_t subset = 0;
  const CCamera* camera = nullptr;
  CMesh8* mesh = nullptr;  // not owned
};

// The z of the centre transformed as a point by the world matrix; a matrix that
// is exactly the identity leaves the centre as it is.
float RecordDepth(const D3DXVECTOR3& centre, const D3DXMATRIX& world);

}  // namespace vornSDK::DX8
