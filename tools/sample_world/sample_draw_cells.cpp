#include "sample_world/sample_draw_cells.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "Common/vornIniFile.h"
#include "formats/msh_reader.h"
#include "sample_world/draw_cells.h"
#include "sample_world/sample_content.h"
#include "sample_world/sample_world.h"

namespace vorn_tools {
namespace {

// The game places chip (column c, row r) 4 c along x and 4 r along -z.
constexpr float ChipSize = 4.0f;

// A mesh of a map's picture where the map puts it.
struct PicturePart {
  std::string file;
  float moveX = 0, moveZ = 0;
  std::string which;  // "" for a single mesh, else which chip it is
};

// The meshes of a map's picture as the game assembles it: the single mesh,
// or the picture chip of every cell (the body chip where there is none, which
// is then cut as the picture it stands in for).
std::vector<PicturePart> PictureParts(const ManifestEntry& map, const std::function<bool(const std::string&)>& exists) {
  if (map.Has("mesh")) return {{map.Required("mesh"), 0, 0, ""}};
  std::vector<PicturePart> parts;
  const std::string set = map.Required("chips");
  const std::vector<std::vector<uint16_t>> grid = ChipMapGrid(map);
  for (size_t r = 0; r < grid.size(); ++r) {
    for (size_t c = 0; c < grid[r].size(); ++c) {
      const uint16_t cell = grid[r][c];
      if ((cell & 0xFF) == 0) continue;
      const std::string stem = ChipStem(set, cell);
      const std::string file = exists(stem + ".msh") ? stem + ".msh" : "0_" + stem + ".msh";
      parts.push_back({file, ChipSize * static_cast<float>(c), -ChipSize * static_cast<float>(r),
                       " (the chip of column " + std::to_string(c) + ", row " + std::to_string(r) + ")"});
    }
  }
  return parts;
}

// The meshes the archives will hold, by file name: as the manifest makes
// them, and as the build writes them (cut).
class PictureMeshes {
 public:
  explicit PictureMeshes(const SampleGameSources& sources) : sources(sources) {}

  bool Exists(const std::string& file) const { return Find(file) != nullptr; }
  // Null when no mesh or raw entry gives the file.
  const MshMesh* Made(const std::string& file) {
    auto found = made.find(file);
    if (found == made.end()) found = made.emplace(file, Make(file)).first;
    return found->second.get();
  }
  const MshMesh* Written(const std::string& file, const DrawCellCuts& cuts) {
    auto found = written.find(file);
    if (found != written.end()) return found->second.get();
    const MshMesh* mesh = Made(file);
    const ManifestEntry* entry = Find(file);
    std::unique_ptr<MshMesh> cut;
    if (mesh != nullptr) cut = std::make_unique<MshMesh>(entry->kind == "mesh" ? MakeCutMesh(*entry, cuts) : *mesh);
    return written.emplace(file, std::move(cut)).first->second.get();
  }

 private:
  const ManifestEntry* Find(const std::string& file) const {
    for (const ManifestContainer& container : sources.manifest.containers) {
      if (container.kind != ContainerKind::Archive) continue;
      for (const ManifestEntry& entry : container.entries) {
        if (entry.name == file && (entry.kind == "mesh" || entry.kind == "raw")) return &entry;
      }
    }
    return nullptr;
  }
  std::unique_ptr<MshMesh> Make(const std::string& file) const {
    const ManifestEntry* entry = Find(file);
    if (entry == nullptr) return nullptr;
    if (entry->kind == "mesh") return std::make_unique<MshMesh>(MakeMeshModel(*entry));
    try {
      return std::make_unique<MshMesh>(ReadMsh(ReadSource(sources.manifest, *entry)));
    } catch (const std::runtime_error& error) {
      throw ManifestError(entry->place, file + ": " + error.what());
    }
  }

  const SampleGameSources& sources;
  std::map<std::string, std::unique_ptr<MshMesh>> made;
  std::map<std::string, std::unique_ptr<MshMesh>> written;
};

using MeshOf = std::function<const MshMesh*(const std::string& file)>;

DrawCellGrid GridOfPicture(const std::vector<PicturePart>& parts, const MeshOf& meshOf, float side) {
  FaceExtent extent;
  for (const PicturePart& part : parts) {
    if (const MshMesh* mesh = meshOf(part.file)) extent.Add(*mesh, part.moveX, part.moveZ);
  }
  return DrawCellGridOver(extent, side);
}

template <class Visit>
void ForEachMap(const SampleGameSources& sources, const Visit& visit) {
  for (const ManifestContainer& container : sources.manifest.containers) {
    for (const ManifestEntry& entry : container.entries) {
      if (entry.kind == "map") visit(entry);
    }
  }
}

std::string CellText(const DrawCell& cell) {
  return "(" + std::to_string(cell.column) + ", " + std::to_string(cell.row) + ")";
}

std::string SideText(float side) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", side);
  return text;
}

// The fog's step of a map (fogstep=, units), 0 without one. The game works
// its fog out at the vertices and cuts the picture at the far plane, where
// the fog is full: a face reaching far beyond it keeps a fog partly thin at
// the cut, so a fogged hall whose far walls and floor the view reaches is cut
// into pieces no longer than the step along x and z.
float FogStep(const ManifestEntry& map) {
  if (!map.Has("fogstep")) return 0;
  const std::string text = map.Required("fogstep");
  char* end = nullptr;
  const float step = std::strtof(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0' || !(step >= 0.5f)) {
    throw ManifestError(map.place, map.name + ": fogstep= is a length of half a unit or more, not \"" + text + "\"");
  }
  if (!map.Has("fog")) throw ManifestError(map.place, map.name + ": fogstep= needs fog=");
  return step;
}

// Every multiple of the step strictly inside (low, high).
std::vector<float> StepsWithin(float low, float high, float step) {
  std::vector<float> steps;
  for (auto k = static_cast<int64_t>(std::floor(low / step)) + 1; static_cast<float>(k) * step < high; ++k) {
    steps.push_back(static_cast<float>(k) * step);
  }
  return steps;
}

}  // namespace

