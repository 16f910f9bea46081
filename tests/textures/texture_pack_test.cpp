// Texture packs: finding an entry, the texture it makes, and the failure text
// of every way a pack can be damaged.
#include <gtest/gtest.h>

#include <platform/d3d8_testing.h>

#include "Common/vornMemoryStream.h"
#include "dx/dx8_3d/vornTexture8.h"
#include "formats/hostile_files.h"
#include "formats/ptx_writer.h"
#include "support/memory_stream.h"
#include "texture_test_device.h"

using namespace vornSDK::Common;
using namespace vorn_tools;
using vornSDK::DX8::CTexture8;
using namespace textures_test;

namespace {

using vorn_test::MemoryStreamOf;

// Works on its own copy, so the good pack can be cut again for the next case. The size must not
// exceed the original, or zeros would be appended.
Bytes Cut(Bytes bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

// Writes the value low byte first: 0x80000000 becomes 00 00 00 80. The four bytes from `at` must
// lie inside the pack.
Bytes Patch32(Bytes bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  return bytes;
}

// Loads packs straight from memory through the process-wide cache, which is therefore swept before
// and after a test.
class TexturePackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CTexture8::InitializeAlphaTables();
    Sweep();
  }
  void TearDown() override { Sweep(); }
  static void Sweep() {
    CTexture8::ReleaseTextures(1);
    CTexture8::ReleaseTextures(2);
  }
  // Loads the name from the bytes; the log lines it wrote go to `logged`.
  CTexture8 LoadFrom(const Bytes& bytes, const std::string& name, std::string* logged = nullptr) {
    // The log grows from test to test, so remembering its length separates the lines of this load
    // from earlier ones.
    const size_t before = ReadLog().size();
    CMemoryStream stream = MemoryStreamOf(bytes);
    CTexture8 texture = CTexture8::LoadFromPack(stream, name, 1, D3DPOOL_MANAGED, 0);
    if (logged) *logged = ReadLog().substr(before);
    return texture;
  }
  TestTextureDevice device;
};

// An entry "a" of type 1, 4 x 4, palette entry 0 red, alpha 0x80.
Bytes GoodPack(uint32_t type = 1) { return MakePtxPack({MakeSolidPtxImage("a", type, 4, 4, 0x00FF0000, 0x80)}); }

struct FailureCase {
  const char* what;
  Bytes pack;
  const char* name;
  const char* message;
  bool cached;  // the entry stays cached (from texture creation on)
};

TEST_F(TexturePackTest, DamagedPacksFailWithTheirText) {
  const Bytes good = GoodPack();
  // With one entry named "a" the offset field is at byte 10, the record at 14, the palette at 26,
  // the indices at 1050 and the alpha plane at 1066; the pack ends at 1082. The cuts and patches
  // below rely on these positions, so a change to the name or size of the good pack moves them.
  const size_t record = 4 + 4 + 2 + 4;       // count, name length, "a\0", offset
  const size_t palette = record + 12;          // after type, width, height
  const size_t data = palette + 1024;
  const size_t alpha = data + 16;
  Bytes twoNames;  // two directory entries promised, one present
  PutU32(twoNames, 2);
  PutU32(twoNames, 2);
  // The explicit length of 2 keeps the terminating zero, which the stored name length counts.
  PutText(twoNames, std::string("b\0", 2));
  PutU32(twoNames, 0);
  Bytes longName;
  PutU32(longName, 1);
  PutU32(longName, 300);
  PutBytes(longName, Bytes(300, 'a'));
  Bytes zeroLength;
  PutU32(zeroLength, 1);
  PutU32(zeroLength, 0);
  Bytes onlyB = MakePtxPack({MakeSolidPtxImage("b", 0, 4, 4, 0)});
  // 65536 x 65536 pixels: the product needs more than 32 bits.
  Bytes huge = Patch32(Patch32(good, record + 4, 0x10000), record + 8, 0x10000);

  // Cases are told apart by how far reading gets. For instance, twoNames in full skips "b" and
  // fails on the second name, but without its last two bytes it fails while skipping the offset of
  // "b". Type 4 alone gets as far as creating a texture, so it alone stays cached.
  const FailureCase cases[] = {
      {"empty entry name", good, "p.ptx/", "Invalid PTXInfo Format p.ptx/", false},
      {"no slash", good, "p.ptx", "Invalid PTXInfo Format p.ptx", false},
      {"empty pack name", good, "/a", "Invalid PTXInfo Format /a", false},
      {"entry count 0", Bytes(4, 0), "p.ptx/a", "Invalid TextureFormat p.ptx/a", false},
      {"short count", Bytes(2, 1), "p.ptx/a", "Invalid TextureFormat p.ptx/a", false},
      {"directory cut short", twoNames, "p.ptx/a", "Failed Read Name p.ptx/a", false},
      {"name over 255", longName, "p.ptx/a", "Failed Read Name p.ptx/a", false},
      {"offset missing", Cut(good, 4 + 4 + 2 + 2), "p.ptx/a", "Failed Read Offset p.ptx/a", false},
      {"skipped offset missing", Cut(twoNames, twoNames.size() - 2), "p.ptx/a", "Failed Seek Find p.ptx/a",
       false},
      {"no such entry", onlyB, "p.ptx/a", "NotFound a in p.ptx", false},
      {"case differs", good, "p.ptx/A", "NotFound A in p.ptx", false},
      {"offset of none", Patch32(good, 10, 0xFFFFFFFF), "p.ptx/a", "NotFound a in p.ptx", false},
      {"offset past 2 GiB", Patch32(good, 10, 0x80000000), "p.ptx/a", "Failed Seek Offset a in p.ptx", false},
      {"offset past the end", Patch32(good, 10, 100000), "p.ptx/a", "Failed Seek Offset a in p.ptx", false},
      {"size cut short", Cut(good, record + 8), "p.ptx/a", "Failed Read Res a in p.ptx", false},
      {"type 4", GoodPack(4), "p.ptx/a", "CreateTexture a in p.ptx 4 x 4(D3DFMT_UNKNOWN)", true},
      {"palette cut short", Cut(good, palette + 100), "p.ptx/a", "Failed Read Palette a in p.ptx", false},
      {"indices cut short", Cut(good, data + 3), "p.ptx/a", "Failed Read Data a in p.ptx", false},
      {"size beyond 32 bits", huge, "p.ptx/a", "Failed Read Data a in p.ptx", false},
      {"alpha cut short", Cut(good, alpha + 15), "p.ptx/a", "Failed Read Alpha a in p.ptx", false},
      {"name length 0", zeroLength, "p.ptx/a", "Failed Unknown p.ptx/a", false},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string logged;
    {
      // The handle has to die before the sweep below. Most cases load the same name, and an entry
      // left in the cache by one would be found by the next.
      CTexture8 texture = LoadFrom(c.pack, c.name, &logged);
      // Including the line end makes sure that the message is complete and not the start of a
      // longer one.
      EXPECT_NE(logged.find(std::string(c.message) + "\r\n"), std::string::npos) << logged;
      EXPECT_EQ(texture.GetName(), c.cached ? c.name : "");
      // Looks in the cache itself, since the handle alone does not tell whether an entry was kept.
      EXPECT_EQ(static_cast<bool>(CTexture8::FindInCache(c.name)), c.cached);
    }
    Sweep();
  }
}

