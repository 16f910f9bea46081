// Single-primitive tests of a moving sphere against one face, edge or corner,
// and the small geometry routines behind them. Each contact test sets M to
// `move` first; on a hit it replaces M by the corrected step (a displacement
// from the same start point) and returns true.
#pragma once

#include <d3dx8.h>

#include "dx/dx8_3d/vornCollisionTypes.h"

namespace vornSDK::DX8 {

// Push tests: the end position is moved out of the primitive the shortest way.
bool SphereVsFace(D3DXVECTOR3& M, const D3DXVECTOR3& c, float r, const D3DXVECTOR3& move, const CollisionFace& f);
bool SphereVsEdge(D3DXVECTOR3& M, const D3DXVECTOR3& c, float r, const D3DXVECTOR3& move, const CollisionEdge& e);
bool SphereVsVertex(D3DXVECTOR3& M, const D3DXVECTOR3& c, float r, const D3DXVECTOR3& move,
                    const CollisionVertex& v);

// Rest tests: the step keeps its horizontal part and only its height changes,
// so that the sphere stands on the primitive. P is the sphere's lowest point.
bool RestOnFace(D3DXVECTOR3& M, const D3DXVECTOR3& P, const D3DXVECTOR3& move, const CollisionFace& f);
bool RestOnEdge(D3DXVECTOR3& M, const D3DXVECTOR3& c, float r, const D3DXVECTOR3& move, const CollisionEdge& e);
bool RestOnVertex(D3DXVECTOR3& M, const D3DXVECTOR3& c, float r, const D3DXVECTOR3& move,
                  const CollisionVertex& v);

// Segment p..q against a face, from either side; H receives the crossing.
bool SegmentVsFace(D3DXVECTOR3& H, const D3DXVECTOR3& p, const D3DXVECTOR3& q, const CollisionFace& f);

// p lies on the ray from o through q (within the tolerance).
bool IsPointOnRay(const D3DXVECTOR3& p, const D3DXVECTOR3& o, const D3DXVECTOR3& q);

// Q = the point of segment a..b nearest to p; returns |Q - p|^2. a and b must
// differ.
float ClosestPointOnSegment(D3DXVECTOR3& Q, const D3DXVECTOR3& p, const D3DXVECTOR3& a, const D3DXVECTOR3& b);

// P1 on line a1..b1 and P2 on line a2..b2 nearest to each other; returns
// |P1 - P2|^2. For parallel lines the points stay at a1 and a2.
float ClosestPointsOfLines(D3DXVECTOR3& P1, const D3DXVECTOR3& a1, const D3DXVECTOR3& b1, D3DXVECTOR3& P2,
                           const D3DXVECTOR3& a2, const D3DXVECTOR3& b2);

}  // namespace vornSDK::DX8
