/*
 * Turns collected triangles into collision records and files pointers to them in grids over the
 * x/z plane. Triangles gather in a builder made on first use; Build has it work out the grid and
 * which sides and corners stand out, copies the results into the face, edge and vertex vectors,
 * then files them. The cells hold raw pointers into those vectors, so filing has to come after the
 * last record is added. GetCellIndex maps a point to the cell whose lists a query reads.
 */
#include "dx/dx8_3d/vornCollisionMesh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vornSDK::DX8 {

namespace {

// Every cell is widened by this much on all four sides for filing, so that a
// sphere near a cell border still meets what lies across it.
constexpr float CellMargin = 2.0f;

void Widen(D3DXVECTOR3& lo, D3DXVECTOR3& hi, const D3DXVECTOR3& p) {
  lo.x = std::min(lo.x, p.x);
  lo.y = std::min(lo.y, p.y);
  lo.z = std::min(lo.z, p.z);
  hi.x = std::max(hi.x, p.x);
  hi.y = std::max(hi.y, p.y);
  hi.z = std::max(hi.z, p.z);
}

// Widened cell bounds along one axis, advanced by adding the cell size once
// per cell as the filing walk does.
struct AxisBounds {
  std::vector<float> lo, hi;
  AxisBounds(float origin, float cell, std::uint32_t count) : lo(count), hi(count) {
    float l = origin - CellMargin;
    float h = origin + cell + CellMargin;
    for (std::uint32_t i = 0; i < count; ++i) {
      lo[i] = l;
      hi[i] = h;
      l += cell;
      h += cell;
    }
  }
  // The cells whose widened span meets [a, b]: a contiguous run, because both
  // bound sequences only grow.
  std::pair<std::size_t, std::size_t> Range(float a, float b) const {
    // Takes the cells with hi >= a and lo <= b as a half-open index range. With origin 0, cell 10
    // and count 3, lo is -2, 8, 18 and hi is 12, 22, 32, so Range(9, 11) gives {0, 2}: cells 0 and
    // 1.
    const std::size_t first = std::lower_bound(hi.begin(), hi.end(), a) - hi.begin();
    const std::size_t last = std::upper_bound(lo.begin(), lo.end(), b) - lo.begin();
    return {first, last};
  }
};

template <class T>
void ResizeGrids(CCollisionMesh::Grid<T> (&grids)[SurfaceKindCount], std::size_t cells) {
  for (auto& grid : grids) {
    // Clearing first drops the lists of an earlier filing, whose pointers may be stale.
    grid.clear();
    grid.resize(cells);
  }
}

// A record goes into each cell whose widened square its bounds meet, so neighbouring cells can
// hold the same pointer.
template <class Record>
void FileByBounds(std::vector<Record>& records, CCollisionMesh::Grid<Record> (&grids)[SurfaceKindCount],
                  const AxisBounds& xs, const AxisBounds& zs, std::uint32_t countX) {
  for (Record& record : records) {
    const auto [x0, x1] = xs.Range(record.min.x, record.max.x);
    const auto [z0, z1] = zs.Range(record.min.z, record.max.z);
    for (std::size_t iz = z0; iz < z1; ++iz) {
      for (std::size_t ix = x0; ix < x1; ++ix) grids[record.kind][iz * countX + ix].push_back(&record);
    }
  }
}

}  // namespace

// The bounds start inverted so that the first Widen takes any point. With both counts 0,
// GetCellIndex answers -1 until Build has run.
CCollisionMesh::CCollisionMesh()
    : countX(0),
      countZ(0),
      cellX(2.0f),
      cellZ(2.0f),
      min(FLT_MAX, FLT_MAX, FLT_MAX),
      max(-FLT_MAX, -FLT_MAX, -FLT_MAX) {}

CCollisionMeshBuilder& CCollisionMesh::Collecting() {
  if (!builder) builder = VTL::smart_ptr<CCollisionMeshBuilder>(new CCollisionMeshBuilder);
  return *builder;
}

void CCollisionMesh::SetGeometry(const CollisionGeometry& geometry) { Collecting().SetGeometry(geometry); }

void CCollisionMesh::AddTriangle(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2,
                                 const D3DMATERIAL8& material) {
  Collecting().AddTriangle(p0, p1, p2, material);
}

