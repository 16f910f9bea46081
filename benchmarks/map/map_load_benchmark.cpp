// Loading a 32 x 32 chip map of 8 distinct chips from a zlib-compressed
// archive on the recording device: the map file, its picture, minimap and
// three collision worlds assembled from the chips, cold (a freshly opened
// archive, no textures cached) and warm. Goal: at most 0.3 s of CPU time a
// load on one core, with each chip file read once (the "reads per chip file"
// counter must be 1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "formats/bmap_writer.h"
#include "formats/crfs_writer.h"
#include "formats/field_table_writer.h"
#include "formats/pop_point_table_writer.h"
#include "formats/msh_writer.h"
#include "formats/ptx_writer.h"
#include "map/map_load_run.h"
#include "support/counting_file_system.h"
#include "support/temp_dir.h"

namespace {

constexpr uint32_t Side = 32;
const char* const ChipParts[8] = {"a0", "a1", "b0", "b1", "c0", "f0", "up0", "rd0"};

// A chip: a floor and a low wall along its back edge, in one textured subset.
vorn_tools::MshMesh Chip(float height, bool textured) {
  vorn_tools::MshMesh mesh = vorn_tools::MakeFloorMsh("chip", "OPAQUE", textured ? "bench.ptx/stone" : "", 0, -4, 4,
                                                      0, height);
  auto& v = mesh.frames[0];
  const auto base = static_cast<uint16_t>(v.size());
  for (auto [x, y] : {std::pair{0.0f, 0.0f}, {0.0f, 2.0f}, {4.0f, 0.0f}, {4.0f, 2.0f}}) {
    v.push_back({x, height + y, -4, 0xFFFFFFFF, 0, 0});
  }
  mesh.faces.push_back({base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), 0});
  mesh.faces.push_back({static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 1),
                        static_cast<uint16_t>(base + 3), 0});
  return mesh;
}

using vorn_test::CountingFileSystem;

// The archive of the map, its chips, pictures and the field tables.
vorn_tools::Bytes BenchArchive() {
  vorn_tools::CrfsWriter archive;
  std::vector<uint16_t> cells;
  for (uint32_t i = 0; i < Side * Side; ++i) {
    uint8_t kind = 0;
    vorn_tools::FindBmapChipKind(ChipParts[(i * 7 + i / Side) % 8], kind);
    cells.push_back(vorn_tools::BmapCell(kind, 0));
  }
  vorn_tools::BmapMap map = vorn_tools::MakeChipBmap("bc", Side, Side, std::move(cells));
  map.body = vorn_tools::MakeBmapBodyBlock(4, 4);
  archive.AddFile("bench.bmap", vorn_tools::WriteBmap(map), vorn_tools::kCrfsZlib);
  std::vector<vorn_tools::PtxImage> minimap;
  for (const char* part : ChipParts) {
    const std::string stem = std::string("bc_") + part + "_00";
    archive.AddFile(stem + ".msh", vorn_tools::WriteMsh(Chip(0, true)), vorn_tools::kCrfsZlib);
    for (const char* prefix : {"0_", "1_", "2_"}) {
      archive.AddFile(prefix + stem + ".msh", vorn_tools::WriteMsh(Chip(0, false)), vorn_tools::kCrfsZlib);
    }
    minimap.push_back(vorn_tools::MakeSolidPtxImage(stem, 0, 8, 8, 0xFF808080));
  }
  archive.AddFile("bcmini.ptx", vorn_tools::MakePtxPack(minimap), vorn_tools::kCrfsZlib);
  archive.AddFile("bench.ptx", vorn_tools::MakePtxPack({vorn_tools::MakeSolidPtxImage("stone", 0, 32, 32, 0xFF606060)}),
                  vorn_tools::kCrfsZlib);
  vorn_tools::FieldTableRow fallback;
  fallback.mapFile = "null.bmap";
  archive.AddFile("Field.tbl", vorn_tools::MakeFieldTable({fallback}), vorn_tools::kCrfsZlib);
  archive.AddFile("Treasure.tbl", vorn_tools::MakeTreasureTable({}), vorn_tools::kCrfsZlib);
  archive.AddFile("TreasureBox.tbl", vorn_tools::MakeTreasureBoxTable({}), vorn_tools::kCrfsZlib);
  archive.AddFile("ExtraField.tbl", vorn_tools::MakeExtraFieldTable({}), vorn_tools::kCrfsZlib);
  archive.AddFile("ExtraBoss.tbl", vorn_tools::MakeExtraBossTable({}), vorn_tools::kCrfsZlib);
  archive.AddFile("PopPoint.tbl", vorn_tools::MakePopPointTable({}), vorn_tools::kCrfsZlib);
  return archive.Build();
}

// The most reads of any one chip file.
int MostChipReads(const CountingFileSystem& counting) {
  int most = 0;
  for (const char* part : ChipParts) {
    for (const char* prefix : {"", "0_", "1_", "2_"}) {
      const auto found = counting.opens.find(std::string(prefix) + "bc_" + part + "_00.msh");
      if (found != counting.opens.end()) most = std::max(most, found->second);
    }
  }
  return most;
}

// Cold and warm as the map load run times them; the reads of each chip file
// counted alongside.
void LoadChipMap(benchmark::State& state, bool cold) {
  vorn_test::TempDir dir;
  const vorn_tools::Bytes image = BenchArchive();
  const std::string path = dir.WriteFile("bench.cr", std::string(image.begin(), image.end())).string();
  vorn_bench::MapLoadRun run;
  if (!run.Start(state, path)) return;
  int loads = 0;
  int most = 0;
  run.Time(state, "bench.bmap", cold, [&](const CountingFileSystem& files) {
    ++loads;
    if (cold) most = std::max(most, MostChipReads(files));
  });
  // Per load: 1 when each chip file is read once.
  const double reads = cold ? most : (loads ? static_cast<double>(MostChipReads(run.Files())) / loads : 0);
  state.counters["reads per chip file"] = reads;
}

void BM_LoadChipMapCold(benchmark::State& state) { LoadChipMap(state, true); }
void BM_LoadChipMapWarm(benchmark::State& state) { LoadChipMap(state, false); }
BENCHMARK(BM_LoadChipMapCold)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_LoadChipMapWarm)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
