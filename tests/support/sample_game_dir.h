// The sample game written from its manifest into a fresh temporary folder,
// and its archives under main/cr opened as the game mounts them, first one
// first. Header only; the including target links the writers and the SDK.
#pragma once

#include <initializer_list>
#include <string>

#include "Utility/vornCRFileSystem.h"
#include "Utility/vornFileSystemManager.h"
#include "VTL/smart_ptr.h"
#include "sample_world/sample_game_writer.h"
#include "support/temp_dir.h"

namespace vorn_test {

class SampleGameDir {
 public:
  explicit SampleGameDir(const char* manifest) {
    vorn_tools::WriteSampleGame(vorn_tools::LoadSampleGame(manifest), dir.Path());
  }

  const TempDir& Dir() const { return dir; }
  // Empty when one of the archives does not open.
  vornSDK::VTL::smart_ptr<vornSDK::Utility::CFileSystemManager> OpenArchives(
      std::initializer_list<const char*> names) const {
    using namespace vornSDK;
    VTL::smart_ptr<Utility::CFileSystemManager> systems(new Utility::CFileSystemManager);
    for (const char* name : names) {
      VTL::smart_ptr<Utility::CRFileSystem> opened(new Utility::CRFileSystem);
      if (!opened->Open(dir.Native() + "main/cr/" + name)) return {};
      systems->AddFileSystem(opened);
    }
    return systems;
  }

 private:
  TempDir dir;
};

// A fixture base that writes the sample game once for its whole suite (the
// writing is the slow part) and removes it after the suite's last test.
// `manifest` is the including target's sample manifest.
template <class Base>
class WithSuiteSampleGame : public Base {
 protected:
  static void SetUpSampleGame(const char* manifest) { game = new SampleGameDir(manifest); }
  static void TearDownTestSuite() {
    delete game;
    game = nullptr;
  }
  static inline SampleGameDir* game = nullptr;
};

}  // namespace vorn_test
