/*
 * Keeps a list of shared file systems and asks them in turn for a resource. AddFileSystem fixes
 * the order, and OpenByName returns at the first valid stream, holding back the first damage it
 * meets until the list is exhausted.
 */
#include "Utility/vornFileSystemManager.h"

#include <exception>

#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornString.h"

namespace vornSDK::Utility {

using Common::IByteStream;
using VTL::smart_ptr;

bool CFileSystemManager::AddFileSystem(const smart_ptr<CRFileSystem>& fileSystem) {
  if (!fileSystem) return false;
  for (const auto& listed : systems) {
    // Compares object identity, so two file systems opened on the same archive can both be listed.
    if (listed.get() == fileSystem.get()) return false;
  }
  systems.push_back(fileSystem);
  return true;
}

smart_ptr<IByteStream> CFileSystemManager::OpenByName(const std::string& name) {
  // The first damage met, in mount order: an invalid stream or an exception.
  smart_ptr<IByteStream> damagedStream;
  std::exception_ptr damagedError;
  for (const auto& fileSystem : systems) {
    smart_ptr<IByteStream> stream;
    try {
      stream = fileSystem->OpenFile(name);
    } catch (const Common::CException& e) {
      Common::WriteLogLine(e.what(), Common::MakeString("CFileSystemManager::OpenByName: %s in %s", name.c_str(),
                                                        fileSystem->GetArchiveName().c_str()));
      // Both are tested, so at most one is ever set and later damage is only logged or passed
      // over.
      if (!damagedStream && !damagedError) damagedError = std::current_exception();
      continue;
    }
    if (!stream) continue;
    if (!stream->IsInvalid()) return stream;
    if (!damagedStream && !damagedError) damagedStream = stream;
  }
  // Reached only without a valid stream. If no damage was met either, the pointer returned below
  // is empty.
  if (damagedError) std::rethrow_exception(damagedError);
  return damagedStream;
}

}  // namespace vornSDK::Utility
