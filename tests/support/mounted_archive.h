// Resource files for device tests: a stored archive written into a temporary
// folder and mounted as the device's file system, so that meshes, animations
// and texture packs load by name.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Utility/vornCRFileSystem.h"
#include "Utility/vornFileSystemManager.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "formats/crfs_writer.h"
#include "support/temp_dir.h"

namespace vorn_test {

using ArchiveFiles = std::vector<std::pair<std::string, vorn_tools::Bytes>>;

// The files as a stored archive in the folder, opened as the only file system
// of a new manager; empty when the archive does not open.
inline vornSDK::VTL::smart_ptr<vornSDK::Utility::CFileSystemManager> OpenArchiveFileSystems(
    const TempDir& dir, const ArchiveFiles& files, const std::string& archiveName = "res.cr") {
  using namespace vornSDK;
  vorn_tools::CrfsWriter writer;
  for (const auto& [name, bytes] : files) writer.AddFile(name, bytes, vorn_tools::kCrfsStored);
  const vorn_tools::Bytes image = writer.Build();
  const auto path = dir.WriteFile(archiveName, std::string(image.begin(), image.end()));
  VTL::smart_ptr<Utility::CRFileSystem> archive(new Utility::CRFileSystem);
  if (!archive->Open(path.string())) return {};
  VTL::smart_ptr<Utility::CFileSystemManager> manager(new Utility::CFileSystemManager);
  manager->AddFileSystem(archive);
  return manager;
}

// False when the archive does not open or the device refuses it.
inline bool MountArchive(const TempDir& dir, const ArchiveFiles& files) {
  auto manager = OpenArchiveFileSystems(dir, files);
  return manager && vornSDK::DX8::CD3D8::GetInstance().SetFileSystem(manager);
}

// The device back on an empty file system, which lets the archive go.
inline void UnmountArchive() {
  using namespace vornSDK;
  DX8::CD3D8::GetInstance().SetFileSystem(VTL::smart_ptr<Utility::CFileSystemManager>(new Utility::CFileSystemManager));
}

}  // namespace vorn_test
