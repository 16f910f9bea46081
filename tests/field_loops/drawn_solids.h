// The solids a map's picture draws, as the sample's manifests give them: the
// map mesh's own, a chip map's chips' (each in its chip's place, its walls
// as thin boxes on its edges) and those of the objects its event entries
// place (each in its object's node), with the questions whether a point
// stands inside one and whether one stands across a line. The field camera
// tests ask them of the eye, of the view behind it and of the eye's line to
// the hero.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "dx/dx8_3d/vornFrame.h"
#include "sample_world/sample_game_writer.h"
#include "sample_world/sample_solids.h"
#include "sample_world/sample_world.h"

namespace drawn_solids {

using vorn_tools::Solid;
using vorn_tools::SolidKind;

struct PlacedSolid {
  Solid solid;
  D3DXMATRIX world;  // the solid's space (its mesh's) to world space
  std::string what;  // the mesh it belongs to
};

inline const vorn_tools::ManifestEntry* FindEntry(const vorn_tools::Manifest& manifest, const std::string& kind,
                                                  const std::string& name) {
  for (const vorn_tools::ManifestContainer& container : manifest.containers) {
    for (const vorn_tools::ManifestEntry& entry : container.entries) {
      if (entry.kind == kind && entry.name == name) return &entry;
    }
  }
  return nullptr;
}

// The solids of a `shape=solid` mesh entry; none for another kind of mesh.
inline std::vector<Solid> MeshSolids(const vorn_tools::Manifest& manifest, const std::string& mesh) {
  const vorn_tools::ManifestEntry* entry = FindEntry(manifest, "mesh", mesh);
  if (entry == nullptr || entry->Option("shape", "") != "solid") return {};
  return vorn_tools::ManifestSolids(*entry, "shapes");
}

// The solids that rise from the ground (the flat ground, roads and paving
// are walked on, not stood in).
inline bool StandsUp(const Solid& solid) {
  return vorn_tools::SolidTop(solid) > 0.05f;
}

// A record's text cell of a ".pev" source; empty when it has no such column.
inline std::string RecordCell(const vorn_tools::SampleGameSources& sources, const std::string& pev, uint32_t record,
                              const std::string& column) {
  const vorn_tools::SampleTable* table = vorn_tools::FindSampleTable(sources, pev);
  if (table == nullptr) return "";
  const std::optional<size_t> wanted = vorn_tools::FindColumn(table->source, column);
  const vorn_tools::TableRow* row = vorn_tools::FindPevRecord(*table, record);
  if (!wanted || row == nullptr) return "";
  return row->cells[*wanted].empty() ? "" : row->cells[*wanted][0];
}

// What the running map draws: its mesh's standing solids and those of every
// placed object's mesh that does not fade as the camera comes near (a fading
// object lets the camera through by design), in the object's node.
inline std::vector<PlacedSolid> DrawnSolids(const vorn_tools::SampleGameSources& sources, const std::string& map,
                                            const std::string& meshOption = "mesh") {
  std::vector<PlacedSolid> out;
  const vorn_tools::ManifestEntry* entry = FindEntry(sources.manifest, "map", map);
  if (entry == nullptr) return out;
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  const std::string mapMesh = entry->Option(meshOption, "");
  for (const Solid& solid : MeshSolids(sources.manifest, mapMesh)) {
    if (StandsUp(solid)) out.push_back({solid, identity, mapMesh});
  }
  const auto& objects = GetEventManager()->GetEventObjects();
  for (const vorn_tools::BmapEventEntry& event : vorn_tools::MapEventEntries(*entry)) {
    if (RecordCell(sources, event.pevFile, event.recordId, "Character") == "1") continue;
    const std::string fade = RecordCell(sources, event.pevFile, event.recordId, "FadeKind");
    if (!fade.empty() && fade != "0") continue;
    const std::string mesh = RecordCell(sources, event.pevFile, event.recordId, "Mesh");
    const auto object = objects.find(event.entryValue);
    if (mesh.empty() || object == objects.end() || object->second->GetVisualNode() == nullptr) continue;
    const D3DXMATRIX world = *object->second->GetVisualNode()->GetWorldMatrix();
    for (const Solid& solid : MeshSolids(sources.manifest, mesh)) {
      if (StandsUp(solid)) out.push_back({solid, world, mesh});
    }
  }
  return out;
}

// A chip map's chips as drawn, standing up: each chip's solids (their parts
// kept) and its walls, in the chip's place on the grid (ChipSize apart).
inline std::vector<PlacedSolid> ChipSolids(const vorn_tools::SampleGameSources& sources, const std::string& map) {
  constexpr float ChipSize = 4.0f;
  std::vector<PlacedSolid> out;
  const vorn_tools::ManifestEntry* entry = FindEntry(sources.manifest, "map", map);
  if (entry == nullptr || !entry->Has("chips")) return out;
  const auto grid = vorn_tools::ChipMapGrid(*entry);
  for (size_t r = 0; r < grid.size(); ++r) {
    for (size_t c = 0; c < grid[r].size(); ++c) {
      if ((grid[r][c] & 0xFF) == 0) continue;
      const std::string mesh = vorn_tools::ChipStem(entry->Option("chips", ""), grid[r][c]) + ".msh";
      const vorn_tools::ManifestEntry* chip = FindEntry(sources.manifest, "mesh", mesh);
      if (chip == nullptr) continue;
      D3DXMATRIX place;
      D3DXMatrixTranslation(&place, ChipSize * static_cast<float>(c), 0, -ChipSize * static_cast<float>(r));
      if (chip->Has("shapes")) {
        for (const Solid& solid : vorn_tools::ManifestSolids(*chip, "shapes")) {
          if (StandsUp(solid)) out.push_back({solid, place, mesh});
        }
      }
      const float height = std::stof(chip->Option("height", "2.5")), half = ChipSize / 2;
      for (const char side : chip->Option("walls", "")) {
        const bool alongX = side == 'n' || side == 's';
        const float x = side == 'w' ? 0.01f : side == 'e' ? ChipSize - 0.01f : half;
        const float z = side == 'n' ? -0.01f : side == 's' ? 0.01f - ChipSize : -half;
        const Solid wall = Solid::Box({alongX ? ChipSize : 0.02f, height, alongX ? 0.02f : ChipSize}, {x, height / 2, z},
                                      0xFFFFFF);
        out.push_back({wall, place, mesh + " wall " + side});
      }
    }
  }
  return out;
}

// Event points a hero set down `beyond` their trigger's reach or nearer
// would walk into: ways, gates, scenes (any trigger but the check button's).
inline bool NearAWalkInTrigger(const vorn_tools::SampleGameSources& sources, const std::string& map,
                               const D3DXVECTOR3& at, float beyond) {
  const vorn_tools::ManifestEntry* entry = FindEntry(sources.manifest, "map", map);
  for (const vorn_tools::BmapEventEntry& event : vorn_tools::MapEventEntries(*entry)) {
    const std::string kind = RecordCell(sources, event.pevFile, event.recordId, "TriggerKind");
    if (kind.empty() || kind == "0" || kind == "2") continue;
    const std::string radius = RecordCell(sources, event.pevFile, event.recordId, "TriggerRadius");
    const float reach = std::max(radius.empty() ? 0.0f : std::stof(radius), 1.0f) + beyond;
    if (std::hypot(event.position[0] - at.x, event.position[2] - at.z) < reach) return true;
  }
  return false;
}

// Event points within `beyond` of whose trigger's reach a hero would be
// carried off the map (a way out, a map change, the way up out of a dungeon).
inline bool NearAWayOut(const vorn_tools::SampleGameSources& sources, const std::string& map, const D3DXVECTOR3& at,
                        float beyond) {
  const vorn_tools::ManifestEntry* entry = FindEntry(sources.manifest, "map", map);
  for (const vorn_tools::BmapEventEntry& event : vorn_tools::MapEventEntries(*entry)) {
    const std::string script = RecordCell(sources, event.pevFile, event.recordId, "Event");
    if (script.find("Change:") == std::string::npos && script.find("DropDungeon:") == std::string::npos) continue;
    const std::string radius = RecordCell(sources, event.pevFile, event.recordId, "TriggerRadius");
    const float reach = std::max(radius.empty() ? 0.0f : std::stof(radius), 1.0f) + beyond;
    if (std::hypot(event.position[0] - at.x, event.position[2] - at.z) < reach) return true;
  }
  return false;
}

// Whether the point lies inside the solid grown by `margin` on every side.
inline bool Inside(const PlacedSolid& placed, const D3DXVECTOR3& point, float margin) {
  D3DXMATRIX toMesh;
  if (D3DXMatrixInverse(&toMesh, nullptr, &placed.world) == nullptr) return false;
  D3DXVECTOR3 p;
  D3DXVec3TransformCoord(&p, &point, &toMesh);
  const Solid& s = placed.solid;
  float v[3] = {p.x - s.at[0], p.y - s.at[1], p.z - s.at[2]};
  // The solid is turned about x, then y, then z: undo z, y, x.
  for (int axis = 2; axis >= 0; --axis) {
    const float r = -s.turn[axis] * 3.14159265f / 180.0f, c = std::cos(r), sn = std::sin(r);
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    const float va = v[a], vb = v[b];
    v[a] = c * va - sn * vb;
    v[b] = sn * va + c * vb;
  }
  switch (s.kind) {
    case SolidKind::Box:
      return std::fabs(v[0]) < s.size[0] * 0.5f + margin && std::fabs(v[1]) < s.size[1] * 0.5f + margin &&
             std::fabs(v[2]) < s.size[2] * 0.5f + margin;
    case SolidKind::Sphere: {
      const float x = v[0] / (s.size[0] + margin), y = v[1] / (s.size[1] + margin), z = v[2] / (s.size[2] + margin);
      return x * x + y * y + z * z < 1.0f;
    }
    case SolidKind::Cone: {
      const float rise = std::clamp(v[1] / s.size[1], 0.0f, 1.0f);
      return std::hypot(v[0], v[2]) < s.size[0] * (1 - rise) + margin && v[1] > -margin && v[1] < s.size[1] + margin;
    }
    default:  // cylinders, taken at their wider end
      return std::hypot(v[0], v[2]) < std::max(s.size[0], s.size[2]) + margin && v[1] > -margin &&
             v[1] < s.size[1] + margin;
  }
}

// Whether the line from a to b passes through the solid (looked at along it
// at 63 points between its ends).
inline bool CutsTheLine(const PlacedSolid& solid, const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  constexpr int Samples = 64;
  for (int i = 1; i < Samples; ++i) {
    if (Inside(solid, a + (b - a) * (static_cast<float>(i) / Samples), 0)) return true;
  }
  return false;
}

// The first of the solids that stands between a and b, or null.
inline const PlacedSolid* Between(const std::vector<PlacedSolid>& solids, const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  for (const PlacedSolid& solid : solids) {
    if (CutsTheLine(solid, a, b)) return &solid;
  }
  return nullptr;
}

}  // namespace drawn_solids
