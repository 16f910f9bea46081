#include "Field/TBodyRegistry.h"

#include "Char/TCharacter.h"
#include "Map/TMapCollision.h"

using vornSDK::VTL::smart_ptr;

void TBodyRegistry::SetCurrentCollisions(const smart_ptr<TMapCollision>& body, const smart_ptr<TMapCollision>& camera,
                                         const smart_ptr<TMapCollision>& hit) {
  bodyWorld = body;
  cameraWorld = camera;
  hitWorld = hit;
  bodies.clear();
}

void TBodyRegistry::Clear() {
  bodies.clear();
  bodyWorld.reset();
  cameraWorld.reset();
  hitWorld.reset();
}

void TBodyRegistry::Register(uint32_t id, TCharacter* character) { bodies[id] = character; }

void TBodyRegistry::Unregister(uint32_t id) { bodies.erase(id); }

void TBodyRegistry::UpdateBodies() {
  for (const auto& [idA, a] : bodies) {
    if (a->GetBodyRank() == TCharacter::RankNone) continue;
    for (const auto& [idB, b] : bodies) {
      // One character filed under two ids is still one body.
      if (b == a || b->GetBodyRank() == TCharacter::RankNone) continue;
      a->CollideWithBody(b);
    }
  }
  for (const auto& [id, body] : bodies) {
    if (body->GetMapCollisionFlag() != 0) body->CollideWithMap(GetBodyCollision());
  }
}

TMapCollision* TBodyRegistry::GetBodyCollision() const { return bodyWorld.operator->(); }

TMapCollision* TBodyRegistry::GetHitCollision() const { return hitWorld.operator->(); }

TBodyRegistry& GetBodyRegistry() {
  static TBodyRegistry registry;
  return registry;
}

void SetCurrentCollisions(const smart_ptr<TMapCollision>& body, const smart_ptr<TMapCollision>& camera,
                          const smart_ptr<TMapCollision>& hit) {
  GetBodyRegistry().SetCurrentCollisions(body, camera, hit);
}

void ReleaseCurrentCollisions() { GetBodyRegistry().Clear(); }

void ClearBodies() { GetBodyRegistry().Clear(); }

void RegisterBody(TCharacter* character) { GetBodyRegistry().Register(character->GetId(), character); }

void UnregisterBody(uint32_t id) { GetBodyRegistry().Unregister(id); }

bool IsBodyRegistered(uint32_t id) { return GetBodyRegistry().IsRegistered(id); }

void UpdateBodies() { GetBodyRegistry().UpdateBodies(); }

TMapCollision* GetCurrentBodyCollision() { return GetBodyRegistry().GetBodyCollision(); }

TMapCollision* GetCurrentHitCollision() { return GetBodyRegistry().GetHitCollision(); }
