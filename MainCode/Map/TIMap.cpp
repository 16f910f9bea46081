/*
 * Turns a map file into what the field loop draws and collides with. Load reads the file into a
 * map part, sets fog and camera from it, makes one picture mesh, cuts that into draw cells, and
 * then makes a separate mesh for each collision purpose. Draw afterwards works on the cells alone:
 * it finds the target's cell and renews the copies under the map node only when the visible cells
 * have changed. Load has to come first, because the grid, the cell sizes and the map part are
 * filled there.
 */
#include "Map/TIMap.h"

#include <cmath>

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Field/TFieldManager.h"
#include "Global/Settings.h"
#include "Global/SharedServices.h"
#include "dx/dx8_3d/vornDrawPass.h"
#include "dx/dx8_3d/vornMeshGeometry.h"

using namespace vornSDK;
using namespace vornSDK::Common;
using namespace vornSDK::DX8;

namespace {

// Indexed by the low byte of a cell, so the order must match the map files. Kinds 13 to 16 share
// the name d0 and kinds 21 to 24 share g0: such cells load the same chip file when their high
// bytes agree.
const char* const ChipKindNames[TIMap::ChipKindCount] = {
    "empty", "a0", "a1", "a2", "a3", "b0",  "b1",  "b2",  "b3",  "c0",  "c1",  "c2",  "c3",
    "d0",    "d0", "d0", "d0", "f0", "f1",  "f2",  "f3",  "g0",  "g0",  "g0",  "g0",  "up0",
    "up1",   "up2", "up3", "dn0", "dn1", "dn2", "dn3", "rd0", "rd1", "rd2", "rd3"};

// Maps whose far plane is fixed at 120 (the dream maps always; these with the
// farthest view setting, and then without fog).
bool IsDreamMap(const std::string& name) { return name == "dream_00.bmap" || name == "dream_01.bmap"; }
bool IsFarViewMap(const std::string& name) {
  if (name == "dun02fix_01.bmap") return true;
  for (int i = 0; i <= 13; ++i) {
    if (name == MakeString("dun03fix_%02d.bmap", i)) return true;
  }
  return false;
}

constexpr float FixedFarPlane = 120.0f;
constexpr float ChipSize = 4.0f;

}  // namespace

const char* TIMap::ChipKindName(uint8_t kind) { return kind < ChipKindCount ? ChipKindNames[kind] : ChipKindNames[0]; }

// The camera and the device are borrowed pointers, not owned. The map node starts outside the
// scene; Load hangs it there.
TIMap::TIMap(CCamera* loopCamera, const VTL::smart_ptr<CFrame>& scene, const VTL::smart_ptr<CFrame>& cameraNode,
             const VTL::smart_ptr<CFrame>& target)
    : device(&CD3D8::GetInstance()),
      loopCamera(loopCamera),
      sceneNode(scene),
      cameraNode(cameraNode),
      targetNode(target) {
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  mapNode = CreateFrame("Map", identity);
}

// The order is the reverse of the members' declaration, so the map part, from which the rest was
// made, is let go last.
TIMap::~TIMap() {
  mapMarker.reset();
  drawCells.reset();
  mapNode.reset();
  hitCollision.reset();
  cameraCollision.reset();
  bodyCollision.reset();
  targetNode.reset();
  cameraNode.reset();
  sceneNode.reset();
  mapPart.reset();
}

