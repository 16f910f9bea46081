// How a monster keeps track of a character it follows, its target or its
// master: the sight tests against the current body collision world, the
// distance band and bearing of a character in view, and the trail of points
// by which it follows one out of sight.
#pragma once

#include <d3dx8.h>

#include <cstdint>
#include <list>

class TCharacter;

using TPointTrail = std::list<D3DXVECTOR3>;

// Whether the segment meets a wall of the current body world (its static mesh
// or a collision model), or of its collision models alone; the sight query's
// radius 0.2, every model of layer 0. Without a current world it raises
// CNullPointerException "null".
bool IsSightBlocked(const D3DXVECTOR3& from, const D3DXVECTOR3& to);
bool IsSightBlockedByModels(const D3DXVECTOR3& from, const D3DXVECTOR3& to);

// Every component within the single-precision epsilon of 0.
bool IsNearZero(const D3DXVECTOR3& v);

// The character's position raised to the height given.
D3DXVECTOR3 RaisedBy(const TCharacter& character, float height);

// The band of the gap between two bodies' surfaces: below 1.0, 2.5, 5.5, or
// beyond (0 to 3).
uint16_t DistanceBandOf(float gap);

// Degrees of the horizontal direction's turn from the z axis, negative toward
// +x: acos(z) x 57.29578.
float YawOf(const D3DXVECTOR3& direction);
// to - from brought into -180..180.
float TurnBetween(float from, float to);

// Where a character in view stands from the one looking at it (from s, its
// centre height, to t): the gap between their surfaces, its band, the flat
// unit direction (the looker's facing when they stand at one point) and the
// turn from the looker's facing to it.
struct TBearing {
  float gap = 0.0f;
  uint16_t band = 0;
  D3DXVECTOR3 direction{0.0f, 0.0f, 0.0f};
  float angle = 0.0f;
};
TBearing BearingOf(const D3DXVECTOR3& s, const D3DXVECTOR3& t, float targetRadius, float selfRadius,
                   const D3DXVECTOR3& facing);

// The trail becomes the one point; a trail that holds points keeps a node
// for it, so a character kept in view costs no allocation a frame.
void RestartTrail(TPointTrail& trail, const D3DXVECTOR3& point);

// One frame of following a character out of sight, from s toward its centre
// t: the point where it was last seen joins the trail when it went round a
// corner, the first point goes when the second is in view; false when the way
// along the trail is blocked by collision models (the trail is then to be
// dropped), else lastSeen becomes t. The trail is not empty.
bool FollowTrail(TPointTrail& trail, D3DXVECTOR3& lastSeen, const D3DXVECTOR3& s, const D3DXVECTOR3& t);
