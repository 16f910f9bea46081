/*
 * Keeps the current map's bodies and collision worlds and runs the frame's pass over them. The
 * pass gathers the weighted bodies' spheres into one flat array, pushes pairs apart with it, then
 * collides the flagged bodies with the body world. The free functions at the end forward to a
 * single static registry, so all their callers share its state. Bodies are bare pointers that the
 * pass dereferences, so each must be unregistered before it is destroyed.
 */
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
  spheres.clear();
  sphereStarts.clear();
  for (const auto& [id, body] : bodies) {
    // Recorded before the rank test, so that an unweighted body also gets an entry and the indices
    // stay in step with the map.
    sphereStarts.push_back(spheres.size());
    if (body->GetBodyRank() == TCharacter::RankNone) continue;
    const uint16_t count = body->GetBodySphereCount();
    for (uint16_t i = 0; i < count; ++i) {
      TBodySphere& sphere = spheres.emplace_back();
      body->GetBodySphere(i, &sphere.centre, &sphere.radius);
    }
  }
  // With 2 spheres, an unweighted body and 3 spheres the starts are 0, 2, 2, 5: body 1 counts 2 -
  // 2 = 0 and body 2 counts 5 - 2 = 3.
  sphereStarts.push_back(spheres.size());
  // Pointers into the array are taken only once it is filled, since emplace_back may move its
  // storage.
  const auto spheresOf = [this](size_t body) { return spheres.data() + sphereStarts[body]; };
  const auto countOf = [this](size_t body) {
    return static_cast<uint16_t>(sphereStarts[body + 1] - sphereStarts[body]);
  };
  size_t indexA = 0;
  for (auto itA = bodies.begin(); itA != bodies.end(); ++itA, ++indexA) {
    TCharacter* a = itA->second;
    if (a->GetBodyRank() == TCharacter::RankNone) continue;
    size_t indexB = 0;
    for (auto itB = bodies.begin(); itB != bodies.end(); ++itB, ++indexB) {
      TCharacter* b = itB->second;
      // One character filed under two ids is still one body.
      if (b == a || b->GetBodyRank() == TCharacter::RankNone) continue;
      PushBodiesApart(*a, spheresOf(indexA), countOf(indexA), *b, spheresOf(indexB), countOf(indexB));
    }
  }
  // Runs after all the pushes, so that the map has the last word on where a body ends up. Rank is
  // not tested here: an unweighted body with its flag set still collides.
  for (const auto& [id, body] : bodies) {
    if (body->GetMapCollisionFlag() != 0) body->CollideWithMap(GetBodyCollision());
  }
}

// Going through operator-> is what raises on an empty holder; a caller that may have no world can
// test GetBodyWorld() instead.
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

// The key is the id at this moment, and UnregisterBody must be given the same one.
void RegisterBody(TCharacter* character) { GetBodyRegistry().Register(character->GetId(), character); }

void UnregisterBody(uint32_t id) { GetBodyRegistry().Unregister(id); }

bool IsBodyRegistered(uint32_t id) { return GetBodyRegistry().IsRegistered(id); }

void UpdateBodies() { GetBodyRegistry().UpdateBodies(); }

TMapCollision* GetCurrentBodyCollision() { return GetBodyRegistry().GetBodyCollision(); }

TMapCollision* GetCurrentHitCollision() { return GetBodyRegistry().GetHitCollision(); }