void TIMap::Load(const std::string& name) {
  mapPart = VTL::smart_ptr<TMapPart>(new TMapPart(name, *ResourceFileSystems));
  TMapPart& part = *mapPart;

  // A View of 0 gives 15 units and a View of 100 gives 30.
  const float viewDistance = static_cast<float>(View) * 0.15f + 15.0f;
  float farPlane = viewDistance;
  if (IsDreamMap(name)) farPlane = FixedFarPlane;
  // Clearing the fog flag here makes the block below skip the fog, which would otherwise end at 30
  // units and hide what the far plane of 120 lets in.
  if (IsFarViewMap(name) && View == 100) {
    farPlane = FixedFarPlane;
    part.fogFlag = 0;
  }

  // The fog ends where the view does; the file's fog end is not used.
  if (part.fogFlag) {
    device->fogEnabled = true;
    device->fogColor = part.fogColor;
    // The start is scaled with the view setting: half the file's value at View 0, the full value
    // at View 100.
    device->fogStart = part.fogStart * (0.5f + static_cast<float>(View) * 0.005f);
    device->fogEnd = viewDistance;
    part.backgroundColor = part.fogColor;
  }

  loopCamera->SetPerspective(part.nearPlane, farPlane, 45.0f, static_cast<int32_t>(device->GetBackBufferWidth()),
                             static_cast<int32_t>(device->GetBackBufferHeight()));

  sceneNode->AddChild(mapNode);
  mapNode->SetDirty();

  // Cells as wide as the view distance let the 3 x 3 block reach at least one view distance from a
  // target inside the centre cell.
  cellWidth = cellDepth = viewDistance;
  CMesh8 picture = part.kind == TMapPart::KindSingleMesh ? CMesh8(part.meshName, "", false) : BuildChips("");

  // The texture pack must be replaced before PrepareDrawCells, since the draw cells are cut from
  // this picture.
  const TFieldRecord* record = GetFieldManager()->SetCurrentMap(name);
  if (record != nullptr && !record->texturePack.empty()) picture.ReplaceTexturePack(record->texturePack, "");

  if (part.kind == TMapPart::KindSingleMesh) {
    mapMarker = VTL::smart_ptr<TMapMarker>(new TTownMapMarker(16, 16, part.minimapTextureName));
  } else {
    LoadMinimap();
  }

  PrepareDrawCells(picture);

  const bool singleMesh = part.kind == TMapPart::KindSingleMesh;
  bodyCollision = MakeCollision("0_");
  // A single-mesh map without its own camera or hit mesh uses the body mesh instead. Chip maps
  // always ask for their own prefix, because LoadChip makes that choice for each chip.
  cameraCollision = MakeCollision(!singleMesh || part.cameraCollision.present ? "1_" : "0_");
  hitCollision = MakeCollision(!singleMesh || part.hitCollision.present ? "2_" : "0_");
}

// Loads or assembles a mesh of its own for each call, so the three worlds do not share one. The
// cell sizes come from the map file, not from the draw cells.
VTL::smart_ptr<TMapCollision> TIMap::MakeCollision(const std::string& prefix) {
  const TMapPart& part = *mapPart;
  CMesh8 mesh = part.kind == TMapPart::KindSingleMesh ? CMesh8(prefix + part.meshName, "", false) : BuildChips(prefix);
  VTL::smart_ptr<CCollisionMesh> collision(new CCollisionMesh);
  collision->SetMesh(mesh);
  // Built by the loop once the event objects have been added.
  return VTL::smart_ptr<TMapCollision>(
      new TMapCollision(collision, part.GetCollisionCellWidth(), part.GetCollisionCellDepth()));
}

uint8_t TIMap::ChipKindOf(uint16_t cell) {
  const uint8_t kind = static_cast<uint8_t>(cell & 0xFF);
  return kind < ChipKindCount ? kind : 0;
}

// The file name is prefix, chip set, kind name and the high byte in two digits. With prefix 1_ and
// a chip set called set, cell 0x0201 has kind 1 and number 2, which gives 1_set_a0_02.msh.
CMesh8 TIMap::LoadChip(const std::string& prefix, uint16_t cell) {
  const TMapPart& part = *mapPart;
  const std::string stem = MakeString("%s_%s_%02u", part.chipSetName.c_str(), ChipKindName(ChipKindOf(cell)),
                                      static_cast<unsigned>(cell >> 8));
  const std::string bodyChip = "0_" + stem + ".msh";
  CMesh8 chip;
  if (prefix != "0_") {
    // A picture, camera or hit chip the archives lack: the body chip stands in.
    VTL::smart_ptr<IByteStream> stream = device->OpenFile(prefix + stem + ".msh");
    chip = stream ? CMesh8(*stream, "", false) : CMesh8(bodyChip, "", false);
  } else {
    chip = CMesh8(bodyChip, "", false);
  }
  chip.name = "Chip";
  return chip;
}

