// The spheres that push bodies apart in the body pass, and the push itself
// for spheres fetched beforehand: the pushes change only the displacements,
// never the spheres, so the pass fetches each body's spheres once for all
// its pairs.
#pragma once

#include <d3dx8.h>

#include <cstdint>

class TCharacter;

// One sphere of a body, as TCharacter::GetBodySphere gives it.
struct TBodySphere {
  D3DXVECTOR3 centre;
  float radius;
};

// What TCharacter::CollideWithBody does with the spheres of the two bodies
// given: each pair of spheres that overlaps pushes the bodies' displacements
// apart horizontally, the lower rank giving way, equal ranks halving the push.
void PushBodiesApart(TCharacter& body, const TBodySphere* own, uint16_t ownCount, TCharacter& other,
                     const TBodySphere* others, uint16_t otherCount);
