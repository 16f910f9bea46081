// Changes the current directory for a scope and puts the previous one back.
#pragma once

#include <string>

namespace vornSDK::Common {

class CCurrentDirectoryGuard {
 public:
  explicit CCurrentDirectoryGuard(const std::string& directory);
  // Restores the saved directory (when it could be read), also after a failed
  // change.
  ~CCurrentDirectoryGuard();
  CCurrentDirectoryGuard(const CCurrentDirectoryGuard&) = delete;
  CCurrentDirectoryGuard& operator=(const CCurrentDirectoryGuard&) = delete;

  bool IsChanged() const { return changed; }
  // The bare name while the change holds, else the target folder + the name,
  // so that the name reaches the folder either way.
  std::string GetPath(const std::string& name) const { return changed ? name : targetDirectory + name; }
  const std::string& GetTargetDirectory() const { return targetDirectory; }
  const std::string& GetSavedDirectory() const { return savedDirectory; }

 private:
  std::string targetDirectory;
  std::string savedDirectory;
  bool changed;
};

}  // namespace vornSDK::Common
