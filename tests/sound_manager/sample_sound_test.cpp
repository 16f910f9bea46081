// The sound manager over the sample game's own data: its effects, mapping
// tables and music, mounted as the game mounts them.
#include "Utility/vornCRFileSystem.h"
#include "dx/dx8_sound/vornStaticSound8.h"
#include "sample_world/sample_game_writer.h"
#include "sound_manager_fixture.h"

#include <set>
#include <string>

using sound_manager_test::SoundManagerTest;
using vornSDK::VTL::smart_ptr;
using namespace vornSDK::Utility;

namespace {

// Swaps the made-up files of the base fixture for the sample game, written to a temporary folder
// and mounted on the same device. The manager is not built here; each test does that with
// GetSoundManager once the files are in place.
class SampleSoundTest : public SoundManagerTest {
 protected:
  void SetUp() override {
    // Comes first because it checks that the sound world started and sets the observer id and both
    // levels, which the manager needs when the test builds it.
    SoundManagerTest::SetUp();
    sources = vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST);
    vorn_tools::WriteSampleGame(sources, game.Path());
    smart_ptr<CFileSystemManager> systems(new CFileSystemManager);
    for (const char* archive : {"main/cr/main.cr", "main/cr/se.cr"}) {
      smart_ptr<CRFileSystem> system(new CRFileSystem);
      ASSERT_TRUE(system->Open((game.Path() / archive).string())) << archive;
      systems->AddFileSystem(system);
    }
    // The music lies in a folder as loose .ogg files, not in an archive. This file system is
    // therefore never opened on a file; its folder table is filled from the directory instead.
    smart_ptr<CRFileSystem> music(new CRFileSystem);
    music->GetFolderTable().AddFolderFiles((game.Path() / "main/bgm").string(), ".ogg");
    systems->AddFileSystem(music);
    ASSERT_TRUE(world.Device().SetFileSystem(systems));
  }
  vorn_test::TempDir game;
  vorn_tools::SampleGameSources sources;

  // Reads the ids from the sources rather than from the written game, so the expected set does not
  // depend on the code under test. The id is the first part of a row's first cell, and the set
  // folds rows that repeat an id into one. A cell that is missing or not a number raises an
  // exception.
  std::set<uint32_t> SampleSoundIds() const {
    std::set<uint32_t> ids;
    for (const vorn_tools::SampleTable& table : sources.tables) {
      if (table.source.tableName != "se.tbl") continue;
      for (const vorn_tools::TableRow& row : table.source.rows) ids.insert(static_cast<uint32_t>(std::stoul(row.cells.at(0).at(0))));
    }
    return ids;
  }
};

TEST_F(SampleSoundTest, EveryEffectLoadsAndTheTablesFileTheirFirstRows) {
  TSoundManager& manager = *GetSoundManager();
  // Every id the sample's se table names, once (a later row replaces an earlier one).
  const std::set<uint32_t> ids = SampleSoundIds();
  ASSERT_FALSE(ids.empty());
  for (uint32_t id : ids) {
    SCOPED_TRACE(id);
    // The cast also fails for the silent CNullSound8 that the loader hands out for a failed sound,
    // so passing means the effect was really loaded.
    EXPECT_NE(dynamic_cast<vornSDK::Sound::CStaticSound8*>(manager.GetEffectBank().Find(id)), nullptr);
  }
  // The loop showed that each expected id is in the bank; the equal count shows that the bank
  // holds no others.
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
  // The flag is the opposite of the one in the music rules test: true means held whole as a static
  // sound.
  for (const Case& c : {Case{"field00.ogg", false}, Case{"field01.ogg", false}, Case{"gameover00.ogg", true}}) {
    SCOPED_TRACE(c.name);
    manager.SetSceneBgm(c.name);
    // Needed before the cast below, which gives null for an empty holder too and would let a
    // missing sound pass as streamed.
    ASSERT_TRUE(manager.GetMusic());
    EXPECT_EQ(dynamic_cast<vornSDK::Sound::CStaticSound8*>(manager.GetMusic().get()) != nullptr, c.whole);
    EXPECT_TRUE(manager.GetMusic()->IsPlaying());
  }
}

}  // namespace
