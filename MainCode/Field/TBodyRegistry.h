// The movable bodies of the current map and the map's three collision worlds
// (body, camera, hit). Once a frame the field loops run the body pass: every
// pair of weighted bodies is pushed apart, then every body is moved by its
// frame displacement against the body world.
//
// One process-wide TBodyRegistry of the main thread, reached through the free
// functions below. It never keeps a character alive: a character leaves it
// when it is terminated, or the registry is emptied first (a map change, the
// new-game reset). The worlds are shared with the map that built them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "Char/TBodySphere.h"
#include "VTL/smart_ptr.h"

class TCharacter;
class TMapCollision;

class TBodyRegistry {
 public:
  // By id, ascending: both steps of the pass visit the bodies in this order.
  using BodyMap = std::map<uint32_t, TCharacter*>;

  // Makes the three worlds current (a holder given its own value keeps it),
  // then empties the registry: no body survives a map change.
  void SetCurrentCollisions(const vornSDK::VTL::smart_ptr<TMapCollision>& body,
                            const vornSDK::VTL::smart_ptr<TMapCollision>& camera,
                            const vornSDK::VTL::smart_ptr<TMapCollision>& hit);
  // Empties the registry and drops the three worlds.
  void Clear();

  // Files the character under the id; a body already filed there is replaced
  // and takes no further part.
  void Register(uint32_t id, TCharacter* character);
  // An id that is not filed changes nothing.
  void Unregister(uint32_t id);
  bool IsRegistered(uint32_t id) const { return bodies.count(id) != 0; }
  const BodyMap& GetBodies() const { return bodies; }

  // The body pass. Separation: each weighted body A against each other
  // weighted body B, both in ascending id, so every pair is handled twice and
  // each handling sees the displacements the earlier ones left. Then every
  // body whose map flag is set moves against the body world. The map step
  // needs a current body world; an empty registry needs nothing.
  void UpdateBodies();

  // The current worlds; without one they raise CNullPointerException "null".
  TMapCollision* GetBodyCollision() const;
  TMapCollision* GetHitCollision() const;
  // The holders themselves.
  const vornSDK::VTL::smart_ptr<TMapCollision>& GetBodyWorld() const { return bodyWorld; }
  const vornSDK::VTL::smart_ptr<TMapCollision>& GetCameraWorld() const { return cameraWorld; }
  const vornSDK::VTL::smart_ptr<TMapCollision>& GetHitWorld() const { return hitWorld; }

 private:
  vornSDK::VTL::smart_ptr<TMapCollision> bodyWorld;
  vornSDK::VTL::smart_ptr<TMapCollision> cameraWorld;
  vornSDK::VTL::smart_ptr<TMapCollision> hitWorld;
  BodyMap bodies;
  // The pass's spheres of every weighted body, in the bodies' order, fetched
  // once for all of its pairs; sphereStarts[i] is body i's first, one more
  // closes the last. Kept from pass to pass, so that a steady frame allocates
  // nothing.
  std::vector<TBodySphere> spheres;
  std::vector<size_t> sphereStarts;
};

// The one registry.
TBodyRegistry& GetBodyRegistry();

// The field loops' constructors, right after the map load.
void SetCurrentCollisions(const vornSDK::VTL::smart_ptr<TMapCollision>& body,
                          const vornSDK::VTL::smart_ptr<TMapCollision>& camera,
                          const vornSDK::VTL::smart_ptr<TMapCollision>& hit);
// Shut-down: the three worlds and the registry are emptied.
void ReleaseCurrentCollisions();
// New game: the registry is emptied, then the three worlds are dropped.
void ClearBodies();
// Files the character under its own id.
void RegisterBody(TCharacter* character);
void UnregisterBody(uint32_t id);
bool IsBodyRegistered(uint32_t id);
void UpdateBodies();
// Raise CNullPointerException "null" without a current world.
TMapCollision* GetCurrentBodyCollision();
TMapCollision* GetCurrentHitCollision();
