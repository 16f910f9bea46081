/*
 * Answers sphere sweeps, ground lookups and ray tests by cutting a move into short pieces and
 * testing each against the lists of a single grid cell. Sweep feeds the pieces to CollideStep,
 * which runs the floor, wall and ceiling stages in that order; each stage starts from the
 * displacement the one before left in M. Contacts gather in the query record over the pieces and
 * are reset by Clear alone, so call it before an unrelated sweep. Rays and segments are cut in the
 * same way but stop at the first piece that hits.
 */
#include "dx/dx8_3d/vornCollisionQuery.h"

#include <cfloat>
#include <cmath>

#include "dx/dx8_3d/vornCollisionContact.h"
#include "dx/dx8_3d/vornGeometryTolerance.h"

namespace vornSDK::DX8 {

namespace {

inline float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return D3DXVec3Dot(&a, &b); }
inline D3DXVECTOR3 Normalized(const D3DXVECTOR3& v) {
  D3DXVECTOR3 n;
  D3DXVec3Normalize(&n, &v);
  return n;
}

// The end point c + cur within r of the bounds on all three axes.
bool BoundsReached(const D3DXVECTOR3& c, const D3DXVECTOR3& cur, float r, const D3DXVECTOR3& lo,
                   const D3DXVECTOR3& hi) {
  const D3DXVECTOR3 E = c + cur;
  return lo.x - r <= E.x && E.x <= hi.x + r && lo.y - r <= E.y && E.y <= hi.y + r && lo.z - r <= E.z &&
         E.z <= hi.z + r;
}

// Segments are walked in pieces no longer than this.
constexpr float RayPiece = 0.99f;
// Reciprocal of RayPiece, used to count whole pieces by multiplication; change the two together.
constexpr float InverseRayPiece = 1.0101010f;

}  // namespace

// ---- mesh steps over one cell ----------------------------------------------

bool CCollisionMesh::CollideStep(TCollisionQuery& q, D3DXVECTOR3& M, const D3DXVECTOR3& c, float r,
                                 const D3DXVECTOR3& s, bool carry) const {
  // The cell comes from the uncorrected end point and stays the same for all three stages, even
  // when a stage moves the end. Outside the grid M is left alone, which is why callers set it to
  // the unhindered move first.
  const int k = GetCellIndex(c + s);
  if (k == -1) return false;
  D3DXVECTOR3 cur = s;
  bool result = false;
  const std::uint32_t f = q.flags;
  if (!(f & CollideSkipFloors)) {
    if (carry) {
      result = CollideFloorStage(q, M, k, c, r, cur);
    } else {
      result = CollideKindStage(M, q.floorNormal, q.hitFloor, q.floorByEdge, f & CollideFloorFacing,
                                f & CollideFloorFacesOnly, f & CollideFloorCorners, SurfaceFloor, k, c, r, cur);
    }
    cur = M;
  }
  if (!(f & CollideSkipWalls)) {
    result |= CollideKindStage(M, q.wallNormal, q.hitWall, q.wallByEdge, f & CollideWallFacing,
                               f & CollideWallFacesOnly, f & CollideWallCorners, SurfaceWall, k, c, r, cur);
    cur = M;
  }
  if (!(f & CollideSkipCeilings)) {
    result |= CollideKindStage(M, q.ceilingNormal, q.hitCeiling, q.ceilingByEdge, f & CollideCeilingFacing,
                               f & CollideCeilingFacesOnly, f & CollideCeilingCorners, SurfaceCeiling, k, c, r, cur);
  }
  return result;
}

