// The sound manager over the sample game's own data: its effects, mapping
// tables and music, mounted as the game mounts them.
#include "Utility/vornCRFileSystem.h"
#include "dx/dx8_sound/vornStaticSound8.h"
#include "lib/sample_game_writer.h"
#include "sound_manager_fixture.h"

using sound_manager_test::SoundManagerTest;
using vornSDK::VTL::smart_ptr;
using namespace vornSDK::Utility;

namespace {

class SampleSoundTest : public SoundManagerTest {
 protected:
  void SetUp() override {
    SoundManagerTest::SetUp();
    const vorn_tools::SampleGameSources sources = vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST);
    vorn_tools::WriteSampleGame(sources, game.Path());
    smart_ptr<CFileSystemManager> systems(new CFileSystemManager);
    for (const char* archive : {"main/cr/main.cr", "main/cr/se.cr"}) {
      smart_ptr<CRFileSystem> system(new CRFileSystem);
      ASSERT_TRUE(system->Open((game.Path() / archive).string())) << archive;
      systems->AddFileSystem(system);
    }
    smart_ptr<CRFileSystem> music(new CRFileSystem);
    music->GetFolderTable().AddFolderFiles((game.Path() / "main/bgm").string(), ".ogg");
    systems->AddFileSystem(music);
    ASSERT_TRUE(world.Device().SetFileSystem(systems));
  }
  vorn_test::TempDir game;
};

TEST_F(SampleSoundTest, EveryEffectLoadsAndTheTablesFileTheirFirstRows) {
  TSoundManager& manager = *GetSoundManager();
  std::vector<uint32_t> ids = {1, 2, 3, 4, 5, 6, 31, 32, 100, 101, 105, 108, 304, 404, 505, 706, 707, 708, 709, 714, 1104};
  for (uint32_t id = 9; id <= 26; ++id) ids.push_back(id);
  for (uint32_t id : ids) {
    SCOPED_TRACE(id);
    EXPECT_NE(dynamic_cast<vornSDK::Sound::CStaticSound8*>(manager.GetEffectBank().Find(id)), nullptr);
  }
  EXPECT_EQ(manager.GetEffectBank().GetCount(), ids.size());
  // se0004b (two notes of 0.05 s) replaced se0004 (one tone of 0.08 s).
  EXPECT_NEAR(manager.GetEffectBank().Find(4)->GetLength(), 100.0, 1.0);
  EXPECT_EQ(manager.FindAnimationSe("bt00.ani", 1, 1)->seId, 5u);
  EXPECT_EQ(manager.FindEffectSe(1000, 1)->seId, 105u);
  EXPECT_EQ(manager.FindEffectSe(1000, 2)->GetVolume(), -600);
}

TEST_F(SampleSoundTest, MusicWithAnIntroOrAboveTheLimitStreamsAndTheRestIsHeldWhole) {
  TSoundManager& manager = *GetSoundManager();
  struct Case {
    const char* name;
    bool whole;
  };
  for (const Case& c : {Case{"field00.ogg", false}, Case{"field01.ogg", false}, Case{"gameover00.ogg", true}}) {
    SCOPED_TRACE(c.name);
    manager.SetSceneBgm(c.name);
    ASSERT_TRUE(manager.GetMusic());
    EXPECT_EQ(dynamic_cast<vornSDK::Sound::CStaticSound8*>(manager.GetMusic().get()) != nullptr, c.whole);
    EXPECT_TRUE(manager.GetMusic()->IsPlaying());
  }
}

}  // namespace
