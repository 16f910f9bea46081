// The town minimaps of the sample game cover their maps: the minimap lays a
// picture's top-left corner on the world's origin, 8 pixels a unit along +x
// and -z, so every point of a map with a picture must fall on its pixels, and
// the picture must show something where the first town starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Map/TMapPart.h"
#include "Utility/vornCRFileSystem.h"
#include "Utility/vornFileSystemManager.h"
#include "sample_world/sample_game_writer.h"
#include "sample_fixture.h"

namespace {

using namespace vornSDK;

// One image of a texture pack: its size and palette indices (index 0 is the
// background the picture generators leave where nothing is drawn).
struct Picture {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> indices;
};

uint32_t U32(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t v = 0;
  if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

// The named image of the pack, read from its directory; empty when missing.
Picture ReadPicture(Utility::CFileSystemManager& files, const std::string& textureName) {
  const size_t slash = textureName.find('/');
  const std::string pack = textureName.substr(0, slash), entry = textureName.substr(slash + 1);
  VTL::smart_ptr<Common::IByteStream> stream = files.OpenByName(pack);
  if (!stream || stream->IsInvalid()) return {};
  std::vector<uint8_t> bytes(stream->GetSize());
  if (!stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()))) return {};
  size_t at = 4;
  for (uint32_t i = 0, count = U32(bytes, 0); i < count; ++i) {
    const uint32_t length = U32(bytes, at);
    const std::string name(reinterpret_cast<const char*>(bytes.data() + at + 4), length == 0 ? 0 : length - 1);
    const uint32_t record = U32(bytes, at + 4 + length);
    at += 4 + length + 4;
    if (name != entry) continue;
    Picture picture{U32(bytes, record + 4), U32(bytes, record + 8), {}};
    const size_t pixels = record + 12 + 256 * 4;
    const size_t size = static_cast<size_t>(picture.width) * picture.height;
    if (pixels + size <= bytes.size()) picture.indices.assign(bytes.begin() + pixels, bytes.begin() + pixels + size);
    return picture;
  }
  return {};
}

struct Pixel {
  int32_t x, y;
};

// The minimap's own mapping, float product truncated toward zero.
Pixel OnPicture(const D3DXVECTOR3& at) {
  return {static_cast<int32_t>(8.0f * at.x), static_cast<int32_t>(-8.0f * at.z)};
}

bool Inside(const Picture& picture, Pixel p) {
  return p.x >= 0 && p.y >= 0 && p.x < static_cast<int32_t>(picture.width) &&
         p.y < static_cast<int32_t>(picture.height);
}

TEST(TownMinimaps, EveryPointOfATownMapLiesOnItsPictureAndTheFirstTownsStartIsDrawn) {
  sample_data_test::WrittenSample sample;
  const vorn_tools::SampleGameSources& sources = sample.sources;
  Utility::CFileSystemManager& files = sample.files;

  std::map<std::string, Picture> pictures;
  size_t townMaps = 0;
  for (const vorn_tools::ManifestContainer& container : sources.manifest.containers) {
    for (const vorn_tools::ManifestEntry& entry : container.entries) {
      if (entry.kind != "map") continue;
      const TMapPart map(entry.name, files);
      if (map.kind != 0 || map.minimapTextureName.empty()) continue;
      ++townMaps;
      auto found = pictures.find(map.minimapTextureName);
      if (found == pictures.end()) {
        found = pictures.emplace(map.minimapTextureName, ReadPicture(files, map.minimapTextureName)).first;
      }
      const Picture& picture = found->second;
      ASSERT_GT(picture.width, 0u) << entry.name << ": no picture " << map.minimapTextureName;
      EXPECT_EQ(picture.width % 32, 0u) << map.minimapTextureName << ": whole cells";
      EXPECT_EQ(picture.height % 32, 0u) << map.minimapTextureName << ": whole cells";
      const auto expectInside = [&](const D3DXVECTOR3& at, const std::string& what) {
        const Pixel p = OnPicture(at);
        EXPECT_TRUE(Inside(picture, p)) << entry.name << " " << what << " at (" << at.x << ", " << at.z
                                        << ") is pixel (" << p.x << ", " << p.y << ") of "
                                        << map.minimapTextureName << ", " << picture.width << " x "
                                        << picture.height;
      };
      for (const auto& [id, placement] : map.placements) {
        expectInside(placement.position, "placement " + std::to_string(id));
      }
      for (const TMapEventRecord& record : map.eventRecords) {
        expectInside(record.position, "event " + std::to_string(record.number));
      }
    }
  }
  EXPECT_GT(townMaps, 50u) << "the town, its houses, the tower's floors, the barn and the street";

  const TMapPart firstTown("twn00f_00_00a.bmap", files);
  ASSERT_EQ(firstTown.placements.count(0), 1u);
  const Picture& town = pictures.at(firstTown.minimapTextureName);
  EXPECT_EQ(town.width, 512u) << "16 x 16 cells";
  EXPECT_EQ(town.height, 512u);
  const Pixel start = OnPicture(firstTown.placements.at(0).position);
  ASSERT_TRUE(Inside(town, start));
  // The 30-pixel square the minimap uncovers round the hero is drawn (not
  // the bare background) at the start.
  for (const int32_t dy : {-15, 0, 15}) {
    for (const int32_t dx : {-15, 0, 15}) {
      const Pixel p{start.x + dx, start.y + dy};
      ASSERT_TRUE(Inside(town, p));
      EXPECT_NE(town.indices[static_cast<size_t>(p.y) * town.width + p.x], 0)
          << "pixel (" << p.x << ", " << p.y << ") round the first town's start";
    }
  }
}

}  // namespace
