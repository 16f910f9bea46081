// Archives written to a file and read back through the installer's file
// stream, and the game folder they are extracted into.
#pragma once

#include <platform/paths.h>

#include <filesystem>
#include <string>

#include "Common/vornBasicFile.h"
#include "formats/mendkit_archive_writer.h"
#include "support/temp_dir.h"

namespace mendkit_test {

inline vorn_tools::Bytes Text(const std::string& text) { return vorn_tools::ToBytes(text); }

class ArchiveFixture {
 public:
  ArchiveFixture() { std::filesystem::create_directories(game_.Path()); }

  // The game folder as the installer names it: a Windows path ending in '\'.
  std::string GameFolder() const { return platform::WindowsPath(game_.Native()); }
  const vorn_test::TempDir& Game() const { return game_; }
  std::filesystem::path GamePath(const std::string& relative) const { return game_.Path() / relative; }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(GamePath(relative)); }
  std::string Read(const std::string& relative) const { return game_.ReadFile(relative); }

  // Opens a stream on the body; the stream lives until the next call.
  vornSDK::Common::CBasicFile& Open(const vorn_tools::Bytes& body) {
    const auto path = scratch_.WriteFile("body.bin", std::string(body.begin(), body.end()));
    stream_ = std::make_unique<vornSDK::Common::CBasicFile>(platform::WindowsPath(path.string()));
    if (!stream_->Open(true, GENERIC_READ, vornSDK::Common::CBasicFile::ShareFromAccess)) {
      throw std::runtime_error("cannot open the archive body");
    }
    return *stream_;
  }

  static void SetReadOnly(const std::filesystem::path& path, bool readOnly) {
    std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                 readOnly ? std::filesystem::perm_options::remove : std::filesystem::perm_options::add);
  }

 private:
  vorn_test::TempDir game_;
  vorn_test::TempDir scratch_;
  std::unique_ptr<vornSDK::Common::CBasicFile> stream_;
};

}  // namespace mendkit_test
