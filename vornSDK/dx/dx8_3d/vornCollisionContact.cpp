/*
 * Tests where a sphere would stand after a step and works out the step that leaves it just
 * touching a face, edge or corner. Only the end position is examined, not the path towards it. The
 * push tests move the end centre straight away from the nearest point, while the rest tests shift
 * it along the vertical alone. The functions keep no state; the edge and corner tests build on the
 * two closest-point routines at the end.
 */
#include "dx/dx8_3d/vornCollisionContact.h"

#include <algorithm>
#include <cmath>

#include "dx/dx8_3d/vornGeometryTolerance.h"

namespace vornSDK::DX8 {

namespace {

inline float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return D3DXVec3Dot(&a, &b); }
inline float LengthSq(const D3DXVECTOR3& v) { return D3DXVec3LengthSq(&v); }
inline D3DXVECTOR3 Normalized(const D3DXVECTOR3& v) {
  D3DXVECTOR3 n;
  D3DXVec3Normalize(&n, &v);
  return n;
}
inline bool IntersectLine(D3DXVECTOR3& out, const D3DXPLANE& plane, const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return D3DXPlaneIntersectLine(&out, &plane, &a, &b) != nullptr;
}

const D3DXVECTOR3 Up(0.0f, 1.0f, 0.0f);

}  // namespace

bool SphereVsFace(D3DXVECTOR3& M, const D3DXVECTOR3& c, float r, const D3DXVECTOR3& move, const CollisionFace& f) {
  M = move;
  const D3DXVECTOR3& n = f.Normal();
  if (Dot(move, n) > 0.0f) return false;
  // S is the sphere's point deepest towards the face, E the same point after the step, and H is E
  // dropped onto the plane. With the plane y = 0, c.y = 1.5, r = 1 and a move of -1 in y: S.y =
  // 0.5, E.y = -0.5, H.y = 0, so the step is cut to -0.5.
  const D3DXVECTOR3 S = c - n * r;
  const D3DXVECTOR3 E = S + move;
  D3DXVECTOR3 H;
  if (!IntersectLine(H, f.plane, E, E + n)) return false;
  const D3DXVECTOR3 D = E - H;
  if (Dot(D, n) > 0.0f) return false;
  // Once the deepest point is about a radius behind the plane, the centre has reached it too, and
  // the face no longer pushes.
  if (!(LengthSq(D) < r * r - GeometryTolerance)) return false;
  if (!IsPointInTriangle(H, f.p0, f.p1, f.p2, n)) return false;
  M = H - S;
  return true;
}

bool SphereVsEdge(D3DXVECTOR3& M, const D3DXVECTOR3& c, float r, const D3DXVECTOR3& move, const CollisionEdge& e) {
  M = move;
  const D3DXVECTOR3 C = c + move;
  D3DXVECTOR3 Q;
  const float d2 = ClosestPointOnSegment(Q, C, e.a, e.b);
  if (!(d2 + GeometryTolerance < r * r)) return false;
  // With the centre on the edge there is no direction to push in.
  if (Matches(Q, C)) return false;
  if (Dot(e.a - Q, e.b - Q) > 0.0f) return false;
  M = Q + Normalized(C - Q) * r - c;
  return true;
}

bool SphereVsVertex(D3DXVECTOR3& M, const D3DXVECTOR3& c, float r, const D3DXVECTOR3& move,
                    const CollisionVertex& v) {
  M = move;
  const D3DXVECTOR3 C = c + move;
  const D3DXVECTOR3 D = C - v.position;
  if (Matches(D.x, 0.0f) && Matches(D.y, 0.0f) && Matches(D.z, 0.0f)) return false;
  if (!(LengthSq(D) + GeometryTolerance < r * r)) return false;
  M = v.position + Normalized(D) * r - c;
  return true;
}

bool RestOnFace(D3DXVECTOR3& M, const D3DXVECTOR3& P, const D3DXVECTOR3& move, const CollisionFace& f) {
  M = move;
  const D3DXVECTOR3& n = f.Normal();
  if (Dot(move, n) > 0.0f) return false;
  const D3DXVECTOR3 L = P + move;
  D3DXVECTOR3 H;
  // A vertical face runs parallel to this line and yields no crossing, so nothing can rest on a
  // wall.
  if (!IntersectLine(H, f.plane, L, L + Up)) return false;
  if (H.y < L.y) return false;
  // Limits the lift to one unit; a face higher above the foot is not climbed.
  if (H.y - L.y > 1.0f) return false;
  if (!IsPointInTriangle(H, f.p0, f.p1, f.p2, n)) return false;
  M = H - P;
  return true;
}

