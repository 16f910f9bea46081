/*
 * Checks how a subset's render mode and draw order are derived from its name, and how
 * CMeshSubset::Read takes a whole record from a stream. The name rules are tried against the
 * installed modes and against a small hand-made table that needs no device. The record tests lay
 * out bytes with PutString32, two strings followed by a raw D3DMATERIAL8, and feed them through
 * StreamOf.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Common/vornByteBuffer.h"
#include "Common/vornException.h"
#include "Common/vornMemoryStream.h"
#include "dx/dx8_3d/vornMeshSubset.h"
#include "dx/dx8_3d/vornRenderMode.h"
#include "formats/byte_buffer.h"
#include "mesh_fixture.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace meshes_test {
namespace {

using MeshSubsetTest = MeshTest;

// Mode and order are read from the same name independently: xALPHAORDER12 gives both. The number
// may be decimal or carry a 0x prefix, and text without a number gives 0. Only the low 16 bits
// stay, so 70000 becomes 4464.
TEST_F(MeshSubsetTest, RenderModeAndDrawOrderFromTheName) {
  const struct {
    const char* name;
    uint16_t mode;
    uint16_t order;
  } cases[] = {
      {"body", 2000, 0},                    // no mode name: DEFAULT
      {"bodyOPAQUE", 1200, 0},
      {"wingALPHA", 2000, 0},
      {"wingALPHANOTCULL", 2100, 0},        // the longer of two contained names
      {"glassZWNALPHANOTCULL", 2300, 0},
      {"fxADD", 4000, 0},
      {"fxZDISADD", 4100, 0},
      {"partREND02", 1200, 0},
      {"xALPHAORDER12", 2000, 12},
      {"xORDER2", 2000, 2},
      {"xORDER0x10", 2000, 16},
      {"xORDER", 2000, 0},
      {"xORDERa", 2000, 0},
      {"xorder5", 2000, 0},                 // case-sensitive
      {"ORDER3ORDER7", 2000, 3},            // the first one counts
      {"xORDER-1", 2000, 65535},            // kept in 16 bits
      {"xORDER70000", 2000, 70000 & 0xFFFF},
  };
  for (const auto& c : cases) {
    CMeshSubset subset;
    subset.name = c.name;
    EXPECT_EQ(FindRenderModeInName(subset), c.mode) << c.name;
    EXPECT_EQ(ReadDrawOrder(subset), c.order) << c.name;
  }
}

// Length decides first, so ABCD beats AB and BC. On a tie the position in the text does not count:
// BCAB starts with BC, yet AB wins because it comes first in the table. The last argument is the
// answer when nothing matches.
TEST(MeshSubsetNames, EqualLengthsTakeTheFirstInNameOrderAndNoNameTheDefault) {
  const RenderModeNames names = {{"AB", 1}, {"BC", 2}, {"ABCD", 3}};
  EXPECT_EQ(FindRenderModeInName("xABCx", names, 9), 1);
  EXPECT_EQ(FindRenderModeInName("BCAB", names, 9), 1);
  EXPECT_EQ(FindRenderModeInName("ABCD", names, 9), 3);
  EXPECT_EQ(FindRenderModeInName("none", names, 9), 9);
  EXPECT_EQ(FindRenderModeInName("", {}, 7), 7);
}

// The bytes are copied into a buffer of their own, so the stream does not depend on the caller's
// vector.
Common::CMemoryStream StreamOf(const vorn_tools::Bytes& bytes) {
  auto buffer = Common::NewByteBuffer(static_cast<uint32_t>(bytes.size()));
  std::memcpy(buffer.get(), bytes.data(), bytes.size());
  return Common::CMemoryStream(buffer, GENERIC_READ, 0);
}

// The length field counts the closing zero: "body" is written as 5, four letters and a 0.
void PutString32(vorn_tools::Bytes& out, const std::string& text) {
  vorn_tools::PutU32(out, static_cast<uint32_t>(text.size() + 1));
  vorn_tools::PutText(out, text);
  vorn_tools::PutU8(out, 0);
}

TEST_F(MeshSubsetTest, ReadsTheRecord) {
  D3DMATERIAL8 material{};
  material.Diffuse = {0.1f, 0.2f, 0.3f, 0.4f};
  material.Emissive = {1.0f, 0.5f, 0.25f, 1.0f};
  material.Power = 8.0f;
  vorn_tools::Bytes bytes;
  PutString32(bytes, "capeALPHANOTCULLORDER4");
  PutString32(bytes, "");
  vorn_tools::PutBytes(bytes, &material, sizeof(material));
  Common::CMemoryStream stream = StreamOf(bytes);
  CMeshSubset subset;
  subset.Read(stream);
  EXPECT_EQ(subset.name, "capeALPHANOTCULLORDER4");
  EXPECT_EQ(subset.renderMode, 2100);
  EXPECT_EQ(subset.drawOrder, 4);
  // The material is 17 floats, 68 bytes without padding, so comparing raw bytes is exact.
  EXPECT_EQ(0, std::memcmp(&subset.material, &material, sizeof(material)));
  EXPECT_EQ(subset.texture.GetTexture(), nullptr);
  // Nothing may be left over, or the next record in a file would be read from the wrong place.
  EXPECT_EQ(stream.GetRemaining(), 0u);
}

// The first record has a name of 300 characters, length field 301, and ends there. The second has
// both strings but only 4 of the material's 68 bytes.
TEST_F(MeshSubsetTest, ABadRecordFails) {
  const std::string tooLong(300, 'a');
  vorn_tools::Bytes longName;
  PutString32(longName, tooLong);
  vorn_tools::Bytes shortMaterial;
  PutString32(shortMaterial, "body");
  PutString32(shortMaterial, "");
  vorn_tools::PutU32(shortMaterial, 0);
  for (const vorn_tools::Bytes& bytes : {longName, shortMaterial}) {
    Common::CMemoryStream stream = StreamOf(bytes);
    CMeshSubset subset;
    EXPECT_THROW(subset.Read(stream), Common::CRuntimeException);
  }
}

}  // namespace
}  // namespace meshes_test
