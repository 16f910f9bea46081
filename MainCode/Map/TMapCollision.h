// One collision world of a map (body, camera or hit): the map's static
// collision mesh, with the fixed event objects merged in before it is built,
// and the collision models of movable event objects, asked in their own
// spaces. Models are asked before the static mesh; rays keep the nearest hit.
#pragma once

#include <cstdint>
#include <list>

#include "Map/TCollisionModel.h"

class TMapCollision {
 public:
  using ModelList = std::list<vornSDK::VTL::smart_ptr<TCollisionModel>>;
  using HitList = std::list<vornSDK::VTL::smart_ptr<TEventHit>>;

  // The static mesh holds the map's geometry for this purpose, not yet built.
  TMapCollision(const vornSDK::VTL::smart_ptr<vornSDK::DX8::CCollisionMesh>& staticMesh, float cellWidth,
                float cellDepth);
  virtual ~TMapCollision();
  TMapCollision(const TMapCollision&) = delete;
  TMapCollision& operator=(const TMapCollision&) = delete;

  // A fixed piece: its vertices put in place by the matrix and merged into the
  // static mesh. Only before Build.
  void AddStaticMesh(vornSDK::DX8::CMesh8 mesh, const D3DXMATRIX& world);
  // Before or after Build.
  void AddModel(const vornSDK::VTL::smart_ptr<TCollisionModel>& model);
  // Builds the static mesh's grid with the world's cell sizes, once.
  void Build();

  vornSDK::DX8::CCollisionMesh* GetStaticMesh() const { return staticMesh.get(); }
  const ModelList& GetModels() const { return models; }
  float GetCellWidth() const { return cellWidth; }
  float GetCellDepth() const { return cellDepth; }

  // Sweeps through the models, then the static mesh with the ground test; the
  // floor contact flag then tells of the static mesh alone.
  bool Collide(TCollisionQuery& query);
  // As Collide, and appends the hit body of every touched model that has one;
  // the floor flag is kept from the models.
  bool CollideAndCollect(TCollisionQuery& query, HitList& hits);
  // The sweep test through the models and the static mesh, no ground test.
  bool TestSweep(TCollisionQuery& query);
  // The move is shortened to the nearest hit of the static mesh and of the
  // models whose layer is at most the limit.
  bool CastRay(TCollisionQuery& query, std::uint8_t layerLimit);
  // Whether the segment from the position along the move meets a wall of the
  // static mesh or of a model within the layer limit.
  bool IsBlocked(const TCollisionQuery& query, std::uint8_t layerLimit);
  bool IsBlockedByModels(const TCollisionQuery& query, std::uint8_t layerLimit);

 private:
  bool CollideModels(TCollisionQuery& query, HitList* hits);

  vornSDK::VTL::smart_ptr<vornSDK::DX8::CCollisionMesh> staticMesh;
  ModelList models;
  float cellWidth;
  float cellDepth;
};

// A cleared query of a sphere at the position with the move and radius and the
// flags word 0: what the camera's wall tests and the sight tests send.
TCollisionQuery MakeCollisionQuery(const D3DXVECTOR3& position, const D3DXVECTOR3& move, float radius);
