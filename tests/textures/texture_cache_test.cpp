// The texture cache: counted references, loads read once, clean-up sweeps,
// re-registration under a cached name, and a device loss and reset.
#include <gtest/gtest.h>
#include <platform/d3d8_testing.h>

#include <cstdlib>

#include "Common/vornException.h"
#include "dx/dx8_3d/vornTexture8.h"
#include "formats/ptx_writer.h"
#include "texture_test_device.h"

using namespace vorn_tools;
using vornSDK::DX8::CTexture8;
using namespace textures_test;

namespace {

// The cache is shared by the whole process, so the fixture empties it on both sides of a test. The
// pack p.ptx holds a red "a" and a green "b", both of type 0.
class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CTexture8::InitializeAlphaTables();
    Sweep();
    device.files["p.ptx"] = MakePtxPack({MakeSolidPtxImage("a", 0, 4, 4, 0x00FF0000),
                                         MakeSolidPtxImage("b", 0, 4, 4, 0x0000FF00)});
  }
  // Runs after the test's local handles are gone but before the device member is destroyed, so
  // cached textures are let go while their device still exists.
  void TearDown() override { Sweep(); }
  // Mode 1 takes the texture away even from entries that are still referenced; mode 2 then drops
  // the entries nobody refers to.
  static void Sweep() {
    CTexture8::ReleaseTextures(1);
    CTexture8::ReleaseTextures(2);
  }
  // The references still held on a texture besides the caller's own.
  static ULONG OtherReferences(IDirect3DTexture8* texture) {
    texture->AddRef();
    return texture->Release() - 1;
  }
  TestTextureDevice device;
};

// An object destroyed at exit after the cache was first used, as the game's
// singletons are, still lets its textures go cleanly (under AddressSanitizer
// a cache destroyed first is a use after free).
TEST(TextureCacheExit, ATextureLetGoAtExitAfterTheCacheWasFirstUsedIsReleasedCleanly) {
  // The threadsafe style starts the test program again for the child, so the cache has not been
  // used there by earlier tests, which the order below depends on.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        static CTexture8* kept = nullptr;
        std::atexit([] { delete kept; });
        kept = new CTexture8;
        std::exit(3);
      },
      testing::ExitedWithCode(3), "");
}

TEST_F(TextureCacheTest, LoadsReadThePackOnceAndCountReferences) {
  CTexture8 first = CTexture8::Load("p.ptx/a");
  CTexture8 second = CTexture8::Load("p.ptx/a");
  EXPECT_EQ(device.opens["p.ptx"], 1);
  EXPECT_EQ(first.GetEntry(), second.GetEntry());
  // The count covers CTexture8 handles; the cache's own hold on the entry is not in it.
  EXPECT_EQ(first.GetEntry()->GetRefCount(), 2u);
  {
    CTexture8 copy = first;
    EXPECT_EQ(first.GetEntry()->GetRefCount(), 3u);
    // Assignment gives up the old entry before the handle counts on the new one: "a" falls from 3
    // to 2, and "b" is at 1 once the temporary is gone.
    copy = CTexture8::Load("p.ptx/b");
    EXPECT_EQ(first.GetEntry()->GetRefCount(), 2u);
    EXPECT_EQ(copy.GetEntry()->GetRefCount(), 1u);
  }
  // Names are case-sensitive: another spelling is another entry (here a miss).
  CTexture8 other = CTexture8::Load("p.ptx/A");
  EXPECT_EQ(other.GetName(), "");
  EXPECT_EQ(CTexture8::Find("p.ptx/a").GetEntry(), first.GetEntry());
  // A failed lookup gives the empty texture, whose name is empty, so callers get a usable handle
  // either way.
  EXPECT_EQ(CTexture8::Find("p.ptx/zz").GetName(), "");
}

