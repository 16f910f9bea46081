// The loaded map of a field loop: its file, the picture mesh cut into square
// draw cells of which only the 3 x 3 around the camera's target are hung in
// the scene each frame, the minimap marker, and the three collision worlds
// (body, camera, hit). Single-mesh maps (kind 0) name one mesh per purpose;
// chip maps assemble every mesh from 4 x 4 unit chips, loading each distinct
// chip once per purpose.
//
//   TIMap map(&loopCamera, scene, cameraNode, target);
//   map.Load("dun01_01_00.bmap");     // once, in the loop's constructor
//   ... the event load adds to the worlds, then each world is built ...
//   map.Draw();                       // every drawn frame, before the scene
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Map/TMapCollision.h"
#include "Map/TMapMarker.h"
#include "Map/TMapPart.h"
#include "VTL/smart_ptr.h"
#include "dx/dx8_3d/vornCamera.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornMesh8.h"

class TIMap {
 public:
  // The chip kinds' file-name parts, by the low byte of a cell.
  static constexpr uint8_t ChipKindCount = 37;
  static const char* ChipKindName(uint8_t kind);
  // Render modes of the draw cells: opaque, and opaque without culling.
  static constexpr uint16_t RenderModeOpaque = 1200;
  static constexpr uint16_t RenderModeOpaqueNoCull = 1300;
  // The log line of a minimap cell whose sprite could not be made.
  static constexpr long MinimapFailureLine = 437;

  // The loop's camera and its frames "Scene", "Camera" and "Target".
  TIMap(vornSDK::DX8::CCamera* loopCamera, const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& scene,
        const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& cameraNode,
        const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& target);
  ~TIMap();
  TIMap(const TIMap&) = delete;
  TIMap& operator=(const TIMap&) = delete;

  // Loads the map by file name through the game's resource file systems.
  void Load(const std::string& mapFileName);
  // Hangs the 3 x 3 draw cells around the target under the map node.
  void Draw();
  // The placement of the id; an id the map lacks gives the lowest-id one, a
  // map without placements the origin facing +z (both logged).
  const TPlacementRecord* FindPlacement(uint32_t id);

  vornSDK::VTL::smart_ptr<TMapPart>& GetMapPart() { return mapPart; }
  vornSDK::DX8::CFrame* GetRootNode() const { return sceneNode.get(); }
  vornSDK::DX8::CFrame* GetCameraNode() const { return cameraNode.get(); }
  vornSDK::VTL::smart_ptr<TMapCollision>& GetBodyCollision() { return bodyCollision; }
  vornSDK::VTL::smart_ptr<TMapCollision>& GetCameraCollision() { return cameraCollision; }
  vornSDK::VTL::smart_ptr<TMapCollision>& GetHitCollision() { return hitCollision; }
  vornSDK::VTL::smart_ptr<TMapMarker>& GetMapMarker() { return mapMarker; }
  const vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame>& GetMapNode() const { return mapNode; }

  // The draw-cell grid.
  float GetCellWidth() const { return cellWidth; }
  float GetCellDepth() const { return cellDepth; }
  float GetGridOriginX() const { return gridOriginX; }
  float GetGridOriginZ() const { return gridOriginZ; }
  int32_t GetColumns() const { return columns; }
  int32_t GetRows() const { return rows; }
  vornSDK::DX8::CMesh8* GetDrawCell(int32_t column, int32_t row);
  // The nine (column, row) pairs chosen by the last Draw, row by row.
  const int32_t (&GetVisibleCells() const)[9][2] { return visibleCells; }

 private:
  vornSDK::DX8::CMesh8 BuildChips(const std::string& prefix);
  vornSDK::DX8::CMesh8 LoadChip(const std::string& prefix, uint16_t cell);
  void LoadMinimap();
  void PrepareDrawCells(vornSDK::DX8::CMesh8& picture);
  void UpdateVisibleCells();
  void AttachVisibleCells();
  vornSDK::VTL::smart_ptr<TMapCollision> MakeCollision(const std::string& prefix);
  // The cell's chip kind; a kind outside the table is taken as empty (the
  // minimap's pass logs it).
  static uint8_t ChipKindOf(uint16_t cell);

  vornSDK::VTL::smart_ptr<TMapPart> mapPart;
  vornSDK::DX8::CD3D8* device;
  vornSDK::DX8::CCamera* loopCamera;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> sceneNode;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> cameraNode;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> targetNode;
  vornSDK::VTL::smart_ptr<TMapCollision> bodyCollision;
  vornSDK::VTL::smart_ptr<TMapCollision> cameraCollision;
  vornSDK::VTL::smart_ptr<TMapCollision> hitCollision;
  vornSDK::VTL::smart_ptr<vornSDK::DX8::CFrame> mapNode;
  float cellWidth = 0;
  float cellDepth = 0;
  float gridOriginX = 0;
  float gridOriginZ = 0;
  int32_t columns = 0;
  int32_t rows = 0;
  int32_t visibleCells[9][2] = {};
  // The vertex buffer of the cell each copy under the map node was made from,
  // in the copies' order: a copy drawn while its subsets still had to upload
  // took a buffer of its own and is still the copy of that cell.
  std::vector<const vornSDK::DX8::IMeshVertexBuffer*> attachedBuffers;
  vornSDK::VTL::smart_ptr<std::vector<vornSDK::DX8::CMesh8>> drawCells;
  vornSDK::VTL::smart_ptr<TMapMarker> mapMarker;
  // What FindPlacement answers for a map without placements.
  TPlacementRecord originPlacement;
};
