/*
 * Tests whether one point sees another, measures where a visible character stands, and keeps a
 * list of corner points toward one that went out of sight. The trail's front is the point nearest
 * the follower and its back the latest corner. RestartTrail has to run while the character is in
 * view, so that FollowTrail later finds at least one point.
 */
#include "Status/SightTrail.h"

#include <cfloat>
#include <cmath>
#include <iterator>

#include "Char/TCharacter.h"
#include "Field/TBodyRegistry.h"
#include "Map/TMapCollision.h"

namespace {

constexpr float SightRadius = 0.2f;
constexpr uint8_t SightLayerLimit = 0;
constexpr float DegreesPerRadian = 57.29578f;
constexpr float BandLimits[] = {1.0f, 2.5f, 5.5f};

TCollisionQuery SightQuery(const D3DXVECTOR3& from, const D3DXVECTOR3& to) {
  return MakeCollisionQuery(from, to - from, SightRadius);
}

}  // namespace

bool IsNearZero(const D3DXVECTOR3& v) {
  return std::fabs(v.x) <= FLT_EPSILON && std::fabs(v.y) <= FLT_EPSILON && std::fabs(v.z) <= FLT_EPSILON;
}

bool IsSightBlocked(const D3DXVECTOR3& from, const D3DXVECTOR3& to) {
  return GetCurrentBodyCollision()->IsBlocked(SightQuery(from, to), SightLayerLimit);
}

bool IsSightBlockedByModels(const D3DXVECTOR3& from, const D3DXVECTOR3& to) {
  return GetCurrentBodyCollision()->IsBlockedByModels(SightQuery(from, to), SightLayerLimit);
}

D3DXVECTOR3 RaisedBy(const TCharacter& character, float height) {
  D3DXVECTOR3 p = character.GetPosition();
  p.y += height;
  return p;
}

uint16_t DistanceBandOf(float gap) {
  // The comparison is strict: a gap of exactly 1.0 is band 1, and overlapping bodies with a
  // negative gap are band 0.
  uint16_t band = 0;
  while (band < 3 && !(gap < BandLimits[band])) ++band;
  return band;
}

float YawOf(const D3DXVECTOR3& direction) {
  // Rounding can push a unit vector's z slightly past 1, where acos would return NaN.
  const float z = direction.z < -1.0f ? -1.0f : (direction.z > 1.0f ? 1.0f : direction.z);
  const float yaw = std::acos(z) * DegreesPerRadian;
  return direction.x > 0.0f ? -yaw : yaw;
}

float TurnBetween(float from, float to) {
  // From 170 to -170 the difference is -340, which becomes 20; one correction is enough for yaws
  // within -180..180.
  float turn = to - from;
  if (turn > 180.0f) turn -= 360.0f;
  if (turn < -180.0f) turn += 360.0f;
  return turn;
}

TBearing BearingOf(const D3DXVECTOR3& s, const D3DXVECTOR3& t, float targetRadius, float selfRadius,
                   const D3DXVECTOR3& facing) {
  TBearing bearing;
  const D3DXVECTOR3 offset = t - s;
  bearing.gap = D3DXVec3Length(&offset) - targetRadius - selfRadius;
  bearing.band = DistanceBandOf(bearing.gap);
  const D3DXVECTOR3 flat(offset.x, 0.0f, offset.z);
  // With one character straight above the other there is no horizontal direction to normalise.
  if (IsNearZero(flat)) {
    bearing.angle = 0.0f;
    bearing.direction = facing;
  } else {
    D3DXVec3Normalize(&bearing.direction, &flat);
    bearing.angle = TurnBetween(YawOf(facing), YawOf(bearing.direction));
  }
  return bearing;
}

void RestartTrail(TPointTrail& trail, const D3DXVECTOR3& point) {
  if (trail.empty()) {
    trail.push_back(point);
    return;
  }
  trail.erase(std::next(trail.begin()), trail.end());
  trail.front() = point;
}

bool FollowTrail(TPointTrail& trail, D3DXVECTOR3& lastSeen, const D3DXVECTOR3& s, const D3DXVECTOR3& t) {
  // The last point no longer sees the character, so he turned a corner, and his position of the
  // frame before marks it. This comes first so that the new point can already count as the second
  // one below.
  if (IsSightBlocked(trail.back(), t)) trail.push_back(lastSeen);
  if (trail.size() > 1 && !IsSightBlocked(s, *std::next(trail.begin()))) trail.pop_front();
  if (IsSightBlockedByModels(s, trail.front())) return false;
  // With a single point left, the next leg ends at the character himself.
  const D3DXVECTOR3& next = trail.size() == 1 ? t : *std::next(trail.begin());
  if (IsSightBlockedByModels(trail.front(), next)) return false;
  // Updated last, since the corner test above needs the earlier position.
  lastSeen = t;
  return true;
}
