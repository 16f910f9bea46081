// Static collision structure of level geometry: faces, standing-out edges and
// corners by surface kind, filed in uniform grids over the x/z plane. A query
// looks only at the lists of the one cell its end point lies in.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <vector>

#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornCollisionBuilder.h"
#include "dx/dx8_3d/vornCollisionTypes.h"

namespace vornSDK::DX8 {

struct TCollisionQuery;

class CCollisionMesh {
 public:
  template <class T>
  using Grid = std::vector<std::vector<T*>>;

  CCollisionMesh();
  // The cells point into the record vectors: a mesh may move but not be copied.
  CCollisionMesh(const CCollisionMesh&) = delete;
  CCollisionMesh& operator=(const CCollisionMesh&) = delete;
  CCollisionMesh(CCollisionMesh&&) = default;
  CCollisionMesh& operator=(CCollisionMesh&&) = default;

  // Collects one more mesh's triangles (as they stand) before Build.
  void SetGeometry(const CollisionGeometry& geometry);
  // Collects one more mesh's triangles (vornCollisionFromMesh.cpp).
  void SetMesh(CMesh8& mesh);
  // Collects one triangle before Build.
  void AddTriangle(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2,
                   const D3DMATERIAL8& material);

  // Turns the collected triangles into records and grids and drops the
  // builder. Without collected geometry (or a second time) raises
  // CNullPointerException and leaves the mesh unchanged.
  void Build(float cellX, float cellZ);

  // Number of the cell whose x/z square holds p, or -1.
  int GetCellIndex(const D3DXVECTOR3& p) const;

  // Steps of the queries over one cell; the query record carries the flags
  // and receives the contacts.
  bool CollideStep(TCollisionQuery& query, D3DXVECTOR3& M, const D3DXVECTOR3& c, float r, const D3DXVECTOR3& s,
                   bool carry) const;
  bool CollideFloorStage(TCollisionQuery& query, D3DXVECTOR3& M, int k, const D3DXVECTOR3& c, float r,
                         const D3DXVECTOR3& s) const;
  bool CollideKindStage(D3DXVECTOR3& M, D3DXVECTOR3& normal, std::uint8_t& hitFlag, std::uint8_t& byEdgeFlag,
                        bool filter, bool facesOnly, bool corners, int kind, int k, const D3DXVECTOR3& c, float r,
                        const D3DXVECTOR3& s) const;
  const CollisionEdge* CollideFloorEdges(D3DXVECTOR3& M, int k, bool filter, const D3DXVECTOR3& c, float r,
                                         D3DXVECTOR3& cur) const;
  const CollisionVertex* CollideFloorVertices(D3DXVECTOR3& M, int k, bool filter, const D3DXVECTOR3& c, float r,
                                              D3DXVECTOR3& cur) const;
  const CollisionVertex* CollideVertices(D3DXVECTOR3& M, int kind, int k, bool filter, const D3DXVECTOR3& c,
                                         float r, D3DXVECTOR3& cur) const;
  bool FindGround(D3DXVECTOR3& point, D3DXPLANE& plane, const D3DXVECTOR3& p) const;
  bool RayStep(TCollisionQuery& query, D3DXVECTOR3& hitPoint, const D3DXVECTOR3& s, const D3DXVECTOR3& v) const;
  bool WallSegmentStep(const D3DXVECTOR3& s, const D3DXVECTOR3& v) const;

  std::uint32_t countX, countZ;
  float cellX, cellZ;
  D3DXVECTOR3 min, max;
  VTL::smart_ptr<CCollisionMeshBuilder> builder;
  std::vector<CollisionFace> faces;
  Grid<CollisionFace> faceCells[SurfaceKindCount];
  std::vector<CollisionEdge> edges;
  Grid<CollisionEdge> edgeCells[SurfaceKindCount];
  std::vector<CollisionVertex> vertices;
  Grid<CollisionVertex> vertexCells[SurfaceKindCount];

 private:
  CCollisionMeshBuilder& Collecting();
  void AddFace(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2, const D3DMATERIAL8& material,
               const bool flags[9]);
  void FileRecords();
};

}  // namespace vornSDK::DX8
