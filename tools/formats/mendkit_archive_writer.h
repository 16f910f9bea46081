// Writer of the installer's appended archive: the body (folders, then files as
// zlib streams) and the 8-byte trailer that locates it from the file's end.
//
//   vorn_tools::MendkitArchiveWriter w;
//   w.AddFolder("main\\");
//   w.AddFile("main\\tk00.exe", bytes);
//   vorn_tools::AppendMendkitArchive("mendkit", "mendkit.out", w.Body());
//
// Names are code page 932 paths relative to the game folder with '\'
// between components; a folder name ends with '\'.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/byte_buffer.h"

namespace vorn_tools {

inline constexpr uint32_t kMendkitMagic = 0x00415346u;  // "FSA\0"

class MendkitArchiveWriter {
 public:
  // A trailing '\' is added when missing. Names longer than 254 bytes throw
  // std::invalid_argument.
  void AddFolder(const std::string& name);
  // Compresses the contents as one zlib stream (empty contents: packed size 0).
  void AddFile(const std::string& name, const Bytes& contents, int level = -1);
  // Stores the packed bytes as they are, for damaged archives: the recorded
  // size may differ from the bytes that follow.
  void AddPackedFile(const std::string& name, Bytes packed, std::optional<uint32_t> recordedSize = {});

  Bytes Body() const;

 private:
  struct File {
    std::string name;
    Bytes packed;
    std::optional<uint32_t> recordedSize;
  };
  std::vector<std::string> folders_;
  std::vector<File> files_;
};

// "FSA\0" and the body length.
Bytes MendkitTrailer(uint32_t bodyLength);
// The stub's bytes, the body and its trailer written to `output` (which may be
// the stub itself); throws std::runtime_error when a file cannot be read or
// written.
void AppendMendkitArchive(const std::filesystem::path& stub, const std::filesystem::path& output,
                          const Bytes& body);

}  // namespace vorn_tools
