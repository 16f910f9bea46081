// The collision mesh of a movable event object (a door, a lift): built once in
// its frame's local space and asked in that space, so it follows the frame
// without being rebuilt. It takes part while its shared enabled byte is not 0.
#pragma once

#include <cstdint>

#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornCollisionMesh.h"
#include "dx/dx8_3d/vornCollisionQuery.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornMesh8.h"

using TCollisionQuery = vornSDK::DX8::TCollisionQuery;

// The event system's hit body of a model; the world only passes it on.
class TEventHit;

class TCollisionModel {
 public:
  // Collision models use cells of this size along x and z.
  static constexpr float CellSize = 2.5f;

  TCollisionModel(vornSDK::DX8::CMesh8 mesh, const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& frame,
                  const vornSDK::VTL::smart_ptr<std::uint8_t>& enabled, std::uint8_t layer);
  virtual ~TCollisionModel();
  TCollisionModel(const TCollisionModel&) = delete;
  TCollisionModel& operator=(const TCollisionModel&) = delete;

  void SetObject(const vornSDK::VTL::smart_ptr<TEventHit>& object);
  const vornSDK::VTL::smart_ptr<TEventHit>& GetObject() const { return object; }

  // Sphere sweep with the ground bit taken off; on a touch the query takes the
  // answer, brought back into world space.
  bool Collide(TCollisionQuery& query);
  // The same with the mesh's sweep test.
  bool TestSweep(TCollisionQuery& query);
  // The ray from the position along the move; a hit shortens the move to it.
  bool CastRay(TCollisionQuery& query);
  // The segment from the position along the move against the walls; the query
  // is not changed.
  bool IsBlocked(const TCollisionQuery& query);

  std::uint8_t GetLayer() const { return layer; }
  bool IsEnabled() const { return *enabled != 0; }

 private:
  // The query's position, move and normals in the frame's space; false when
  // the frame's world matrix has no inverse (the model then stays out).
  bool ToLocal(TCollisionQuery& query) const;
  void ToWorld(TCollisionQuery& query) const;
  bool Sweep(TCollisionQuery& query, bool withGround);

  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> frame;
  vornSDK::VTL::smart_ptr<std::uint8_t> enabled;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CCollisionMesh> mesh;
  vornSDK::VTL::smart_ptr<TEventHit> object;
  std::uint8_t layer;
};