// Runs the faces, then the edges, then the corners of one kind. Each accepted contact replaces
// cur, so the tests after it, bounds included, see the corrected move, and the result can depend
// on the order of the lists. Flags are set here but not cleared.
bool CCollisionMesh::CollideKindStage(D3DXVECTOR3& M, D3DXVECTOR3& normal, std::uint8_t& hitFlag,
                                      std::uint8_t& byEdgeFlag, bool filter, bool facesOnly, bool corners, int kind,
                                      int k, const D3DXVECTOR3& c, float r, const D3DXVECTOR3& s) const {
  M = s;
  D3DXVECTOR3 cur = s;
  bool result = false;
  const CollisionFace* lastFace = nullptr;
  for (const CollisionFace* face : faceCells[kind][k]) {
    // Faces the move points away from are skipped whatever filter says; filter governs edges and
    // corners alone.
    if (Dot(cur, face->Normal()) <= 0.0f && BoundsReached(c, cur, r, face->min, face->max) &&
        SphereVsFace(M, c, r, cur, *face)) {
      cur = M;
      lastFace = face;
    }
  }
  if (lastFace != nullptr) {
    result = true;
    hitFlag = 1;
    normal = lastFace->Normal();
  }
  if (facesOnly) return result;

  bool edgeHit = false;
  for (const CollisionEdge* edge : edgeCells[kind][k]) {
    if ((!filter || Dot(cur, edge->normal) <= 0.0f) && BoundsReached(c, cur, r, edge->min, edge->max) &&
        SphereVsEdge(M, c, r, cur, *edge)) {
      cur = M;
      edgeHit = true;
    }
  }
  if (edgeHit) {
    result = true;
    hitFlag = 1;
    byEdgeFlag = 1;
    // The contact direction is that of the whole correction so far, face contacts of this stage
    // included. For s = (1, 0, 0) and M = (0.7, 0, 0) it is (-1, 0, 0).
    normal = Normalized(M - s);
  }
  if (corners && CollideVertices(M, kind, k, filter, c, r, cur) != nullptr) {
    result = true;
    hitFlag = 1;
    byEdgeFlag = 1;
    normal = Normalized(M - s);
  }
  return result;
}

// Differs from CollideKindStage in testing faces with the sphere's lowest point and without a
// direction test, and in recording the attributes of the last floor record touched.
bool CCollisionMesh::CollideFloorStage(TCollisionQuery& q, D3DXVECTOR3& M, int k, const D3DXVECTOR3& c, float r,
                                       const D3DXVECTOR3& s) const {
  M = s;
  D3DXVECTOR3 cur = s;
  bool result = false;
  const D3DXVECTOR3 bottom = c - D3DXVECTOR3(0.0f, r, 0.0f);
  const CollisionFace* lastFace = nullptr;
  for (const CollisionFace* face : faceCells[SurfaceFloor][k]) {
    if (BoundsReached(c, cur, r, face->min, face->max) && RestOnFace(M, bottom, cur, *face)) {
      cur = M;
      lastFace = face;
    }
  }
  if (lastFace != nullptr) {
    q.hitFloor = 1;
    result = true;
    q.floorNormal = lastFace->Normal();
    q.floorAttributes = static_cast<std::uint8_t>(lastFace->attributes);
  }
  const std::uint32_t f = q.flags;
  if (f & CollideFloorFacesOnly) return result;

  const bool filter = f & CollideFloorFacing;
  const bool asWalls = f & CollideFloorEdgesAsWalls;
  // With this flag floor edges get the same sphere test as wall edges and count as wall contacts,
  // yet their attributes still go to floorAttributes.
  if (asWalls) {
    const CollisionEdge* lastEdge = nullptr;
    for (const CollisionEdge* edge : edgeCells[SurfaceFloor][k]) {
      if ((!filter || Dot(cur, edge->normal) <= 0.0f) && BoundsReached(c, cur, r, edge->min, edge->max) &&
          SphereVsEdge(M, c, r, cur, *edge)) {
        cur = M;
        lastEdge = edge;
      }
    }
    if (lastEdge != nullptr) {
      q.hitWall = 1;
      q.wallByEdge = 1;
      q.wallNormal = Normalized(M - s);
      q.floorAttributes = lastEdge->attributes;
      result = true;
    }
  } else if (const CollisionEdge* lastEdge = CollideFloorEdges(M, k, filter, c, r, cur)) {
    q.hitFloor = 1;
    q.floorByEdge = 1;
    q.floorNormal = Normalized(M - s);
    q.floorAttributes = lastEdge->attributes;
    result = true;
  }
  if (f & CollideFloorCorners) return result;

  // Both edge paths above have left their corrections in cur, so corners are tested against the
  // move as it stands after them.
  const CollisionVertex* corner = asWalls ? CollideVertices(M, SurfaceFloor, k, filter, c, r, cur)
                                          : CollideFloorVertices(M, k, filter, c, r, cur);
  if (corner != nullptr) {
    if (asWalls) {
      q.hitWall = 1;
      q.wallByEdge = 1;
      q.wallNormal = Normalized(M - s);
    } else {
      q.hitFloor = 1;
      q.floorByEdge = 1;
      q.floorNormal = Normalized(M - s);
    }
    q.floorAttributes = static_cast<std::uint8_t>(corner->attributes);
    result = true;
  }
  return result;
}

const CollisionEdge* CCollisionMesh::CollideFloorEdges(D3DXVECTOR3& M, int k, bool filter, const D3DXVECTOR3& c,
                                                       float r, D3DXVECTOR3& cur) const {
  const CollisionEdge* last = nullptr;
  for (const CollisionEdge* edge : edgeCells[SurfaceFloor][k]) {
    if ((!filter || Dot(cur, edge->normal) <= 0.0f) && BoundsReached(c, cur, r, edge->min, edge->max) &&
        RestOnEdge(M, c, r, cur, *edge)) {
      cur = M;
      last = edge;
    }
  }
  return last;
}

