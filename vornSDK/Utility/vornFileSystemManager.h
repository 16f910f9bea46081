// The mounted resource file systems in mount order: a resource is opened by
// name through them and the first that yields it wins.
#pragma once

#include <list>
#include <string>

#include "Common/vornByteStream.h"
#include "Utility/vornCRFileSystem.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::Utility {

class CFileSystemManager {
 public:
  using FileSystemList = std::list<VTL::smart_ptr<CRFileSystem>>;

  CFileSystemManager() = default;
  CFileSystemManager(const CFileSystemManager&) = delete;
  CFileSystemManager& operator=(const CFileSystemManager&) = delete;

  // Appends the file system; false for an empty pointer or one already listed.
  bool AddFileSystem(const VTL::smart_ptr<CRFileSystem>& fileSystem);

  // The first stream a file system yields for the name, in mount order, or an
  // empty pointer. A damaged entry (an exception, or a stream over bytes past
  // the end of its archive) does not hide the name in the file systems behind
  // it: they are asked on, and the damage is answered (the stream) or raised
  // again (the exception) only when none of them yields the name.
  VTL::smart_ptr<Common::IByteStream> OpenByName(const std::string& name);

  const FileSystemList& GetFileSystems() const { return systems; }

 private:
  FileSystemList systems;
};

}  // namespace vornSDK::Utility
