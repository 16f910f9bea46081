// A sound manager over the sound world: effects 1-30 ("se01" .. "se30"), the
// mapping tables given by the test, and four pieces of music.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Global/GameState.h"
#include "Global/Settings.h"
#include "Global/SharedServices.h"
#include "Sound/TSoundManager.h"
#include "formats/sound_mapping_table_writer.h"
#include "support/sound_world.h"

namespace sound_manager_test {

// Both ends are included, and the table names each effect without its extension: id 1 gives the
// row "se01" and the file "se01.wav".
inline vorn_test::SoundFiles EffectFiles(uint32_t first = 1, uint32_t last = 30) {
  vorn_test::SoundFiles files;
  std::vector<vorn_tools::SoundTableRow> rows;
  for (uint32_t id = first; id <= last; ++id) {
    char name[8];
    // Pads to two digits. The buffer leaves room for five digits after "se"; a longer number would
    // be cut off.
    std::snprintf(name, sizeof name, "se%02u", id);
    rows.push_back({id, name});
    files.push_back({std::string(name) + ".wav", vorn_test::FlatWave(64)});
  }
  files.push_back({"se.tbl", vorn_tools::MakeSoundTable(rows)});
  return files;
}

// All four pieces share the same bytes, so tests must tell them apart by name or by sound object.
// gameover00.ogg has to be among them because PlayGameOverBgm asks for that name.
inline vorn_test::SoundFiles MusicFiles() {
  const vorn_tools::Bytes tone = vorn_test::ShortOgg();
  return {{"field.ogg", tone}, {"battle.ogg", tone}, {"boss.ogg", tone}, {"gameover00.ogg", tone}};
}

// Writes both tables even when no rows are given, because building the manager raises an exception
// if either one is missing.
inline vorn_test::SoundFiles Tables(const std::vector<vorn_tools::AniSeRow>& animationRows,
                                    const std::vector<vorn_tools::MtaSeRow>& effectRows) {
  return {{"AniToSeMapingTable.tbl", vorn_tools::MakeAniSeTable(animationRows)},
          {"MtaToSeMapingTable.tbl", vorn_tools::MakeMtaSeTable(effectRows)}};
}

// Keeps the order of the parts and does not remove repeated names.
inline vorn_test::SoundFiles Join(std::vector<vorn_test::SoundFiles> parts) {
  vorn_test::SoundFiles all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.Started());
    // Points the manager's fades at this world's observer, where tests read them back through
    // world.Observer().
    ThreadObserverId = world.ObserverId();
    SeVolume = 100;
    BgmVolume = 100;
  }
  // Runs before the fixture's members are destroyed, so the manager is gone before the world whose
  // device and observer it uses.
  void TearDown() override { TSoundManager::Release(); }

  // Mounts the files and builds the manager.
  TSoundManager& Build(const vorn_test::SoundFiles& files) {
    EXPECT_TRUE(world.Mount(files));
    // Mounting has to come first, since the manager reads its tables and effects while it is being
    // built. A manager that already exists must be released beforehand.
    return *GetSoundManager();
  }
  TSoundManager& BuildStandard() { return Build(Join({EffectFiles(), MusicFiles(), Tables({}, {})})); }

  vorn_test::SoundWorld world;
};

}  // namespace sound_manager_test
