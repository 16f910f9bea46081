// The sample's map pictures against the game's draw cells. Every map is
// drawn by cells (sample_world/draw_cells.h), their side given by the view setting of
// the sample's setting.ini: the build cuts each picture mesh along the edges
// of the cells it is drawn in (a single-mesh map's mesh, or each chip where
// the chip map places it), so that no face reaches out of its cell, and the
// check refuses a map whose picture, as the build writes it, still has one.
// A map that gives fogstep= is also cut into pieces no longer than that
// along x and z, so that the fog, worked out at vertices, is full where the
// far plane cuts the picture.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sample_world/mesh_cutting.h"
#include "sample_world/sample_sources.h"

namespace vorn_tools {

// "View" of [CurrentSetting] in the sample's setting.ini; 0, as the game
// takes it, when the file or the key is missing.
uint16_t SampleViewSetting(const SampleGameSources& sources);

// The planes to cut each picture mesh along, by its file name, in the
// mesh's own coordinates (a chip used in several places: every place's).
using DrawCellCuts = std::map<std::string, CutPlanes>;
DrawCellCuts SampleDrawCellCuts(const SampleGameSources& sources);

// A mesh entry's mesh as the build writes it: cut along its planes.
MshMesh MakeCutMesh(const ManifestEntry& entry, const DrawCellCuts& cuts);

// One line for every map whose picture has faces outside their draw cells:
//   dun03_00_01.bmap: tower1.msh face 12 starts in draw cell (0, 1) and
//   reaches into cell (1, 1), 40 faces in all (cells of 15.3 for View=2) (...)
void CheckDrawCells(const SampleGameSources& sources, std::vector<std::string>& problems);

}  // namespace vorn_tools