TEST_F(TextureCacheTest, EmptyNameIsTheEmptyTextureAndBindsAsDiffuse) {
  CTexture8 one = CTexture8::Load("");
  CTexture8 two = CTexture8::Load("");
  CTexture8 none(nullptr);
  EXPECT_EQ(one.GetEntry(), two.GetEntry());
  // A handle built from a null pointer shares the same entry as the empty name.
  EXPECT_EQ(none.GetEntry(), one.GetEntry());
  EXPECT_EQ(one.GetTexture(), nullptr);
  EXPECT_EQ(one.GetWidth(), 0u);
  D3DSURFACE_DESC desc{};
  EXPECT_FALSE(one.GetLevelDesc(desc, 0));
  EXPECT_FALSE(one.GetSurfaceLevel(0));
  one.SetStage(0);
  // The state is a snapshot, so it has to be taken again after the next SetStage.
  auto state = platform::D3DCurrentState(device.GetDevice());
  EXPECT_EQ(state.StageState(0, D3DTSS_COLORARG1), static_cast<DWORD>(D3DTA_DIFFUSE));
  EXPECT_EQ(state.textures[0], "null");
  CTexture8 loaded = CTexture8::Load("p.ptx/a");
  loaded.SetStage(1);
  state = platform::D3DCurrentState(device.GetDevice());
  EXPECT_EQ(state.StageState(1, D3DTSS_ALPHAARG1), static_cast<DWORD>(D3DTA_TEXTURE));
  EXPECT_EQ(state.textures[1], platform::D3DLabelOf(loaded.GetTexture()));
  EXPECT_TRUE(loaded.GetLevelDesc(desc, 0));
  EXPECT_FALSE(loaded.GetLevelDesc(desc, 1));
}

TEST_F(TextureCacheTest, MissingPackThrowsAndFailuresBeforeCreationAreNotCached) {
  EXPECT_THROW(CTexture8::Load("noslash"), vornSDK::Common::CException);
  // Without a slash there is no pack name to report, so the text ends right after "NotFound ".
  EXPECT_NE(ReadLog().find("NotFound \r\n"), std::string::npos);
  EXPECT_THROW(CTexture8::Load("q.ptx/a"), vornSDK::Common::CException);
  EXPECT_NE(ReadLog().find("NotFound q.ptx\r\n"), std::string::npos);

  CTexture8::Load("p.ptx/missing");  // fails before the entry is made
  CTexture8::Load("p.ptx/missing");
  // Neither failed load left an entry behind, so the pack was opened both times.
  EXPECT_EQ(device.opens["p.ptx"], 2);
  // The format for type 0 images such as "a". The first load below opens the pack a third time and
  // fails; the second finds the cached entry and opens nothing.
  device.formats[0] = D3DFMT_UNKNOWN;  // fails at creation: cached without a texture
  CTexture8::Load("p.ptx/a");
  CTexture8 again = CTexture8::Load("p.ptx/a");
  EXPECT_EQ(device.opens["p.ptx"], 3);
  EXPECT_EQ(again.GetName(), "p.ptx/a");
  EXPECT_EQ(again.GetTexture(), nullptr);
}

TEST_F(TextureCacheTest, SweepsDropUnreferencedEntriesAndStripAllAtTheEnd) {
  CTexture8 kept = CTexture8::Load("p.ptx/a");
  // The temporary handle dies at the end of this statement, which leaves "b" cached with no
  // references for the sweep to drop.
  CTexture8::Load("p.ptx/b");
  IDirect3DTexture8* texture = kept.GetTexture();
  ASSERT_NE(texture, nullptr);
  CTexture8::ReleaseTextures(2);
  EXPECT_FALSE(CTexture8::FindInCache("p.ptx/b"));
  EXPECT_TRUE(CTexture8::FindInCache("p.ptx/a"));
  EXPECT_EQ(kept.GetTexture(), texture);

  // This extra reference keeps the texture alive through the sweep, so its count can still be read
  // afterwards.
  texture->AddRef();
  CTexture8::ReleaseTextures(1);
  EXPECT_EQ(OtherReferences(texture), 0u);  // the entry let go of it
  EXPECT_FALSE(CTexture8::FindInCache("p.ptx/a"));
  EXPECT_EQ(kept.GetName(), "p.ptx/a");  // still a valid entry
  EXPECT_EQ(kept.GetTexture(), nullptr);
  texture->Release();
}

