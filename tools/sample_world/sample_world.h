// The world's files of the sample game, each made from one manifest entry:
//
//   map <name.bmap> mesh=<name.msh> | chips=<set> grid="<row>/<row>/..."
//       a single-mesh map (kind 0) or a chip map (kind 1); a grid row is its
//       cells left to right separated by ",", each "empty" or <part>_<vv>
//       (the chip kind's name part and the two-digit variant: "a0_00")
//     [background=#rrggbb] [near=0.1] [fog=<start>,<end>,#rrggbb]
//     [minimap=<pack.ptx/image>] (single-mesh maps) [text1=] [text2=]
//     [placements="<id>:<x>,<y>,<z>:<dx>,<dy>,<dz>;..."]
//     [events="<entry>:<file.pev>:<record>:<x>,<y>,<z>[:<rotation>[:<scale>]];..."]
//     [collision=<cell x>,<cell z>] the body collision block (absent: none)
//     [camera=yes|no] [hit=yes|no] the camera and hit collision blocks
//
//   pev <name.pev> [source=events/<name>.tsv]
//       event records from a table source whose first column is the record
//       id (Id:u32) and whose other columns are record fields by name:
//       Name Mesh Texture Animation BodyMesh CameraMesh HitMesh ShadowTexture
//       Settings Event (text); CollisionOff Spare1 Spare2 SubsetTagFlag (u8);
//       SubsetTag (u16); Leading RenderKind DrawPass FadeKind Character
//       TriggerKind (u32); BodyRadius ModelScale TriggerRadius (f32);
//       ShadowSize BoxSize Facing (f32[3]); SpareGroupBytes (u8[4]);
//       SpareGroupWords (u32[3]); SpareWords (u32[2]). Missing fields are 0
//       or empty.
#pragma once

#include <string>
#include <vector>

#include "formats/bmap_writer.h"
#include "formats/byte_buffer.h"
#include "sample_world/sample_sources.h"
#include "sample_world/sample_manifest.h"
#include "sample_world/table_source.h"

namespace vorn_tools {

// Refuses option keys a map entry does not know and values that do not parse.
void CheckMapOptions(const ManifestEntry& entry);
Bytes MakeMapFile(const ManifestEntry& entry);
// The cells of a chip map's grid (rows times columns), one visited-cell byte
// each on the map screen; 0 for a single-mesh map.
size_t ChipMapCellCount(const ManifestEntry& entry);
// A chip map's grid= as rows of cell values (low byte the chip kind, high
// byte the variant), every row as long as the first.
std::vector<std::vector<uint16_t>> ChipMapGrid(const ManifestEntry& entry);
// A chip's file stem "<set>_<part>_<vv>" (the picture chip is its ".msh",
// the body chip "0_" before it).
std::string ChipStem(const std::string& set, uint16_t cell);
// A map entry's event entries, and the ids of its placements.
std::vector<BmapEventEntry> MapEventEntries(const ManifestEntry& entry);
std::vector<uint32_t> MapPlacementIds(const ManifestEntry& entry);
// The source of the table or ".pev" file of that name; null when none is.
const SampleTable* FindSampleTable(const SampleGameSources& sources, const std::string& tableName);
// The first row of the ".pev" source whose Id (its first cell) is the record's
// number; null when none is.
const TableRow* FindPevRecord(const SampleTable& pev, uint32_t record);
// Refuses columns a record has not, or of another type.
void CheckPevSource(const TableSource& source);
Bytes MakePevFile(const TableSource& source);

}  // namespace vorn_tools
