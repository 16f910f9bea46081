/*
 * Times loads of one map through TIMap on a recording device. Start brings up the services, the
 * device, the archive and the field manager, and Time then builds and destroys one TIMap per
 * iteration. Mount serves both: it swaps a new archive object into the game's and the device's
 * file systems and points files_ at it, so a reference taken before a cold iteration is out of
 * date after it.
 */
#include "map/map_load_run.h"

#include <platform/d3d8_testing.h>

#include "Field/TFieldManager.h"
#include "Global/Settings.h"
#include "Global/SharedServices.h"
#include "Map/TIMap.h"
#include "dx/dx8_3d/vornDrawPass.h"
#include "dx/dx8_3d/vornRenderMode.h"
#include "dx/dx8_3d/vornTexture8.h"
#include "support/bench_device.h"

namespace vorn_bench {

using namespace vornSDK;
using namespace vornSDK::DX8;

// The archive freshly opened (nothing decoded yet) as the game's and the
// device's file systems.
bool MapLoadRun::Mount() {
  files_ = new vorn_test::CountingFileSystem;
  VTL::smart_ptr<Utility::CRFileSystem> fileSystem(files_);
  // On failure both file system globals keep their former value, as they are assigned only further
  // down.
  if (!fileSystem->Open(archive_)) return false;
  VTL::smart_ptr<Utility::CFileSystemManager> manager(new Utility::CFileSystemManager);
  manager->AddFileSystem(fileSystem);
  ResourceFileSystems = manager;
  CD3D8::GetInstance().SetFileSystem(manager);
  return true;
}

bool MapLoadRun::Start(benchmark::State& state, const std::string& archive) {
  InstallRenderModeService();
  InstallDrawPassService();
  if (!StartRecordingDevice(state, 640, 480)) return false;
  // Set before the mount, so that a failed mount still has the destructor shut the device down.
  started_ = true;
  archive_ = archive;
  if (!Mount()) {
    state.SkipWithError(("the archive " + archive + " did not open").c_str());
    return false;
  }
  TFieldManager::Reset();
  View = 100;
  return true;
}

void MapLoadRun::Time(benchmark::State& state, const std::string& map, bool cold,
                      const std::function<void(const vorn_test::CountingFileSystem&)>& afterLoad) {
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  CCamera camera;
  VTL::smart_ptr<CFrame> scene = CreateFrame("Scene", identity);
  VTL::smart_ptr<CFrame> cameraNode = CreateFrame("Camera", identity);
  VTL::smart_ptr<CFrame> target = CreateFrame("Target", identity);
  // Drops what was recorded before the first load. Warm loads then add up in this one object,
  // while each cold load gets a new one from Mount.
  files_->opens.clear();
  // The recording device's call log is the benchmark's, not the game's.
  platform::SetD3DCallLogging(false);
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      CTexture8::ReleaseTextures(2);
      const bool mounted = Mount();
      // Resumed before the check, so the pause is closed on the failing path too.
      state.ResumeTiming();
      if (!mounted) {
        state.SkipWithError("the archive did not open again");
        break;
      }
    }
    {
      // The inner scope puts the map's destruction inside the timed part and ahead of afterLoad
      // and the next texture release.
      TIMap loaded(&camera, scene, cameraNode, target);
      loaded.Load(map.c_str());
      benchmark::DoNotOptimize(loaded.GetDrawCell(0, 0));
    }
    if (afterLoad) afterLoad(*files_);
  }
  platform::SetD3DCallLogging(true);
}

MapLoadRun::~MapLoadRun() {
  if (!started_) return;
  ReleaseFieldManager();
  CD3D8::GetInstance().Terminate();
}

}  // namespace vorn_bench
