/*
 * Writes a small set of character files in memory and wraps each test in a running device with
 * those files mounted. The set-up goes from the services to the device, the archive, the character
 * world and the scene; the teardown starts with the scene and ends with the device. Models name
 * their files and read them through the mounted archive, so they are to be built only between the
 * two.
 */
#include "model_fixture.h"

#include "Char/ModelDrawPasses.h"
#include "dx/dx8_3d/vornDrawPass.h"
#include "dx/dx8_3d/vornRenderMode.h"
#include "dx/dx8_3d/vornTexture8.h"
#include "formats/ptx_writer.h"
#include "sample_world/character_model_files.h"

namespace character_test {

using namespace vornSDK;
using namespace vornSDK::DX8;
using namespace vorn_tools;

vorn_test::ArchiveFiles CharacterFiles() {
  // Both cloth files share these bytes, so going from one to the other changes the file name but
  // not the nodes.
  const Bytes clothNodes = WriteExm(MakeClothFile(8, 2));
  return {
      {"cloth10.tob", WriteMsh(MakePartMesh("cloth10", "cloth.ptx/cloth00", 2))},
      {"bt00.ani", WriteAni(MakeMotionList({10, 4, 6}, 2))},
      {"bt01.ani", WriteAni(MakeMotionList({10}, 2))},
      {"glove00.tob", WriteMsh(MakePartMesh("glove00", "cloth.ptx/glove00", 2))},
      {"shoes01.tob", WriteMsh(MakePartMesh("shoes01", "cloth.ptx/shoes00", 1))},
      {"face00.tob", WriteMsh(MakePartMesh("face00", "face.ptx/face00", 2))},
      {"face00.ani", WriteAni(MakeMotionList({6}, 2))},
      {"cloth00.exm", clothNodes},
      {"cloth01.exm", clothNodes},
      {"shadow00_00.msh", WriteMsh(MakePartMesh("shadow00_00", "", 1))},
      {"sword.msh", WriteMsh(MakePartMesh("sword", "", 1))},
      {"mon01.tob", WriteMsh(MakePartMesh("mon01", "", 2))},
      {"mon01.ani", WriteAni(MakeMotionList({8, 8}, 2))},
      {"mon01.exm", WriteExm(MakeClothFile(4, 2))},
      {"cloth.ptx", MakePtxPack({MakeSolidPtxImage("cloth00", 0, 4, 4, 0x00808080),
                                 MakeSolidPtxImage("glove00", 0, 4, 4, 0x00404040),
                                 MakeSolidPtxImage("shoes00", 0, 4, 4, 0x00202020)})},
      {"face.ptx", MakePtxPack({MakeSolidPtxImage("face00", 0, 4, 4, 0x00F0C0A0)})},
  };
}

void ModelTest::SetUp() {
  DeviceTest::SetUp();
  InstallRenderModeService();
  InstallDrawPassService();
  // A failed ASSERT leaves SetUp at once and GoogleTest skips the test body, but TearDown still
  // runs.
  ASSERT_TRUE(StartDevice(NewBuilder()));
  ASSERT_TRUE(vorn_test::MountArchive(dir, CharacterFiles()));
  ResetCharacterWorld();
  scene = CreateFrame("Scene", vorn_test::Identity());
}

void ModelTest::TearDown() {
  scene.reset();
  ResetCharacterWorld();
  vorn_test::UnmountArchive();
  CTexture8::ReleaseTextures(0);
  DeviceTest::TearDown();
}

// Each call builds a new model set, so a test that wants two monsters to share one must keep the
// pointer. The mesh and the key list both come from mon01.ani, which keeps their motion numbers in
// step.
smart_ptr<TMonsterModel> ModelTest::MonsterModel(float radius) {
  smart_ptr<TMonsterModel> model(new TMonsterModel);
  model->mesh = CMesh8("mon01.tob", "mon01.ani", false);
  model->mesh.SetDrawPass(CreatePartPass());
  model->animationList = TAnimationList::Create("mon01.ani");
  model->animationFile = "mon01.ani";
  model->extensionFrameFile = "mon01.exm";
  model->radius = radius;
  return model;
}

}  // namespace character_test
