// Helpers of the kernel tests: UTF-8 literals as std::string, Windows forms of
// native paths, and a scoped current directory.
#pragma once

#include <unistd.h>
#include <windows.h>

#include <platform/paths.h>

#include <filesystem>
#include <string>

namespace kernel_test {

// A u8 literal as the native (UTF-8) bytes.
inline std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The Windows path (code page 932, backslashes) of a native path.
inline std::string Win(const std::filesystem::path& native) { return platform::WindowsPath(native.string()); }

class ScopedCurrentDirectory {
 public:
  explicit ScopedCurrentDirectory(const std::filesystem::path& folder) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~ScopedCurrentDirectory() {
    std::error_code ec;
    std::filesystem::current_path(saved_, ec);
  }

 private:
  std::filesystem::path saved_;
};

}  // namespace kernel_test