bool RestOnEdge(D3DXVECTOR3& M, const D3DXVECTOR3& c, float r, const D3DXVECTOR3& move, const CollisionEdge& e) {
  M = move;
  const D3DXVECTOR3 C = c + move;
  const D3DXVECTOR3 u = Normalized(e.b - e.a);
  const D3DXVECTOR3 Q = e.a + u * Dot(u, C - e.a);
  if (Matches(Q, C)) return false;
  if (!(LengthSq(Q - C) + GeometryTolerance < r * r)) return false;
  if (Dot(e.b - Q, e.a - Q) > 0.0f) return false;
  D3DXVECTOR3 P1, P2;
  // P1 is the point of the vertical through C nearest to the edge's line, and x the squared gap
  // between the two lines.
  const float x = ClosestPointsOfLines(P1, C - Up, C, P2, e.a, e.b);
  // Sine of the angle between edge and vertical. Rising h above P1 moves the centre only h * s
  // away from the edge, so x + (h * s)^2 = r^2 gives h. For a level edge with r = 1 and x = 0.36,
  // h = 0.8. A vertical edge has s = 0 and offers no footing.
  const float s = std::sqrt(1.0f - u.y * u.y);
  if (Matches(s, 0.0f)) return false;
  const float h = std::sqrt((r * r - x) / (s * s));
  M = P1 + D3DXVECTOR3(0.0f, h, 0.0f) - c;
  return true;
}

bool RestOnVertex(D3DXVECTOR3& M, const D3DXVECTOR3& c, float r, const D3DXVECTOR3& move,
                  const CollisionVertex& v) {
  M = move;
  const D3DXVECTOR3 C = c + move;
  const float d2 = LengthSq(C - v.position);
  if (!(d2 + GeometryTolerance < r * r)) return false;
  D3DXVECTOR3 Y;
  const float q2 = ClosestPointOnSegment(Y, v.position, C - Up, C);
  if (r * r - q2 < 0.0f || d2 - q2 < 0.0f) return false;
  // Height needed above the corner minus the height already there, for a corner at most one unit
  // below the centre. With r = 1, a horizontal distance of 0.6 and the centre 0.5 above: 0.8 - 0.5
  // = 0.3.
  const float lift = std::sqrt(r * r - q2) - std::sqrt(d2 - q2);
  M = C + D3DXVECTOR3(0.0f, lift, 0.0f) - c;
  return true;
}

bool SegmentVsFace(D3DXVECTOR3& H, const D3DXVECTOR3& p, const D3DXVECTOR3& q, const CollisionFace& f) {
  // Cheap rejection by bounding box before the plane is intersected.
  if (!(std::max(p.x, q.x) >= f.min.x && std::min(p.x, q.x) <= f.max.x)) return false;
  if (!(std::max(p.y, q.y) >= f.min.y && std::min(p.y, q.y) <= f.max.y)) return false;
  if (!(std::max(p.z, q.z) >= f.min.z && std::min(p.z, q.z) <= f.max.z)) return false;
  if (!IntersectLine(H, f.plane, p, q)) return false;
  if (!IsPointInTriangle(H, f.p0, f.p1, f.p2, f.Normal())) return false;
  // The crossing was found on the endless line; it lies between p and q only if the directions to
  // both ends oppose each other. H may have been written even when the answer is false.
  return !(Dot(H - q, H - p) > 0.0f);
}

bool IsPointOnRay(const D3DXVECTOR3& p, const D3DXVECTOR3& o, const D3DXVECTOR3& q) {
  const D3DXVECTOR3 dir = Normalized(q - o);
  const D3DXVECTOR3 v = p - o;
  const float t = Dot(v, dir);
  if (t < 0.0f) return false;
  // The length of v equals its projection only when v runs along the ray. For v = (3, 4, 0) and
  // direction (1, 0, 0), 25 against 9 fails.
  return Matches(LengthSq(v), t * t);
}

float ClosestPointOnSegment(D3DXVECTOR3& Q, const D3DXVECTOR3& p, const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  const D3DXVECTOR3 d = b - a;
  const float len = D3DXVec3Length(&d);
  const D3DXVECTOR3 u = d * (1.0f / len);
  // u has unit length, so t is a distance from a and can be compared with len directly.
  const float t = Dot(p - a, u);
  if (t < 0.0f) {
    Q = a;
  } else if (t > len) {
    Q = b;
  } else {
    Q = a + u * t;
  }
  return LengthSq(Q - p);
}

float ClosestPointsOfLines(D3DXVECTOR3& P1, const D3DXVECTOR3& a1, const D3DXVECTOR3& b1, D3DXVECTOR3& P2,
                           const D3DXVECTOR3& a2, const D3DXVECTOR3& b2) {
  const D3DXVECTOR3 u = Normalized(b1 - a1);
  const D3DXVECTOR3 w = Normalized(b2 - a2);
  D3DXVECTOR3 n;
  D3DXVec3Cross(&n, &u, &w);
  D3DXVec3Normalize(&n, &n);
  D3DXPLANE through2, through1;
  const D3DXVECTOR3 a2n = a2 + n;
  const D3DXVECTOR3 a1n = a1 + n;
  D3DXPlaneFromPoints(&through2, &a2, &b2, &a2n);
  D3DXPlaneFromPoints(&through1, &a1, &b1, &a1n);
  if (!IntersectLine(P1, through2, a1, b1)) P1 = a1;
  if (!IntersectLine(P2, through1, a2, b2)) P2 = a2;
  return LengthSq(P1 - P2);
}

}  // namespace vornSDK::DX8
