/*
 * Answers sweeps, rays and segment tests against one mesh that stays in its frame's local space.
 * Each query is copied, taken into that space, tested there, and copied back in world space only
 * on a hit, so a miss leaves the caller's query untouched.
 */
#include "Map/TCollisionModel.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

TCollisionModel::TCollisionModel(CMesh8 source, const VTL::smart_ptr<CFrame>& frame,
                                 const VTL::smart_ptr<std::uint8_t>& enabled, std::uint8_t layer)
    : frame(frame), enabled(enabled), mesh(new CCollisionMesh), layer(layer) {
  mesh->SetMesh(source);
  mesh->Build(CellSize, CellSize);
}

TCollisionModel::~TCollisionModel() {
  object.reset();
  mesh.reset();
  enabled.reset();
  frame.reset();
}

void TCollisionModel::SetObject(const VTL::smart_ptr<TEventHit>& newObject) {
  // GetObject returns a reference to this very holder; handing it straight back changes nothing.
  if (&newObject == &object) return;
  object = newObject;
}

bool TCollisionModel::ToLocal(TCollisionQuery& query) const {
  // The normals go in as well, so that those of groups the model does not
  // touch come back as they were.
  D3DXVECTOR3 local[5];
  const D3DXVECTOR3* world[5] = {&query.position, &query.move, &query.floorNormal, &query.wallNormal,
                                 &query.ceilingNormal};
  for (int i = 0; i < 5; ++i) {
    // Only the position takes the frame's translation. With a frame moved by (10,0,0) and not
    // turned, position (12,0,0) becomes (2,0,0) while move (1,0,0) stays. The query is written
    // after all five succeed, so a failure leaves it whole.
    if (!frame->WorldToLocal(local[i], *world[i], i == 0)) return false;
  }
  query.position = local[0];
  query.move = local[1];
  query.floorNormal = local[2];
  query.wallNormal = local[3];
  query.ceilingNormal = local[4];
  return true;
}

void TCollisionModel::ToWorld(TCollisionQuery& query) const {
  query.position = frame->LocalToWorld(query.position, true);
  query.move = frame->LocalToWorld(query.move, false);
  query.floorNormal = frame->LocalToWorld(query.floorNormal, false);
  query.wallNormal = frame->LocalToWorld(query.wallNormal, false);
  query.ceilingNormal = frame->LocalToWorld(query.ceilingNormal, false);
}

bool TCollisionModel::Sweep(TCollisionQuery& query, bool withGround) {
  if (*enabled == 0) return false;
  TCollisionQuery local = query;
  if (!ToLocal(local)) return false;
  // Cleared on the copy, so a query that touches nothing keeps its flags.
  local.flags &= ~static_cast<std::uint32_t>(CollideFindGround);
  const bool touched = withGround ? local.SweepSphere(*mesh) : local.SweepSphereTest(*mesh);
  if (!touched) return false;
  query = local;
  ToWorld(query);
  return true;
}

bool TCollisionModel::Collide(TCollisionQuery& query) { return Sweep(query, true); }

bool TCollisionModel::TestSweep(TCollisionQuery& query) { return Sweep(query, false); }

bool TCollisionModel::CastRay(TCollisionQuery& query) {
  if (*enabled == 0) return false;
  TCollisionQuery local = query;
  if (!ToLocal(local)) return false;
  D3DXVECTOR3 hit;
  if (!local.SweepRay(hit, *mesh, local.position, local.move)) return false;
  // From (0,0,0) with move (10,0,0), a hit at (4,0,0) leaves the move (4,0,0).
  local.move = hit - local.position;
  query = local;
  // The hit face's normal comes back in world space too, as the static mesh
  // answers it.
  ToWorld(query);
  return true;
}

// The move is a length from the position, not an end point, and only the copy is converted.
bool TCollisionModel::IsBlocked(const TCollisionQuery& query) {
  if (*enabled == 0) return false;
  TCollisionQuery local = query;
  if (!ToLocal(local)) return false;
  return local.TestSegment(*mesh, local.position, local.move);
}