// The cache is keyed by the whole 16-bit cell, kind and number together, and lives for one call,
// so another prefix never gets chips loaded for this one.
CMesh8 TIMap::BuildChips(const std::string& prefix) {
  const TMapPart& part = *mapPart;
  std::map<uint16_t, CMesh8> loaded;
  std::vector<CMesh8> placed;
  for (uint32_t r = 0; r < part.rows; ++r) {
    for (uint32_t c = 0; c < part.columns; ++c) {
      const uint16_t cell = part.GetCell(c, r);
      if (ChipKindOf(cell) == 0) continue;
      auto found = loaded.find(cell);
      if (found == loaded.end()) found = loaded.emplace(cell, LoadChip(prefix, cell)).first;
      // The copy is moved and the cached chip is meant to stay at the origin for the next cell
      // that uses it. Column 3, row 2 is placed at (12, 0, -8).
      CMesh8 copy = found->second;
      // Columns run along +x, rows along -z.
      copy.TranslateVertices(D3DXVECTOR3(ChipSize * c, 0.0f, -ChipSize * r));
      placed.push_back(copy);
    }
  }
  return CMesh8::Combine("Map", placed, 0);
}

// Sprites are appended row by row with no position given, so each cell must add exactly one, even
// when it is empty or fails; a skipped cell would shift all later ones.
void TIMap::LoadMinimap() {
  const TMapPart& part = *mapPart;
  // The plain pointer is kept beside the owning one because AddCellSprite is called on the dungeon
  // marker type.
  auto* marker = new TDungeonMapMarker(part.columns, part.rows);
  mapMarker = VTL::smart_ptr<TMapMarker>(marker);
  for (uint32_t r = 0; r < part.rows; ++r) {
    for (uint32_t c = 0; c < part.columns; ++c) {
      const uint16_t cell = part.GetCell(c, r);
      try {
        const uint8_t kind = ChipKindOf(cell);
        // ChipKindOf turns a kind outside the table into 0, so a difference from the raw low byte
        // shows that this happened: 37 becomes 0 and is logged, while a true 0 is not.
        if (kind != (cell & 0xFF)) {
          WriteLogLine(MakeString("%s: chip kind %u of cell (%lu, %lu) is beyond the chip table; the cell is empty",
                                  part.mapFileName.c_str(), cell & 0xFF, static_cast<unsigned long>(c),
                                  static_cast<unsigned long>(r)),
                       "TIMap");
        }
        if (kind == 0) {
          marker->AddCellSprite(CSprite(SpriteModeAlpha, 0));
          continue;
        }
        const std::string texture =
            MakeString("%smini.ptx/%s_%s_%02u", part.chipSetName.c_str(), part.chipSetName.c_str(),
                       ChipKindName(kind), static_cast<unsigned>(cell >> 8));
        marker->AddCellSprite(CSprite(texture, SpriteModeAlpha, 0, 1, D3DPOOL_MANAGED, 0));
      } catch (...) {
        // The cell keeps a sprite that is never drawn, so that the chips stay
        // one per cell; the rest of the minimap is built.
        ReportCurrentException(WriteLogLine, __FILE__, MinimapFailureLine);
        CSprite failed(SpriteModeAlpha, 0);
        failed.modeValue = SpriteModeHidden;
        marker->AddCellSprite(failed);
      }
    }
  }
}

void TIMap::PrepareDrawCells(CMesh8& picture) {
  float xRange[2], zRange[2];
  // Fills the grid's size, its ranges and the cells in one call. Only the low end of each range is
  // kept, as the origin from which UpdateVisibleCells counts.
  picture.Subdivide(cellWidth, cellDepth, xRange, zRange, columns, rows, drawCells, MapPartOptimiseFlags);
  gridOriginX = xRange[0];
  gridOriginZ = zRange[0];
  for (int32_t r = 0; r < rows; ++r) {
    for (CMesh8& cell : drawCells[r]) {
      if (!cell.HasGeometry()) continue;
      cell.SetDrawPass(VTL::smart_ptr<CDrawPass>(new CCopyPass));
      for (uint32_t subset = 0; subset < cell.GetSubsetCount(); ++subset) {
        cell.vertexBuffer->SetDirty(subset);
        // Subsets already marked as opaque without culling keep that mode; any other mode becomes
        // plain opaque.
        if (cell.subsets[subset].renderMode != RenderModeOpaqueNoCull) cell.SetRenderMode(RenderModeOpaque, subset);
      }
      cell.SetSubsetTag(0, AllSubsets);
    }
  }
}

