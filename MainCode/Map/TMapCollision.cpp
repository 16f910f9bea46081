/*
 * Answers sphere sweeps, rays and line-of-sight tests against the movable models and the static
 * mesh of one world. The query is passed on by reference, so what one body changes in it is what
 * the next one sees, and the order of the calls matters. Fixed pieces have to be added before
 * Build; the queries come after it.
 */
#include "Map/TMapCollision.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

TMapCollision::TMapCollision(const VTL::smart_ptr<CCollisionMesh>& staticMesh, float cellWidth, float cellDepth)
    : staticMesh(staticMesh), cellWidth(cellWidth), cellDepth(cellDepth) {}

TMapCollision::~TMapCollision() {
  models.clear();
  staticMesh.reset();
}

void TMapCollision::AddStaticMesh(CMesh8 mesh, const D3DXMATRIX& world) {
  mesh.TransformVertices(world);
  staticMesh->SetMesh(mesh);
}

void TMapCollision::AddModel(const VTL::smart_ptr<TCollisionModel>& model) { models.push_back(model); }

void TMapCollision::Build() { staticMesh->Build(cellWidth, cellDepth); }

// Asks every model even after a touch, since each may change the query and add its hit body.
bool TMapCollision::CollideModels(TCollisionQuery& query, HitList* hits) {
  bool touched = false;
  for (const auto& model : models) {
    if (!model->Collide(query)) continue;
    touched = true;
    if (hits != nullptr && model->GetObject()) hits->push_back(model->GetObject());
  }
  // The models take the ground bit off; the static mesh always looks for ground.
  query.flags |= CollideFindGround;
  return touched;
}

bool TMapCollision::Collide(TCollisionQuery& query) {
  bool touched = CollideModels(query, nullptr);
  // Cleared between the two passes, so that only the static sweep can set it.
  query.hitFloor = 0;
  // The compound assignment does not short-circuit: the static sweep runs even when a model was
  // touched.
  touched |= query.SweepSphere(*staticMesh);
  return touched;
}

bool TMapCollision::CollideAndCollect(TCollisionQuery& query, HitList& hits) {
  bool touched = CollideModels(query, &hits);
  touched |= query.SweepSphere(*staticMesh);
  return touched;
}

bool TMapCollision::TestSweep(TCollisionQuery& query) {
  bool touched = false;
  for (const auto& model : models) touched |= model->TestSweep(query);
  touched |= query.SweepSphereTest(*staticMesh);
  return touched;
}

bool TMapCollision::CastRay(TCollisionQuery& query, std::uint8_t layerLimit) {
  bool hit = false;
  D3DXVECTOR3 point;
  if (query.SweepRay(point, *staticMesh, query.position, query.move)) {
    // With a move of 10 along x and a hit 4 units away, the move becomes 4, and the models are
    // then tested against that shorter ray.
    query.move = point - query.position;
    hit = true;
  }
  // Every hit shortens the move, so a later one can only be nearer.
  for (const auto& model : models) {
    if (model->GetLayer() <= layerLimit) hit |= model->CastRay(query);
  }
  return hit;
}

bool TMapCollision::IsBlocked(const TCollisionQuery& query, std::uint8_t layerLimit) {
  // The models are asked only when the static mesh leaves the segment clear.
  if (query.TestSegment(*staticMesh, query.position, query.move)) return true;
  return IsBlockedByModels(query, layerLimit);
}

bool TMapCollision::IsBlockedByModels(const TCollisionQuery& query, std::uint8_t layerLimit) {
  for (const auto& model : models) {
    if (model->GetLayer() <= layerLimit && model->IsBlocked(query)) return true;
  }
  return false;
}

TCollisionQuery MakeCollisionQuery(const D3DXVECTOR3& position, const D3DXVECTOR3& move, float radius) {
  // Starts from zeroed fields, so that none is left unset.
  TCollisionQuery query{};
  query.position = position;
  query.move = move;
  query.radius = radius;
  query.flags = 0;
  query.Clear();
  return query;
}
