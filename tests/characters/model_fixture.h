// Character models over the recording device: the hero's parts, face, cloth,
// shadow and weapon, and one monster kind, written into an archive mounted as
// the device's file system.
#pragma once

#include "Status/TMonsterModel.h"
#include "character_fixture.h"
#include "device_fixture.h"
#include "support/mounted_archive.h"
#include "support/temp_dir.h"

namespace character_test {

// "cloth10.tob" (2 poses) with "bt00.ani" (motions of 10, 4 and 6 frames) and
// "bt01.ani"; "glove00.tob" (2 poses, the texture "cloth.ptx/glove00");
// "shoes01.tob" (one pose); "face00.tob" with "face00.ani" (one motion of 6
// frames); "cloth00.exm" and "cloth01.exm" with part nodes 0 to 7;
// "shadow00_00.msh"; "sword.msh"; the monster "mon01.tob", "mon01.ani",
// "mon01.exm"; the packs "cloth.ptx" (cloth00, glove00, shoes00) and
// "face.ptx" (face00).
vorn_test::ArchiveFiles CharacterFiles();

class ModelTest : public device_test::DeviceTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The monster kind's shared model set.
  smart_ptr<TMonsterModel> MonsterModel(float radius = 0.5f);

  vorn_test::TempDir dir;
  smart_ptr<CFrame> scene;
};

}  // namespace character_test