// The range test lets callers pass neighbours beyond the grid's edge. Before Load the grid is 0 x
// 0, so the answer is always null.
CMesh8* TIMap::GetDrawCell(int32_t column, int32_t row) {
  if (column < 0 || row < 0 || column >= columns || row >= rows) return nullptr;
  return &drawCells[row][column];
}

void TIMap::Draw() {
  UpdateVisibleCells();
  AttachVisibleCells();
}

void TIMap::UpdateVisibleCells() {
  D3DXVECTOR3 p(0, 0, 0);
  targetNode->GetPositionRelativeTo(nullptr, p);
  // Truncated toward zero: a target half a cell left of the origin is in
  // column 0.
  const auto cx = static_cast<int32_t>(std::trunc((p.x - gridOriginX) / cellWidth));
  // With an origin of -60 and cells of 30, a target at 20 is in cell 2, and cells 1 to 3 are
  // chosen on that axis. Indices outside the grid are stored as they are and dropped later by
  // GetDrawCell.
  const auto cz = static_cast<int32_t>(std::trunc((p.z - gridOriginZ) / cellDepth));
  int k = 0;
  for (int32_t dz = -1; dz <= 1; ++dz) {
    for (int32_t dx = -1; dx <= 1; ++dx, ++k) {
      visibleCells[k][0] = cx + dx;
      visibleCells[k][1] = cz + dz;
    }
  }
}

void TIMap::AttachVisibleCells() {
  std::list<CMesh8>& meshes = mapNode->GetMeshes();
  // The copies under the node share their cells' data: while they are the
  // visible cells in order, they serve another frame without being made anew.
  auto attached = meshes.begin();
  size_t index = 0;
  // A differing count means that the node's list was changed elsewhere, so the remembered buffers
  // no longer line up with it.
  bool same = attachedBuffers.size() == meshes.size();
  for (const auto& [column, row] : visibleCells) {
    if (!same) break;
    const CMesh8* cell = GetDrawCell(column, row);
    if (cell == nullptr) continue;
    // The remembered buffer is compared instead of the copy's own, since drawing may have given
    // the copy another one.
    if (attached == meshes.end() || attached->meshData != cell->meshData ||
        attachedBuffers[index] != cell->vertexBuffer.get()) {
      same = false;
      break;
    }
    ++attached;
    ++index;
  }
  // Copies left over mean that fewer cells are visible now, which also calls for a new list.
  // Moving from corner cell (0, 0) to (1, 0) in a large grid goes from 4 cells to 6 and fails
  // earlier, at the third copy.
  if (same && attached == meshes.end()) return;
  meshes.clear();
  attachedBuffers.clear();
  for (const auto& [column, row] : visibleCells) {
    if (CMesh8* cell = GetDrawCell(column, row)) {
      meshes.push_back(*cell);
      // Pushed in step with the meshes, so that index n in both lists means the same cell.
      attachedBuffers.push_back(cell->vertexBuffer.get());
    }
  }
}

// Never returns null. The placements are sorted by id, so begin() is the lowest. The pointer leads
// into the map part or this object and must not outlive them.
const TPlacementRecord* TIMap::FindPlacement(uint32_t id) {
  const auto& placements = mapPart->placements;
  const auto found = placements.lower_bound(id);
  if (found != placements.end() && found->first == id) return &found->second;
  if (!placements.empty()) {
    WriteLogLine(MakeString("%s: no placement %lu; placement %lu is taken", mapPart->mapFileName.c_str(),
                            static_cast<unsigned long>(id), static_cast<unsigned long>(placements.begin()->first)),
                 "TIMap::FindPlacement");
    return &placements.begin()->second;
  }
  WriteLogLine(MakeString("%s: no placements; the hero starts at the origin", mapPart->mapFileName.c_str()),
               "TIMap::FindPlacement");
  return &originPlacement;
}
