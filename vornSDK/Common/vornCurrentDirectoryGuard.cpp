/*
 * Swaps the current directory of the whole process for a scope, so other threads see the change
 * too.
 */
#include "Common/vornCurrentDirectoryGuard.h"

#include <windows.h>

#include "Common/vornPath.h"

namespace vornSDK::Common {

// Members are initialized in declaration order, so the old directory is read before the change
// replaces it.
CCurrentDirectoryGuard::CCurrentDirectoryGuard(const std::string& directory)
    : targetDirectory(NormalizeFolderPath(directory, '\\')),
      savedDirectory(GetCurrentDirectory('\\')),
      changed(SetCurrentDirectoryA(targetDirectory.c_str()) != FALSE) {}

CCurrentDirectoryGuard::~CCurrentDirectoryGuard() {
  if (!savedDirectory.empty()) SetCurrentDirectoryA(savedDirectory.c_str());
}

}  // namespace vornSDK::Common