const CollisionVertex* CCollisionMesh::CollideFloorVertices(D3DXVECTOR3& M, int k, bool filter,
                                                            const D3DXVECTOR3& c, float r, D3DXVECTOR3& cur) const {
  const CollisionVertex* last = nullptr;
  for (const CollisionVertex* vertex : vertexCells[SurfaceFloor][k]) {
    // The position serves as both ends of the bounds, so the quick test is a box of half side r
    // around the corner.
    if ((!filter || Dot(cur, vertex->normal) <= 0.0f) &&
        BoundsReached(c, cur, r, vertex->position, vertex->position) && RestOnVertex(M, c, r, cur, *vertex)) {
      cur = M;
      last = vertex;
    }
  }
  return last;
}

// Updates cur through the reference and returns the last corner that changed the move, or null
// when none did.
const CollisionVertex* CCollisionMesh::CollideVertices(D3DXVECTOR3& M, int kind, int k, bool filter,
                                                       const D3DXVECTOR3& c, float r, D3DXVECTOR3& cur) const {
  const CollisionVertex* last = nullptr;
  for (const CollisionVertex* vertex : vertexCells[kind][k]) {
    if ((!filter || Dot(cur, vertex->normal) <= 0.0f) &&
        BoundsReached(c, cur, r, vertex->position, vertex->position) && SphereVsVertex(M, c, r, cur, *vertex)) {
      cur = M;
      last = vertex;
    }
  }
  return last;
}

// Runs a vertical line through p and keeps the highest floor face strictly below p, at any depth.
// point and plane are written only when a face is found, so a false answer leaves them as they
// were.
bool CCollisionMesh::FindGround(D3DXVECTOR3& point, D3DXPLANE& plane, const D3DXVECTOR3& p) const {
  const int k = GetCellIndex(p);
  if (k == -1) return false;
  const D3DXVECTOR3 above = p + D3DXVECTOR3(0.0f, 1.0f, 0.0f);
  bool found = false;
  for (const CollisionFace* face : faceCells[SurfaceFloor][k]) {
    D3DXVECTOR3 h;
    if (D3DXPlaneIntersectLine(&h, &face->plane, &p, &above) == nullptr) continue;
    if (!IsPointInTriangle(h, face->p0, face->p1, face->p2, face->Normal())) continue;
    if (h.y >= p.y) continue;
    if (!found || h.y > point.y) {
      point = h;
      plane = face->plane;
      found = true;
    }
  }
  return found;
}

// The piece is tested against the cell of its end point alone. Callers keep pieces to about 0.99,
// less than the 2 units by which cells are widened for filing, so a face crossed just before the
// cell border is still in the lists.
bool CCollisionMesh::RayStep(TCollisionQuery& q, D3DXVECTOR3& hitPoint, const D3DXVECTOR3& s,
                             const D3DXVECTOR3& v) const {
  const D3DXVECTOR3 e = s + v;
  // Preset so that a miss hands back the end of the piece.
  hitPoint = e;
  const int k = GetCellIndex(e);
  if (k == -1) return false;
  float best = FLT_MAX;
  bool found = false;
  for (int kind : {SurfaceWall, SurfaceFloor, SurfaceCeiling}) {
    for (const CollisionFace* face : faceCells[kind][k]) {
      D3DXVECTOR3 h;
      if (!SegmentVsFace(h, s, e, *face)) continue;
      const D3DXVECTOR3 d = h - s;
      const float d2 = D3DXVec3LengthSq(&d);
      // Squared lengths are enough for comparing. At equal distance the face found first stays,
      // and walls are looked at before floors and ceilings.
      if (d2 < best) {
        best = d2;
        hitPoint = h;
        q.wallNormal = face->Normal();
        found = true;
      }
    }
  }
  return found;
}

bool CCollisionMesh::WallSegmentStep(const D3DXVECTOR3& s, const D3DXVECTOR3& v) const {
  const D3DXVECTOR3 e = s + v;
  const int k = GetCellIndex(e);
  if (k == -1) return false;
  for (const CollisionFace* face : faceCells[SurfaceWall][k]) {
    D3DXVECTOR3 h;
    if (SegmentVsFace(h, s, e, *face)) return true;
  }
  return false;
}

// ---- the query record -------------------------------------------------------

