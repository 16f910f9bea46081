/*
 * Collects triangles as a small ownership tree and then strips the sides and side ends that a
 * collision test has no use for. A triangle owns its three sides and a side owns its two ends,
 * while the owner pointers lead back up without owning. AddTriangle also widens the mesh bounds,
 * from which Build derives the grid, so all triangles must be in before Build runs. Build drops
 * sides first and ends second, using the grid cells as buckets to find duplicates. GetTriangle
 * then reports what is left as flags.
 */
#include "dx/dx8_3d/vornCollisionBuilder.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "Common/vornException.h"
#include "dx/dx8_3d/vornCollisionTypes.h"
#include "dx/dx8_3d/vornGeometryTolerance.h"

namespace vornSDK::DX8 {

using VTL::smart_ptr;

namespace {

void Widen(D3DXVECTOR3& lo, D3DXVECTOR3& hi, const D3DXVECTOR3& p) {
  lo.x = std::min(lo.x, p.x);
  lo.y = std::min(lo.y, p.y);
  lo.z = std::min(lo.z, p.z);
  hi.x = std::max(hi.x, p.x);
  hi.y = std::max(hi.y, p.y);
  hi.z = std::max(hi.z, p.z);
}

// Each side gets end nodes of its own, even where sides meet in one corner. Those duplicates are
// what ReduceEnds later compares and thins out. ends[0] belongs to a and ends[1] to b.
smart_ptr<CollisionEdgeNode> MakeSide(CollisionTriangleNode* owner, const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  smart_ptr<CollisionEdgeNode> side(new CollisionEdgeNode);
  side->a = a;
  side->b = b;
  side->min = D3DXVECTOR3(FLT_MAX, FLT_MAX, FLT_MAX);
  side->max = D3DXVECTOR3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
  Widen(side->min, side->max, a);
  Widen(side->min, side->max, b);
  side->owner = owner;
  for (int k = 0; k < 2; ++k) {
    side->ends[k] = smart_ptr<CollisionVertexNode>(new CollisionVertexNode);
    side->ends[k]->owner = side.get();
    side->ends[k]->position = k == 0 ? a : b;
  }
  return side;
}

// One axis of the grid: count and cell size from the extent of the bounds.
void ComputeCellCount(std::uint32_t& count, float& cell, float lo, float hi) {
  // With extent 10 and cell 4 the quotient 2.5 is cut to 2, and the added one gives 3 cells,
  // enough to cover the remainder. An extent below one cell gives a single cell shrunk to fit.
  // Raising the cell to 2.5 afterwards can only make the grid reach further, never fall short.
  // Without triangles the extent is negative, which ends as one cell of 2.5.
  const float extent = hi - lo;
  if (extent < cell) {
    count = 1;
    cell = extent + GeometryTolerance;
  } else {
    count = static_cast<std::uint32_t>(extent / cell) + 1;
  }
  if (cell < 2.5f) cell = 2.5f;
}

// Compares orientation too: two faces back to back have opposite normals and do not count as the
// same plane.
bool SamePlane(const D3DXPLANE& p, const D3DXPLANE& q) {
  return Matches(p.a, q.a) && Matches(p.b, q.b) && Matches(p.c, q.c) && Matches(p.d, q.d);
}

// Neighbouring triangles may list a shared side in either direction, so both pairings of the end
// points have to be tried.
bool SameOrder(const CollisionEdgeNode& s, const CollisionEdgeNode& o) { return Matches(s.a, o.a) && Matches(s.b, o.b); }
bool Crosswise(const CollisionEdgeNode& s, const CollisionEdgeNode& o) { return Matches(s.a, o.b) && Matches(s.b, o.a); }

// Finds the slot by address because a side does not record its index in the triangle. The caller
// must hold another reference if it goes on using the side, as the slot may be the last owner; the
// side's ends go with it.
void DetachSide(CollisionEdgeNode* side) {
  for (auto& slot : side->owner->sides) {
    if (slot.get() == side) slot.reset();
  }
}

void DetachEnd(CollisionVertexNode* end) {
  for (auto& slot : end->owner->ends) {
    if (slot.get() == end) slot.reset();
  }
}

D3DXVECTOR3 SideDirection(const CollisionEdgeNode& side) {
  D3DXVECTOR3 d = side.a - side.b;
  D3DXVec3Normalize(&d, &d);
  return d;
}

}  // namespace

CCollisionMeshBuilder::CCollisionMeshBuilder()
    : cellX(2.5f),
      cellZ(2.5f),
      countX(0),
      countZ(0),
      min(FLT_MAX, FLT_MAX, FLT_MAX),
      max(-FLT_MAX, -FLT_MAX, -FLT_MAX) {}

void CCollisionMeshBuilder::SetGeometry(const CollisionGeometry& geometry) {
  if (geometry.triangleCount == 0) return;
  if (geometry.vertices == nullptr || geometry.indices == nullptr) {
    VORN_THROW(Common::CNullPointerException, "null");
  }
  // Indices and attribute ids are checked in full before the first AddTriangle, so a bad entry
  // near the end cannot leave half a mesh behind.
  for (std::size_t i = 0; i < geometry.triangleCount * 3; ++i) {
    if (geometry.indices[i] >= geometry.vertexCount) VORN_THROW(Common::CIndexOutOfBoundsException, "out of Index");
  }
  for (std::size_t t = 0; t < geometry.triangleCount; ++t) {
    // Without attribute ids every triangle has id 0, so at least one material is still required.
    const std::size_t id = geometry.attributeIds != nullptr ? geometry.attributeIds[t] : 0;
    if (id >= geometry.materialCount || geometry.materials == nullptr) {
      VORN_THROW(Common::CIndexOutOfBoundsException, "out of Index");
    }
  }
  const auto* bytes = static_cast<const unsigned char*>(geometry.vertices);
  auto position = [&](WORD index) {
    D3DXVECTOR3 p;
    // Copied bytewise, since the stride is free and a position need not be aligned for float
    // access.
    std::memcpy(&p.x, bytes + index * geometry.vertexStride, sizeof(float) * 3);
    return p;
  };
  for (std::size_t t = 0; t < geometry.triangleCount; ++t) {
    const WORD* tri = geometry.indices + t * 3;
    const std::size_t id = geometry.attributeIds != nullptr ? geometry.attributeIds[t] : 0;
    AddTriangle(position(tri[0]), position(tri[1]), position(tri[2]), geometry.materials[id]);
  }
}

void CCollisionMeshBuilder::AddTriangle(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2,
                                        const D3DMATERIAL8& material) {
  D3DXPLANE plane;
  D3DXPlaneFromPoints(&plane, &p0, &p1, &p2);
  // Without a normal nothing can be intersected with the face: leave it out.
  if (plane.a == 0.0f && plane.b == 0.0f && plane.c == 0.0f) return;
  smart_ptr<CollisionTriangleNode> node(new CollisionTriangleNode);
  node->p0 = p0;
  node->p1 = p1;
  node->p2 = p2;
  node->plane = plane;
  node->min = D3DXVECTOR3(FLT_MAX, FLT_MAX, FLT_MAX);
  node->max = D3DXVECTOR3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
  Widen(node->min, node->max, p0);
  Widen(node->min, node->max, p1);
  Widen(node->min, node->max, p2);
  node->kind = SurfaceKindOf(plane.b);
  node->material = material;
  // This order, p0-p1, p0-p2, p1-p2, is the one in which GetTriangle reports its flags.
  node->sides[0] = MakeSide(node.get(), p0, p1);
  node->sides[1] = MakeSide(node.get(), p0, p2);
  node->sides[2] = MakeSide(node.get(), p1, p2);
  Widen(min, max, node->min);
  Widen(min, max, node->max);
  triangles.push_back(node);
}

void CCollisionMeshBuilder::Build(float requestedCellX, float requestedCellZ) {
  cellX = requestedCellX;
  cellZ = requestedCellZ;
  // Counts and cell sizes have to be settled first: both reduction passes size their buckets and
  // pick cells with them.
  ComputeCellCount(countX, cellX, min.x, max.x);
  ComputeCellCount(countZ, cellZ, min.z, max.z);
  ReduceSides();
  ReduceEnds();
}

int CCollisionMeshBuilder::ReductionCell(const D3DXVECTOR3& p) const {
  // Points come from the bounds themselves, so the quotients stay inside the
  // grid; the clamp only guards against rounding.
  auto index = [](float offset, float cell, std::uint32_t count) {
    const float q = offset / cell;
    std::int64_t i = q > 0.0f ? static_cast<std::int64_t>(q) : 0;
    return static_cast<std::uint32_t>(std::min<std::int64_t>(i, count - 1));
  };
  // Cells are numbered row by row along x. With countX = 3, column 2 of row 1 is 1 * 3 + 2 = 5.
  return static_cast<int>(index(p.z - min.z, cellZ, countZ) * countX + index(p.x - min.x, cellX, countX));
}

// Looks for a partner of each side among those kept so far. A flat square of two triangles starts
// with six sides: the two copies of the diagonal cancel out and the four outer sides stay.
void CCollisionMeshBuilder::ReduceSides() {
  std::vector<std::vector<smart_ptr<CollisionEdgeNode>>> cells(static_cast<std::size_t>(countX) * countZ);
  for (auto& triangle : triangles) {
    for (int k = 0; k < 3; ++k) {
      // This copy keeps the side alive after DetachSide has emptied the triangle's slot.
      smart_ptr<CollisionEdgeNode> s = triangle->sides[k];
      if (!s) continue;
      // The minimum corner is the same whichever way round a side is listed, so both copies of a
      // shared side are looked up in one bucket.
      auto& list = cells[ReductionCell(s->min)];
      bool handled = false;
      for (auto entry = list.begin(); entry != list.end(); ++entry) {
        CollisionEdgeNode& o = **entry;
        const bool sameOrder = SameOrder(*s, o);
        const bool crosswise = !sameOrder && Crosswise(*s, o);
        if (!sameOrder && !crosswise) continue;
        if (SamePlane(s->owner->plane, o.owner->plane)) {
          // A side inside a flat surface: neither copy is needed.
          DetachSide(s.get());
          DetachSide(&o);
          list.erase(entry);
        } else if (s->owner->kind == SurfaceWall) {
          // A crease is kept once; a wall's copy wins.
          DetachSide(&o);
          *entry = s;
        } else {
          DetachSide(s.get());
        }
        handled = true;
        // The erase above invalidates the iterator, so the search must stop here.
        break;
      }
      if (!handled) list.push_back(s);
    }
  }
}

// Has to follow ReduceSides: just the ends of surviving sides may take part, or the corner of a
// hidden side could displace one that is needed. No side is detached during this pass, so the
// owner pointers of the listed ends stay valid.
void CCollisionMeshBuilder::ReduceEnds() {
  std::vector<std::vector<smart_ptr<CollisionVertexNode>>> cells(static_cast<std::size_t>(countX) * countZ);
  for (auto& triangle : triangles) {
    for (auto& side : triangle->sides) {
      if (!side) continue;
      for (int k = 0; k < 2; ++k) {
        smart_ptr<CollisionVertexNode> v = side->ends[k];
        if (!v) continue;
        auto& list = cells[ReductionCell(v->position)];
        bool handled = false;
        for (auto entry = list.begin(); entry != list.end(); ++entry) {
          CollisionVertexNode& w = **entry;
          if (!Matches(v->position, w.position)) continue;
          const D3DXVECTOR3 dv = SideDirection(*v->owner);
          const D3DXVECTOR3 dw = SideDirection(*w.owner);
          const float dot = D3DXVec3Dot(&dv, &dw);
          // The sign depends on which end is a, so both count as straight. Sides from x = 0 to 1
          // and from x = 1 to 2 both have direction (-1, 0, 0), giving dot 1, and their ends at x
          // = 1 are dropped.
          if (Matches(dot, 1.0f) || Matches(dot, -1.0f)) {
            // Two sides continuing in a straight line: no corner there.
            DetachEnd(v.get());
            DetachEnd(&w);
            list.erase(entry);
          } else if (v->owner->owner->kind == SurfaceWall) {
            // At a real corner one end is kept, and as with the sides a wall's copy replaces the
            // earlier one.
            DetachEnd(&w);
            *entry = v;
          } else {
            DetachEnd(v.get());
          }
          handled = true;
          break;
        }
        if (!handled) list.push_back(v);
      }
    }
  }
}

void CCollisionMeshBuilder::GetTriangle(int i, D3DXVECTOR3& p0, D3DXVECTOR3& p1, D3DXVECTOR3& p2,
                                        D3DMATERIAL8& material, bool flags[9]) const {
  // An index out of range throws std::out_of_range; a negative one becomes a huge unsigned value
  // and is caught the same way.
  const CollisionTriangleNode& t = *triangles.at(static_cast<std::size_t>(i));
  p0 = t.p0;
  p1 = t.p1;
  p2 = t.p2;
  material = t.material;
  for (int k = 0; k < 3; ++k) {
    const auto& side = t.sides[k];
    flags[3 * k] = static_cast<bool>(side);
    // An end is reported only along with its side. For k = 1, the side p0-p2, the flags are 3, 4
    // and 5.
    flags[3 * k + 1] = side && side->ends[0];
    flags[3 * k + 2] = side && side->ends[1];
  }
}

}  // namespace vornSDK::DX8
