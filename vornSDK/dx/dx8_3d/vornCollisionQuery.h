// One collision question about a collision mesh and its answer: sphere sweeps
// with floor carrying and sliding, the ground under a point, rays and
// line-of-sight segments.
#pragma once

#include <d3dx8.h>

#include <cstdint>

#include "dx/dx8_3d/vornCollisionMesh.h"

namespace vornSDK::DX8 {

// Bits of TCollisionQuery::flags.
enum : std::uint32_t {
  CollideSkipFloors = 0x1,
  CollideFloorFacesOnly = 0x2,
  CollideFloorCorners = 0x4,  // SweepSphere: skip floor corners; SweepSphereTest: test them
  CollideFloorFacing = 0x8,
  CollideFloorEdgesAsWalls = 0x10,
  CollideSkipWalls = 0x20,
  CollideWallFacesOnly = 0x40,
  CollideWallCorners = 0x80,
  CollideWallFacing = 0x100,
  CollideSkipCeilings = 0x200,
  CollideCeilingFacesOnly = 0x400,
  CollideCeilingCorners = 0x800,
  CollideCeilingFacing = 0x1000,
  CollideFindGround = 0x2000,
};

struct TCollisionQuery {
  D3DXVECTOR3 position;
  D3DXVECTOR3 move;
  float radius;
  std::uint8_t hitWall, hitFloor, hitCeiling, groundFound;
  D3DXVECTOR3 wallNormal;
  D3DXVECTOR3 floorNormal;
  D3DXVECTOR3 ceilingNormal;
  std::uint8_t wallByEdge, floorByEdge, ceilingByEdge;
  std::uint8_t floorAttributes;
  D3DXVECTOR3 groundPoint;
  D3DXPLANE groundPlane;
  std::uint32_t flags;

  // Moves the sphere along `move` in steps of at most 0.9 x radius; `move`
  // becomes the displacement the mesh allows. `position` is not changed.
  bool SweepSphere(const CCollisionMesh& mesh);
  // The same sweep without floor carrying and without the ground lookup.
  bool SweepSphereTest(const CCollisionMesh& mesh);
  // Nearest face hit within the first 0.99-unit piece of the segment that
  // hits anything; its normal goes to wallNormal.
  bool SweepRay(D3DXVECTOR3& hitPoint, const CCollisionMesh& mesh, const D3DXVECTOR3& start,
                const D3DXVECTOR3& vector);
  // Whether the segment crosses a wall face. Reads and writes nothing here.
  bool TestSegment(const CCollisionMesh& mesh, const D3DXVECTOR3& start, const D3DXVECTOR3& vector) const;
  // Resets the contact flags and floorAttributes.
  void Clear();

 private:
  bool Sweep(const CCollisionMesh& mesh, bool carry);
};

}  // namespace vornSDK::DX8