void CCollisionMesh::Build(float requestedCellX, float requestedCellZ) {
  builder->Build(requestedCellX, requestedCellZ);  // empty builder: CNullPointerException
  const std::size_t n = builder->GetTriangleCount();
  faces.reserve(faces.size() + n);
  edges.reserve(edges.size() + n * 3);
  vertices.reserve(vertices.size() + n * 6);
  for (std::size_t i = 0; i < n; ++i) {
    D3DXVECTOR3 p0, p1, p2;
    D3DMATERIAL8 material;
    // Three entries per side: whether the side becomes an edge record, then whether each of its
    // two ends becomes a corner. That makes at most 3 edges and 6 corners per triangle, the
    // amounts reserved above.
    bool flags[9];
    builder->GetTriangle(static_cast<int>(i), p0, p1, p2, material, flags);
    AddFace(p0, p1, p2, material, flags);
  }
  cellX = builder->cellX;
  cellZ = builder->cellZ;
  countX = builder->countX;
  countZ = builder->countZ;
  // Files old and new records alike, since the additions may have moved the vectors and left
  // earlier cell pointers dangling.
  FileRecords();
  builder.reset();
}

void CCollisionMesh::AddFace(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2,
                             const D3DMATERIAL8& material, const bool flags[9]) {
  CollisionFace face;
  face.p0 = p0;
  face.p1 = p1;
  face.p2 = p2;
  D3DXPlaneFromPoints(&face.plane, &p0, &p1, &p2);
  face.min = D3DXVECTOR3(FLT_MAX, FLT_MAX, FLT_MAX);
  face.max = D3DXVECTOR3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
  Widen(face.min, face.max, p0);
  Widen(face.min, face.max, p1);
  Widen(face.min, face.max, p2);
  // plane.b is the y of the unit normal, so the winding of the points decides between floor and
  // ceiling.
  face.kind = SurfaceKindOf(face.plane.b);
  face.attributes = AttributeBitsOf(material.Emissive);
  faces.push_back(face);
  Widen(min, max, face.min);
  Widen(min, max, face.max);

  const D3DXVECTOR3* sides[3][2] = {{&p0, &p1}, {&p0, &p2}, {&p1, &p2}};
  for (int k = 0; k < 3; ++k) {
    if (!flags[3 * k]) continue;
    CollisionEdge edge;
    edge.a = *sides[k][0];
    edge.b = *sides[k][1];
    edge.min = D3DXVECTOR3(FLT_MAX, FLT_MAX, FLT_MAX);
    edge.max = D3DXVECTOR3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    Widen(edge.min, edge.max, edge.a);
    Widen(edge.min, edge.max, edge.b);
    edge.normal = face.Normal();
    edge.kind = face.kind;
    // AttributeBitsOf fills at most eight bits, so the narrower field loses nothing.
    edge.attributes = static_cast<std::uint8_t>(face.attributes);
    edges.push_back(edge);
    for (int end = 0; end < 2; ++end) {
      if (!flags[3 * k + 1 + end]) continue;
      CollisionVertex vertex;
      vertex.position = *sides[k][end];
      vertex.normal = face.Normal();
      vertex.kind = face.kind;
      vertex.attributes = face.attributes;
      vertices.push_back(vertex);
    }
  }
}

void CCollisionMesh::FileRecords() {
  const std::size_t cells = static_cast<std::size_t>(countX) * countZ;
  ResizeGrids(faceCells, cells);
  ResizeGrids(edgeCells, cells);
  ResizeGrids(vertexCells, cells);
  const AxisBounds xs(min.x, cellX, countX);
  const AxisBounds zs(min.z, cellZ, countZ);
  FileByBounds(faces, faceCells, xs, zs, countX);
  FileByBounds(edges, edgeCells, xs, zs, countX);
  // A corner goes to the first cell, row by row, whose widened square holds it.
  for (CollisionVertex& vertex : vertices) {
    const auto [x0, x1] = xs.Range(vertex.position.x, vertex.position.x);
    const auto [z0, z1] = zs.Range(vertex.position.z, vertex.position.z);
    if (x0 < x1 && z0 < z1) vertexCells[vertex.kind][z0 * countX + x0].push_back(&vertex);
  }
}

int CCollisionMesh::GetCellIndex(const D3DXVECTOR3& p) const {
  auto index = [](float offset, float cell, std::uint32_t count, int& out) {
    const float q = offset / cell;
    // Quotients outside the 32-bit range (or not a number) are outside the grid.
    if (!(q > -2147483648.0f && q < 2147483648.0f)) return false;
    // The cast cuts toward zero and the next lines pull in near misses. With 4 cells of size 2,
    // offset -3 gives -1.5, then -1, then cell 0; offset 9 gives 4, then cell 3; offset 10 gives 5
    // and is refused. With count 0 the index becomes -1 and is refused too.
    int i = static_cast<int>(q);
    if (i == -1) i = 0;
    if (static_cast<std::int64_t>(i) == count) i = static_cast<int>(count) - 1;
    if (i < 0 || static_cast<std::int64_t>(i) >= count) return false;
    out = i;
    return true;
  };
  int ix = 0, iz = 0;
  if (!index(p.x - min.x, cellX, countX, ix) || !index(p.z - min.z, cellZ, countZ, iz)) return -1;
  return iz * static_cast<int>(countX) + ix;
}

}  // namespace vornSDK::DX8
