// A fresh folder below the system's temporary folder, removed with everything in
// it when the object ends.
#pragma once

#include <filesystem>
#include <string>

namespace vorn_test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The folder as a native (UTF-8, '/') text ending in '/'.
  std::string Native() const;
  // Writes a file below the folder (parents created) and answers its path.
  std::filesystem::path WriteFile(const std::string& relative, const std::string& bytes) const;
  std::string ReadFile(const std::string& relative) const;

 private:
  std::filesystem::path path_;
};

}  // namespace vorn_test
