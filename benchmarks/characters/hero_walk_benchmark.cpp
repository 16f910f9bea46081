// One frame of the hero walking in the neutral state on the recording device:
// the shared tracker's update with the pad held up-right, the hero's Update
// (its state's logic, movement with the keyboard shortcuts and the turn,
// motion step, cloth pose) and its model update with all five parts. Goal: at
// most 20 us of CPU time a frame.
#include <benchmark/benchmark.h>

#include "Char/CharacterCreation.h"
#include "Char/THeroInput.h"
#include "Char/TCharacterModel.h"
#include "Char/ModelDrawPasses.h"
#include "Global/SharedServices.h"
#include "Input/TButtonTracker.h"
#include "Field/TFieldManager.h"
#include "Item/TItemManager.h"
#include "dx/dx8_3d/vornDrawPass.h"
#include "dx/dx8_3d/vornRenderMode.h"
#include "dx/dx8_3d/vornTexture8.h"
#include "sample_world/character_model_files.h"
#include "formats/ptx_writer.h"
#include "support/bench_device.h"
#include "support/d3dx_matrices.h"
#include "support/empty_field_tables.h"
#include "support/mounted_archive.h"

namespace {

using namespace vornSDK;
using namespace vornSDK::DX8;
using namespace vorn_tools;
using VTL::smart_ptr;

vorn_test::ArchiveFiles HeroFiles() {
  const Bytes motions = WriteAni(MakeMotionList({40, 24, 32}, 2));
  const Bytes clothNodes = WriteExm(MakeClothFile(8, 2));
  vorn_test::ArchiveFiles files = {
      {"bt00.ani", motions},
      {"cloth00.exm", clothNodes},
      {"shadow00_00.msh", WriteMsh(MakePartMesh("shadow00_00", "", 1))},
      {"cloth.ptx", MakePtxPack({MakeSolidPtxImage("part", 0, 4, 4, 0x00808080)})},
  };
  for (int part = 0; part < 5; ++part) {
    const std::string name = "part" + std::to_string(part);
    files.push_back({name + ".tob", WriteMsh(MakePartMesh(name, "cloth.ptx/part", 2))});
  }
  return files;
}

void BM_HeroWalkingFrame(benchmark::State& bench) {
  InstallEmptyItemManager();  // hand-made items, no item tables
  platform::SetD3DCallLogging(false);
  if (!vorn_bench::StartRecordingDevice(bench, 640, 480)) return;
  InstallRenderModeService();
  InstallDrawPassService();
  vorn_test::TempDir dir;
  if (!vorn_test::MountArchive(dir, HeroFiles())) {
    bench.SkipWithError("the hero's files did not mount");
    return;
  }
  // The dungeon hero's battle method reaches the field manager when it ends.
  vorn_test::InstallEmptyFieldTables();
  SharedInput = VTL::smart_ptr<AppFrame::CInput>(new AppFrame::CInput("", 2));
  SharedButtonTracker = VTL::smart_ptr<TButtonTracker>(new TButtonTracker(SharedInput.get()));
  {
    smart_ptr<CFrame> scene = CreateFrame("Scene", vorn_test::Identity());
    smart_ptr<TCharacter> hero = CreateHero(true, {0, 0, 0}, {0, 0, 1}, scene);
    for (uint32_t part = 0; part < TCharacterModel::PartCount; ++part) {
      hero->GetModel().SetTob(part, "part" + std::to_string(part) + ".tob", "bt00.ani", "");
    }
    hero->GetHeroInput().SetCameraPosition(D3DXVECTOR3(0, 0, 1));
    SharedInput->buttonHistory[0] = 0x1 | 0x8;  // up and right
    for (auto _ : bench) {
      SharedButtonTracker->Update();
      hero->Update();
      hero->UpdateModel();
    }
    // The frames ran the walk, not something else.
    const uint32_t motion = hero->GetMainMesh()->motion;
    if (motion != 1 && motion != 2) bench.SkipWithError("the hero did not walk");
    bench.SetLabel("walking, five parts, cloth of 8 nodes");
    hero->Terminate();
  }
  SharedButtonTracker.reset();
  SharedInput.reset();
  ReleaseItemManager();
  ReleaseFieldManager();
  vorn_test::UnmountArchive();
  CTexture8::ReleaseTextures(0);
  CD3D8::GetInstance().Terminate();
}
BENCHMARK(BM_HeroWalkingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