TEST_F(TextureCacheTest, ReRegisteringANameKeepsTheOldEntryForItsReferences) {
  IDirect3DTexture8* t1 = device.CreateTexture(8, 4, D3DFMT_A8R8G8B8, 1, D3DPOOL_MANAGED, 0);
  IDirect3DTexture8* t2 = device.CreateTexture(2, 2, D3DFMT_A8R8G8B8, 1, D3DPOOL_MANAGED, 0);
  // Register takes over the reference it is given, so the test adds one of its own to watch t1
  // after the entry lets go.
  t1->AddRef();
  // Held by pointer so that the last reference to the old entry can be dropped in the middle of
  // the test.
  auto old = std::make_unique<CTexture8>(CTexture8::Register("x", t1));
  EXPECT_EQ(old->GetWidth(), 8u);
  EXPECT_EQ(old->GetHeight(), 4u);
  CTexture8 fresh = CTexture8::Register("x", t2);
  EXPECT_EQ(CTexture8::Find("x").GetTexture(), t2);
  EXPECT_EQ(old->GetTexture(), t1);
  EXPECT_EQ(old->GetName(), "x");
  // The name now belongs to the new entry, yet the sweep must spare the replaced one while old
  // refers to it. Once old is reset, the next sweep frees it.
  CTexture8::ReleaseTextures(2);
  EXPECT_EQ(OtherReferences(t1), 1u);  // the old entry still holds it
  EXPECT_EQ(old->GetTexture(), t1);
  old.reset();
  CTexture8::ReleaseTextures(2);
  EXPECT_EQ(OtherReferences(t1), 0u);
  EXPECT_EQ(fresh.GetTexture(), t2);
  t1->Release();
}

TEST_F(TextureCacheTest, DefaultPoolTexturesAreRecreatedAfterAReset) {
  IDirect3DTexture8* target =
      device.CreateTexture(16, 8, D3DFMT_A8R8G8B8, 1, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET);
  ASSERT_NE(target, nullptr);
  CTexture8 onCard = CTexture8::Register("capture", target);
  CTexture8 managed = CTexture8::Load("p.ptx/a");
  IDirect3DTexture8* image = managed.GetTexture();

  platform::LoseD3DDevice(device.GetDevice());
  // Default-pool textures must be released before a device can be reset, while managed ones
  // survive the loss. That is why onCard becomes null and managed keeps its pointer.
  CTexture8::OnLostDevice();
  EXPECT_EQ(onCard.GetTexture(), nullptr);
  EXPECT_EQ(managed.GetTexture(), image);
  CTexture8::OnLostDevice();  // a second try before the next reset changes nothing

  CTexture8::OnResetDevice();  // not confirmed: the records stay
  EXPECT_EQ(onCard.GetTexture(), nullptr);

  platform::MakeD3DDeviceResettable(device.GetDevice());
  // The reset succeeds just because OnLostDevice has already let the render target go;
  // OnResetDevice then makes it again with the same size, format, pool and usage.
  ASSERT_EQ(device.Reset(), D3D_OK);
  CTexture8::OnResetDevice();
  ASSERT_NE(onCard.GetTexture(), nullptr);
  D3DSURFACE_DESC desc{};
  ASSERT_TRUE(onCard.GetLevelDesc(desc, 0));
  EXPECT_EQ(desc.Width, 16u);
  EXPECT_EQ(desc.Height, 8u);
  EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
  EXPECT_EQ(desc.Usage, static_cast<DWORD>(D3DUSAGE_RENDERTARGET));
  EXPECT_EQ(managed.GetTexture(), image);
  // The managed image kept its pixels: palette red 0x00FF0000 is 0xF800 in R5G6B5.
  EXPECT_EQ(ReadLevel(image, 0), std::vector<uint32_t>(16, 0xF800u));
}

}  // namespace
