// The interface manager over the sample game's own pictures.
#include "Interface/TInterfaceManager.h"
#include "Utility/vornCRFileSystem.h"
#include "interface_fixture.h"
#include "sample_world/sample_game_writer.h"

using interface_test::InterfaceTest;

namespace {

// Checks the interface against pictures read back from a packed archive. SetUp writes the sample
// game to a temporary directory, opens its archive and copies three picture packs into the files
// of the test device. The test then asks the manager for sprites by name, compares their sizes and
// draws a notice.
class SampleInterfaceTest : public InterfaceTest {
 protected:
  void SetUp() override {
    InterfaceTest::SetUp();
    vorn_tools::WriteSampleGame(vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST), game.Path());
    vornSDK::Utility::CRFileSystem archive;
    ASSERT_TRUE(archive.Open((game.Path() / "main/cr/main.cr").string()));
    // Whatever the device held before goes, so a picture can come only from the three packs.
    device->files.clear();
    for (const char* pack : {"image00.ptx", "image01.ptx", "icon.ptx"}) {
      auto stream = archive.OpenFile(pack);
      ASSERT_TRUE(stream) << pack;
      vorn_tools::Bytes bytes(stream->GetSize());
      ASSERT_TRUE(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size())));
      device->files[pack] = bytes;
    }
  }
  vorn_test::TempDir game;
};

TEST_F(SampleInterfaceTest, TheManagerFindsEveryPictureItNamesAtTheSizeOfItsLayout) {
  TInterfaceManager& manager = SetUpField();
  struct Case {
    const char* name;
    uint32_t width, height;
  };
  for (const Case& c : {Case{"256x32", 256, 32}, Case{"MessageWindow", 480, 128}, Case{"hole_void00", 32, 32},
                        Case{"gauge02", 64, 16}, Case{"chargeBar00", 128, 8}, Case{"equ", 12, 12}}) {
    SCOPED_TRACE(c.name);
    const vornSDK::DX8::CSprite* sprite = manager.GetSprite(c.name);
    EXPECT_EQ(sprite->texture.GetWidth(), c.width);
    EXPECT_EQ(sprite->texture.GetHeight(), c.height);
  }
  // Each set must be known to hold 12 sprites first, as an empty set would pass the inner loop
  // without checking anything.
  for (const TDigitSet* set : {&manager.GetHitDigits(), &manager.GetFollowDigits(), &manager.GetClockDigits()}) {
    ASSERT_EQ(set->size(), 12u);
    for (const vornSDK::DX8::CSprite& digit : *set) EXPECT_NE(digit.texture.GetTexture(), nullptr);
  }
  manager.ShowNotice("sample", true);
  manager.Update();
  manager.Draw();
  // Draw leaves the notice's window in the sprite queue, where its texture name identifies it.
  EXPECT_FALSE(interface_test::QueuedQuadsOf("image01.ptx/window03_256x32").empty());
}

}  // namespace