bool TCollisionQuery::Sweep(const CCollisionMesh& mesh, bool carry) {
  const float len = D3DXVec3Length(&move);
  // Radius 1 and a move 2.5 long give step 0.9, n = 2 and rem = 0.7, so three pieces. A nonzero
  // move needs a radius above 0, since its length is divided by step.
  const float step = radius * 0.9f;
  bool hit = false;
  if (len <= step) {
    D3DXVECTOR3 M = move;
    hit = mesh.CollideStep(*this, M, position, radius, move, carry);
    // Without a hit move keeps its exact value; the longer path below rebuilds it from the pieces.
    if (hit) move = M;
    return hit;
  }
  const D3DXVECTOR3 dir = Normalized(move);
  const auto n = static_cast<std::uint64_t>(len / step);
  const D3DXVECTOR3 piece = dir * step;
  D3DXVECTOR3 cur = position;
  for (std::uint64_t i = 0; i < n; ++i) {
    D3DXVECTOR3 M = piece;
    // Each piece starts out in the original direction, whatever contacts made of the pieces before
    // it; only the position carries their corrections on.
    hit |= mesh.CollideStep(*this, M, cur, radius, piece, carry);
    cur = cur + M;
  }
  const float rem = len - static_cast<float>(n) * step;
  const D3DXVECTOR3 last = dir * rem;
  D3DXVECTOR3 M = last;
  hit |= mesh.CollideStep(*this, M, cur, radius, last, carry);
  cur = cur + M;
  move = cur - position;
  return hit;
}

bool TCollisionQuery::SweepSphere(const CCollisionMesh& mesh) {
  const bool hit = Sweep(mesh, true);
  if (flags & CollideFindGround) {
    // move is already corrected here, so the ground is looked up under the place where the sphere
    // ends.
    const D3DXVECTOR3 e = position + move;
    if (groundFound == 0) {
      groundFound = mesh.FindGround(groundPoint, groundPlane, e) ? 1 : 0;
    } else {
      // A ground found earlier, for instance in another mesh, gives way only to a higher one.
      D3DXVECTOR3 point;
      D3DXPLANE plane;
      if (mesh.FindGround(point, plane, e) && point.y > groundPoint.y) {
        groundPoint = point;
        groundPlane = plane;
      }
    }
  }
  return hit;
}

bool TCollisionQuery::SweepSphereTest(const CCollisionMesh& mesh) { return Sweep(mesh, false); }

bool TCollisionQuery::SweepRay(D3DXVECTOR3& hitPoint, const CCollisionMesh& mesh, const D3DXVECTOR3& start,
                               const D3DXVECTOR3& vector) {
  const float len = D3DXVec3Length(&vector);
  if (len <= RayPiece) return mesh.RayStep(*this, hitPoint, start, vector);
  const D3DXVECTOR3 dir = Normalized(vector);
  const D3DXVECTOR3 piece = dir * RayPiece;
  // For length 2.5, n is 2 and rem is 0.52. Pieces run outward from the start, so the first one
  // that hits holds the nearest hit.
  const auto n = static_cast<std::uint64_t>(len * InverseRayPiece);
  const float rem = len - static_cast<float>(n) * RayPiece;
  D3DXVECTOR3 cur = start;
  for (std::uint64_t i = 0; i < n; ++i) {
    if (mesh.RayStep(*this, hitPoint, cur, piece)) return true;
    cur = cur + piece;
  }
  return mesh.RayStep(*this, hitPoint, cur, dir * rem);
}

bool TCollisionQuery::TestSegment(const CCollisionMesh& mesh, const D3DXVECTOR3& start,
                                  const D3DXVECTOR3& vector) const {
  const float len = D3DXVec3Length(&vector);
  if (len <= RayPiece) return mesh.WallSegmentStep(start, vector);
  const D3DXVECTOR3 dir = Normalized(vector);
  const D3DXVECTOR3 piece = dir * RayPiece;
  const auto n = static_cast<std::uint64_t>(len * InverseRayPiece);
  const float rem = len - static_cast<float>(n) * RayPiece;
  D3DXVECTOR3 cur = start;
  for (std::uint64_t i = 0; i < n; ++i) {
    if (mesh.WallSegmentStep(cur, piece)) return true;
    cur = cur + piece;
  }
  return mesh.WallSegmentStep(cur, dir * rem);
}

// Normals and ground data keep their old values, so read them only when a contact or a ground has
// been reported.
void TCollisionQuery::Clear() {
  hitWall = hitFloor = hitCeiling = groundFound = 0;
  wallByEdge = floorByEdge = ceilingByEdge = 0;
  floorAttributes = 0;
}

}  // namespace vornSDK::DX8
