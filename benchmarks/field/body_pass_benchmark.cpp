// One body pass (UpdateBodies) of 40 registered bodies, one with two spheres
// and 39 with one, on the body world of the sample game's dungeon floor: the
// bodies stand in an 8 x 5 block over the first row of chips, close enough in
// depth that neighbours overlap and push, and each asks for a step with
// gravity. Goal: at most 0.2 ms of CPU time a pass, on one core.
#include <benchmark/benchmark.h>

#include <vector>

#include "Animation/TAnimationList.h"
#include "Char/TCharacter.h"
#include "Char/TCharacterModel.h"
#include "Field/TBodyRegistry.h"
#include "Field/TFieldManager.h"
#include "Global/Settings.h"
#include "Global/SharedServices.h"
#include "Map/TIMap.h"
#include "Utility/vornCRFileSystem.h"
#include "dx/dx8_3d/vornDrawPass.h"
#include "dx/dx8_3d/vornRenderMode.h"
#include "sample_world/sample_game_writer.h"
#include "support/bare_character.h"
#include "support/bench_device.h"
#include "support/d3dx_matrices.h"
#include "support/temp_dir.h"
#include "support/two_sphere_method.h"

namespace {

using namespace vornSDK;
using namespace vornSDK::DX8;
using VTL::smart_ptr;

constexpr int Columns = 8;
constexpr int Rows = 5;

D3DXVECTOR3 Spot(int i) {
  return D3DXVECTOR3(0.6f + 10.8f / (Columns - 1) * static_cast<float>(i % Columns), 0.0f,
                     -0.6f - 2.8f / (Rows - 1) * static_cast<float>(i / Columns));
}

void BM_BodyPass(benchmark::State& state) {
  InstallRenderModeService();
  InstallDrawPassService();
  if (!vorn_bench::StartRecordingDevice(state, 640, 480)) return;
  platform::SetD3DCallLogging(false);
  vorn_test::TempDir dir;
  vorn_tools::WriteSampleGame(vorn_tools::LoadSampleGame(VORN_SAMPLE_MANIFEST), dir.Path() / "game");
  smart_ptr<Utility::CRFileSystem> archive(new Utility::CRFileSystem);
  if (!archive->Open((dir.Path() / "game/main/cr/main.cr").string())) {
    state.SkipWithError("the sample archive did not open");
    return;
  }
  smart_ptr<Utility::CFileSystemManager> fileSystems(new Utility::CFileSystemManager);
  fileSystems->AddFileSystem(archive);
  ResourceFileSystems = fileSystems;
  CD3D8::GetInstance().SetFileSystem(fileSystems);
  TFieldManager::Reset();
  View = 50;
  {
    CCamera camera;
    smart_ptr<CFrame> scene = CreateFrame("Scene", vorn_test::Identity());
    smart_ptr<CFrame> target = CreateFrame("Target", vorn_test::Identity());
    scene->AddChild(target);
    TIMap map(&camera, scene, CreateFrame("Camera", vorn_test::Identity()), target);
    map.Load("dun01_01_00.bmap");
    map.GetBodyCollision()->Build();
    SetCurrentCollisions(map.GetBodyCollision(), map.GetCameraCollision(), map.GetHitCollision());

    const smart_ptr<TAnimationList> motions = TAnimationList::CreateEmpty("body.ani");
    std::vector<smart_ptr<TCharacter>> bodies;
    for (int i = 0; i < Columns * Rows; ++i) {
      smart_ptr<TCharacter> character = vorn_bench::MakeBareCharacter(scene, Spot(i), motions);
      character->SetBodyRank(static_cast<uint8_t>(i == 0 ? TCharacter::RankCharacter : 2 + i % 2));
      if (i == 0) {
        character->SetBattleMethod(smart_ptr<TBattleMethod>(new vorn_bench::TTwoSphereMethod(character.get())));
      }
      RegisterBody(character.get());
      bodies.push_back(character);
    }
    for (auto _ : state) {
      // Every pass starts from the same block with the same steps asked.
      state.PauseTiming();
      for (size_t i = 0; i < bodies.size(); ++i) {
        bodies[i]->SetPosition(Spot(static_cast<int>(i)));
        *bodies[i]->GetDisplacement() = D3DXVECTOR3(0.05f, -0.02f, 0.0f);
      }
      state.ResumeTiming();
      UpdateBodies();
    }
    state.SetLabel("40 bodies, one of two spheres");
    ClearBodies();
  }
  ReleaseFieldManager();
  CD3D8::GetInstance().Terminate();
}
BENCHMARK(BM_BodyPass)->Unit(benchmark::kMicrosecond);

}  // namespace
