// Working structure of a collision mesh while it is collected: triangles with
// their sides and side ends, the grid settlement and the removal of the sides
// and ends that lie inside flat surfaces or straight lines.
#pragma once

#include <d3dx8.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "VTL/smart_ptr.h"

namespace vornSDK::DX8 {

// Plain triangle geometry handed to the collision code: what a mesh holds
// while its buffers are locked.
struct CollisionGeometry {
  const void* vertices = nullptr;  // first vertex; each begins with its position (three floats)
  std::size_t vertexStride = 24;   // bytes from one vertex to the next
  std::size_t vertexCount = 0;
  const WORD* indices = nullptr;  // three per triangle, triangle list
  std::size_t triangleCount = 0;
  const DWORD* attributeIds = nullptr;  // one per triangle; null: every triangle uses materials[0]
  const D3DMATERIAL8* materials = nullptr;  // indexed by attribute id
  std::size_t materialCount = 0;
};

struct CollisionEdgeNode;
struct CollisionTriangleNode;
class CMesh8;

struct CollisionVertexNode {
  CollisionEdgeNode* owner = nullptr;
  D3DXVECTOR3 position;
};

struct CollisionEdgeNode {
  D3DXVECTOR3 a, b;
  D3DXVECTOR3 min, max;
  CollisionTriangleNode* owner = nullptr;
  VTL::smart_ptr<CollisionVertexNode> ends[2];
};

struct CollisionTriangleNode {
  D3DXVECTOR3 p0, p1, p2;
  D3DXPLANE plane;
  D3DXVECTOR3 min, max;
  std::uint8_t kind = 0;
  D3DMATERIAL8 material;
  VTL::smart_ptr<CollisionEdgeNode> sides[3];
};

class CCollisionMeshBuilder {
 public:
  CCollisionMeshBuilder();

  // Appends every triangle of the geometry. Indices and attribute ids are
  // checked first: out of range raises CIndexOutOfBoundsException and nothing
  // is added.
  void SetGeometry(const CollisionGeometry& geometry);
  // Appends every triangle of the mesh's first kept pose, each with the
  // material of its subset (vornCollisionFromMesh.cpp).
  void SetMesh(CMesh8& mesh);

  // Appends one triangle. Corners that span no area (collinear or equal) give
  // no usable plane and are left out.
  void AddTriangle(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2,
                   const D3DMATERIAL8& material);

  // Settles the grid and removes hidden sides and side ends. Called once.
  void Build(float cellX, float cellZ);

  // Triangle i with its presence flags: per side k, flags[3k] the side,
  // flags[3k + 1] and flags[3k + 2] its two ends.
  void GetTriangle(int i, D3DXVECTOR3& p0, D3DXVECTOR3& p1, D3DXVECTOR3& p2, D3DMATERIAL8& material,
                   bool flags[9]) const;

  std::size_t GetTriangleCount() const { return triangles.size(); }

  float cellX, cellZ;
  std::uint32_t countX, countZ;
  D3DXVECTOR3 min, max;
  std::vector<VTL::smart_ptr<CollisionTriangleNode>> triangles;

 private:
  int ReductionCell(const D3DXVECTOR3& p) const;
  void ReduceSides();
  void ReduceEnds();
};

}  // namespace vornSDK::DX8
