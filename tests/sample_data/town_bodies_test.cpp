// Every map on the town's mesh shares its body form: the houses, trees, the
// well and the posts the hero walks round. Each placement and event point of
// those maps must stand clear of them, or the hero could never reach a
// trigger, and a figure placed there would stand inside a wall. An event
// that is only drawn, neither a figure nor a trigger (a gate in the town's
// wall, a house's door), stands where its picture belongs, in a wall too; a
// sphere's trigger with no figure may stand in a solid its sphere holds whole,
// reached from every side (the well's way down, in the middle of the well).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "Map/TMapPart.h"
#include "Utility/vornCRFileSystem.h"
#include "Utility/vornFileSystemManager.h"
#include "sample_world/sample_game_writer.h"
#include "sample_world/sample_solids.h"
#include "support/temp_dir.h"

namespace {

using namespace vornSDK;
using vorn_tools::Solid;
using vorn_tools::SolidKind;

// A figure's radius: a point closer than this to a solid's side is inside it.
constexpr float Clearance = 0.35f;

// Whether a figure at `at` overlaps the solid's footprint (the solids of the
// body form stand upright, boxes turned only about y by quarter turns).
bool Overlaps(const Solid& solid, const D3DXVECTOR3& at) {
  const float dx = at.x - solid.at[0], dz = at.z - solid.at[2];
  if (solid.kind == SolidKind::Box) {
    const bool across = std::fmod(std::fabs(solid.turn[1]), 180.0f) > 45.0f;
    const float halfX = (across ? solid.size[2] : solid.size[0]) * 0.5f;
    const float halfZ = (across ? solid.size[0] : solid.size[2]) * 0.5f;
    return std::fabs(dx) < halfX + Clearance && std::fabs(dz) < halfZ + Clearance;
  }
  return std::sqrt(dx * dx + dz * dz) < solid.size[0] + Clearance;  // the radius
}

// How far from `at` the solid's footprint reaches at its farthest.
float Farthest(const Solid& solid, const D3DXVECTOR3& at) {
  const float dx = std::fabs(at.x - solid.at[0]), dz = std::fabs(at.z - solid.at[2]);
  if (solid.kind == SolidKind::Box) {
    const bool across = std::fmod(std::fabs(solid.turn[1]), 180.0f) > 45.0f;
    const float halfX = (across ? solid.size[2] : solid.size[0]) * 0.5f;
    const float halfZ = (across ? solid.size[0] : solid.size[2]) * 0.5f;
    return std::hypot(halfX + dx, halfZ + dz);
  }
  return solid.size[0] + std::hypot(dx, dz);
}

// A sphere's trigger with no figure whose sphere holds the solid's whole
// footprint: a hero stopped against the solid on any side is as far inside
// the trigger's reach as his body is wide.
bool ReachesOut(const TMapEventRecord& record, const Solid& solid) {
  constexpr uint32_t SphereKinds[] = {1, 2, 3, 7};
  const bool sphere =
      std::find(std::begin(SphereKinds), std::end(SphereKinds), record.triggerKind) != std::end(SphereKinds);
  return record.characterFlag == 0 && sphere && Farthest(solid, record.position) < record.triggerRadius;
}

// The ground is the one solid whose top lies at the floor.
bool StandsUp(const Solid& solid) {
  return vorn_tools::SolidTop(solid) > 0.05f;
}

TEST(TownBodies, EveryPointOfAMapOnTheTownsMeshStandsClearOfItsHousesTreesWellAndPosts) {
  vorn_test::TempDir dir;
  const vorn_tools::SampleGameSources sources = vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST);
  std::vector<Solid> bodies;
  for (const vorn_tools::ManifestContainer& container : sources.manifest.containers) {
    for (const vorn_tools::ManifestEntry& entry : container.entries) {
      if (entry.kind != "mesh" || entry.name != "0_town.msh") continue;
      for (const Solid& solid : vorn_tools::ManifestSolids(entry, "shapes")) {
        if (StandsUp(solid)) bodies.push_back(solid);
      }
    }
  }
  ASSERT_GE(bodies.size(), 5u) << "the houses at least";
  vorn_tools::WriteSampleGame(sources, dir.Path());
  VTL::smart_ptr<Utility::CRFileSystem> archive(new Utility::CRFileSystem);
  ASSERT_TRUE(archive->Open(dir.Native() + "main/cr/main.cr"));
  Utility::CFileSystemManager files;
  files.AddFileSystem(archive);

  size_t maps = 0;
  for (const vorn_tools::ManifestContainer& container : sources.manifest.containers) {
    for (const vorn_tools::ManifestEntry& entry : container.entries) {
      if (entry.kind != "map" || entry.Option("mesh", "") != "town.msh") continue;
      ++maps;
      const TMapPart map(entry.name, files);
      const auto expectClear = [&](const D3DXVECTOR3& at, const std::string& what, const TMapEventRecord* record) {
        for (const Solid& solid : bodies) {
          if (record != nullptr && ReachesOut(*record, solid)) continue;
          EXPECT_FALSE(Overlaps(solid, at)) << entry.name << " " << what << " at (" << at.x << ", " << at.z
                                            << ") stands in the solid at (" << solid.at[0] << ", "
                                            << solid.at[2] << ")";
        }
      };
      for (const auto& [id, placement] : map.placements) {
        expectClear(placement.position, "placement " + std::to_string(id), nullptr);
      }
      for (const TMapEventRecord& record : map.eventRecords) {
        if (record.characterFlag == 0 && record.triggerKind == 0) continue;
        expectClear(record.position, "event " + std::to_string(record.number), &record);
      }
    }
  }
  // The interiors and the story's rooms are places of their own (room_places_test.cpp).
  EXPECT_GE(maps, 8u) << "the first town by day and by night, the town square in its six stages";
}

}  // namespace
