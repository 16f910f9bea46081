// The two collision responses of the body pass, which runs once a frame after
// every character has moved: bodies pushed apart horizontally by rank, then
// each body's displacement swept through the map.
#include <cfloat>
#include <cmath>
#include <vector>

#include "Char/TCharacter.h"
#include "Char/TBodySphere.h"
#include "Char/composite/TBattleMethod.h"
#include "Map/TMapCollision.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace {

// A body's spheres for one pair of bodies. Most bodies have one or two.
class TBodySpheres {
 public:
  // Up to four spheres lie in the object itself and need no allocation; a fifth moves all of them
  // to the vector. The count must stay declared first, since the storage is chosen from it.
  explicit TBodySpheres(const TCharacter& body) : count(body.GetBodySphereCount()) {
    if (count > InlineCount) more.resize(count);
    TBodySphere* spheres = Data();
    for (uint16_t i = 0; i < count; ++i) body.GetBodySphere(i, &spheres[i].centre, &spheres[i].radius);
  }
  uint16_t Count() const { return count; }
  const TBodySphere* Data() const { return count > InlineCount ? more.data() : inlined; }

 private:
  static constexpr uint16_t InlineCount = 4;
  TBodySphere* Data() { return count > InlineCount ? more.data() : inlined; }

  uint16_t count;
  TBodySphere inlined[InlineCount];
  std::vector<TBodySphere> more;
};

}  // namespace

// Displacements are updated in place and read again for each pair, so later pairs see the earlier
// pushes. Example: centres at x 0 and 1.5 with radii of 1 give a reach of 2 and an overlap of 0.5.
// Equal ranks move by -0.25 and +0.25; otherwise the lower rank takes the whole 0.5.
void PushBodiesApart(TCharacter& body, const TBodySphere* own, uint16_t ownCount, TCharacter& other,
                     const TBodySphere* others, uint16_t otherCount) {
  const uint8_t ownRank = body.GetBodyRank();
  const uint8_t otherRank = other.GetBodyRank();
  // Two event figures never push each other.
  if (ownRank == TCharacter::RankEventFigure && otherRank == TCharacter::RankEventFigure) return;
  D3DXVECTOR3& displacement = *body.GetDisplacement();
  D3DXVECTOR3& otherDisplacement = *other.GetDisplacement();
  for (uint16_t i = 0; i < ownCount; ++i) {
    for (uint16_t j = 0; j < otherCount; ++j) {
      const D3DXVECTOR3 a = own[i].centre + displacement;
      const D3DXVECTOR3 b = others[j].centre + otherDisplacement;
      const D3DXVECTOR3 d = b - a;
      const float reach = own[i].radius + others[j].radius;
      // Cheap rejection: the distance cannot be smaller than either of its components, so the
      // square root is saved.
      if (std::fabs(d.x) > reach || std::fabs(d.z) > reach) continue;
      const float distance = D3DXVec3Length(&d);
      if (!(distance < reach)) continue;
      D3DXVECTOR3 push = a - b;
      D3DXVec3Normalize(&push, &push);
      push *= reach - distance;
      // Dropping the height after scaling makes the push shorter than the overlap when the centres
      // differ in height.
      push.y = 0.0f;
      // Centres that coincide or lie straight above each other give no horizontal direction, so
      // the pair is left as it is.
      if (std::fabs(push.x) <= FLT_EPSILON && std::fabs(push.z) <= FLT_EPSILON) continue;
      if (ownRank == otherRank) {
        const D3DXVECTOR3 half = push * 0.5f;
        displacement.x += half.x;
        displacement.z += half.z;
        otherDisplacement.x -= half.x;
        otherDisplacement.z -= half.z;
      } else if (ownRank < otherRank) {
        displacement += push;
      } else {
        otherDisplacement -= push;
      }
    }
  }
}

void TCharacter::CollideWithBody(TCharacter* other) {
  // Checked here too, to save fetching spheres that would go unused.
  if (bodyRank == RankEventFigure && other->bodyRank == RankEventFigure) return;
  const TBodySpheres own(*this);
  const TBodySpheres others(*other);
  PushBodiesApart(*this, own.Data(), own.Count(), *other, others.Data(), others.Count());
}

void TCharacter::CollideWithMap(TMapCollision* world) {
  // Copied before Clear and the collision run touch the query, as the fallback below needs the
  // earlier floor.
  const D3DXVECTOR3 savedFloor = collisionQuery.groundPoint;
  collisionQuery.Clear();
  if (battleMethod) battleMethod->CollidePartWithMap(world);
  D3DXVECTOR3 position = GetPosition();
  // The query works with the sphere's centre, one radius above the body's position; the same
  // radius is taken off again afterwards.
  collisionQuery.position = D3DXVECTOR3(position.x, position.y + radius, position.z);
  collisionQuery.radius = radius;
  // Replaces the low 16 bits of the flags and keeps the high ones.
  collisionQuery.flags = (collisionQuery.flags & 0xFFFF0000u) | CollideFindGround;
  collisionQuery.move = displacement;
  world->Collide(collisionQuery);
  // Collide takes the query by reference, so the move applied is the one it leaves there, not the
  // displacement passed in.
  collisionQuery.position += collisionQuery.move;
  collisionQuery.move = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
  position = collisionQuery.position;
  position.y -= radius;
  // Where no floor is found the body goes back onto the last floor found.
  if (collisionQuery.groundFound == 0) position = savedFloor;
  SetPosition(position);
  // Has to follow SetPosition so that the parts are stored for the final place.
  if (battleMethod) battleMethod->StorePartPosition();
}