// An entry that declares more than the pack holds makes no texture of its
// declared size (a 65536 x 65536 texture from a 50-byte file once).
TEST_F(TexturePackTest, EntryLargerThanThePackMakesNoTexture) {
  const Bytes good = GoodPack();
  // The second pack lacks just the last byte of its alpha plane, so even the final block has to be
  // checked before a texture is made.
  for (const Bytes& pack : {OversizedTexturePack(), Cut(good, good.size() - 1)}) {
    // Clears the recorded calls so that the count below belongs to this load.
    platform::ClearD3DCalls();
    CTexture8 texture = LoadFrom(pack, "p.ptx/a");
    EXPECT_EQ(texture.GetTexture(), nullptr);
    EXPECT_EQ(platform::CountD3DCalls("IDirect3DDevice8::CreateTexture"), 0u);
    Sweep();
  }
}

TEST_F(TexturePackTest, EntryIsFoundAndWritten) {
  PtxImage first = MakeSolidPtxImage("dir/a", 1, 4, 4, 0x000000FF, 0xFF);
  PtxImage second = MakeSolidPtxImage("dir/a", 1, 4, 4, 0x0000FF00, 0xFF);
  // The pack name ends at the first slash, so "p.ptx/dir/a" asks for the entry "dir/a". Entry "b"
  // comes first so that the search has to skip a name and its offset.
  const Bytes pack = MakePtxPack({MakeSolidPtxImage("b", 0, 2, 2, 0), first, second});
  CTexture8 texture = LoadFrom(pack, "p.ptx/dir/a");
  ASSERT_NE(texture.GetTexture(), nullptr);
  EXPECT_EQ(texture.GetWidth(), 4u);
  EXPECT_EQ(texture.GetHeight(), 4u);
  // Type 1 is A8R8G8B8 here; the first of two equal names wins.
  EXPECT_EQ(ReadLevel(texture.GetTexture(), 0), std::vector<uint32_t>(16, 0xFF0000FFu));
}

TEST_F(TexturePackTest, ImageLargerThanTheDeviceIsSampledDown) {
  // Forces an 8 x 8 image into a 4 x 4 texture, which makes the writer take every second pixel of
  // every second row.
  device.maxSize = 4;
  PtxImage image = MakeSolidPtxImage("big", 0, 8, 8, 0);
  // Gives each pixel its own palette index, so a texel shows which pixel it came from.
  for (size_t i = 0; i < 64; ++i) image.indices[i] = static_cast<uint8_t>(i);
  for (uint32_t i = 0; i < 64; ++i) image.palette[i] = (i * 4) << 16;  // red = 4i
  CTexture8 texture = LoadFrom(MakePtxPack({image}), "p.ptx/big");
  UINT width = 0, height = 0;
  const auto texels = ReadLevel(texture.GetTexture(), 0, &width, &height);
  EXPECT_EQ(width, 4u);
  EXPECT_EQ(height, 4u);
  // The handle goes on reporting the size of the image, not that of the smaller texture.
  EXPECT_EQ(texture.GetWidth(), 8u);
  EXPECT_EQ(texture.GetHeight(), 8u);
  ASSERT_EQ(texels.size(), 16u);
  // R5G6B5 of pixel (2i, 2j): red 4 * (16j + 2i), top five bits.
  for (uint32_t j = 0; j < 4; ++j) {
    // For i = 1, j = 1 the source pixel is (2, 2) with index 18 and red 72; 72 >> 3 is 9, and 9 <<
    // 11 gives 0x4800.
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(texels[j * 4 + i], ((4 * (16 * j + 2 * i)) >> 3) << 11);
  }
}

}  // namespace