uint16_t SampleViewSetting(const SampleGameSources& sources) {
  for (const ManifestContainer& container : sources.manifest.containers) {
    if (container.kind != ContainerKind::Main) continue;
    for (const ManifestEntry& entry : container.entries) {
      if (entry.name != "setting.ini") continue;
      const std::string path = SourcePath(sources.manifest, entry, "").string();
      vornSDK::Common::CIniFile ini(path);
      if (!ini.Load()) throw ManifestError(entry.place, "setting.ini: " + path + " cannot be read as an INI file");
      std::string view;
      if (!ini.GetString("CurrentSetting", "View", view)) return 0;
      return static_cast<uint16_t>(std::strtoul(view.c_str(), nullptr, 10));
    }
  }
  return 0;
}

namespace {

// The cuts of every map's picture meshes for cells of that side, the meshes
// made once through `meshes`.
DrawCellCuts CutsFor(const SampleGameSources& sources, PictureMeshes& meshes, float side) {
  const MeshOf made = [&meshes](const std::string& file) { return meshes.Made(file); };
  DrawCellCuts cuts;
  ForEachMap(sources, [&](const ManifestEntry& map) {
    const std::vector<PicturePart> parts =
        PictureParts(map, [&meshes](const std::string& file) { return meshes.Exists(file); });
    const DrawCellGrid grid = GridOfPicture(parts, made, side);
    const float fogStep = FogStep(map);
    for (const PicturePart& part : parts) {
      const MshMesh* mesh = meshes.Made(part.file);
      if (mesh == nullptr) continue;
      FaceExtent own;
      own.Add(*mesh, part.moveX, part.moveZ);
      // Only the edges that cross the mesh: a chip's file is cut for every
      // place it is used in, and is no worse for another place's edges.
      for (float edge : grid.ColumnEdges()) {
        if (edge > own.minX && edge < own.maxX) cuts[part.file].x.insert(edge - part.moveX);
      }
      for (float edge : grid.RowEdges()) {
        if (edge > own.minZ && edge < own.maxZ) cuts[part.file].z.insert(edge - part.moveZ);
      }
      if (fogStep == 0) continue;
      for (float x : StepsWithin(own.minX, own.maxX, fogStep)) cuts[part.file].x.insert(x - part.moveX);
      for (float z : StepsWithin(own.minZ, own.maxZ, fogStep)) cuts[part.file].z.insert(z - part.moveZ);
    }
  });
  return cuts;
}

}  // namespace

DrawCellCuts SampleDrawCellCuts(const SampleGameSources& sources) {
  PictureMeshes meshes(sources);
  return CutsFor(sources, meshes, DrawCellSide(SampleViewSetting(sources)));
}

MshMesh MakeCutMesh(const ManifestEntry& entry, const DrawCellCuts& cuts) {
  MshMesh mesh = MakeMeshModel(entry);
  const auto planes = cuts.find(entry.name);
  if (planes == cuts.end()) return mesh;
  try {
    return CutAlongPlanes(mesh, planes->second);
  } catch (const std::invalid_argument& error) {
    throw ManifestError(entry.place, entry.name + ": " + error.what());
  }
}

void CheckDrawCells(const SampleGameSources& sources, std::vector<std::string>& problems) {
  const uint16_t view = SampleViewSetting(sources);
  const float side = DrawCellSide(view);
  PictureMeshes meshes(sources);
  const DrawCellCuts cuts = CutsFor(sources, meshes, side);
  const MeshOf written = [&](const std::string& file) { return meshes.Written(file, cuts); };
  ForEachMap(sources, [&](const ManifestEntry& map) {
    const std::vector<PicturePart> parts =
        PictureParts(map, [&meshes](const std::string& file) { return meshes.Exists(file); });
    const DrawCellGrid grid = GridOfPicture(parts, written, side);
    for (const PicturePart& part : parts) {
      const MshMesh* mesh = written(part.file);
      if (mesh == nullptr) continue;
      const std::vector<StrayFace> strays = FacesOutsideTheirCells(*mesh, grid, part.moveX, part.moveZ);
      if (strays.empty()) continue;
      const StrayFace& first = strays.front();
      const std::string reach = grid.Holds(first.cell) ? "reaches into cell " + CellText(first.reached)
                                                       : "is in no cell of the " + std::to_string(grid.columns) +
                                                             " x " + std::to_string(grid.rows);
      problems.push_back(map.name + ": " + part.file + part.which + " face " + std::to_string(first.face) +
                         " starts in draw cell " + CellText(first.cell) + " and " + reach + ", " +
                         std::to_string(strays.size()) + " faces outside their cells in all (cells of " +
                         SideText(side) + " for View=" + std::to_string(view) + ") (" + Describe(map.place) + ")");
    }
  });
}

}  // namespace vorn_tools
