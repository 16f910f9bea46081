// Writer of CRFS resource archives: header, an index stored as a save block,
// then the stored bytes of every entry.
//
//   vorn_tools::CrfsWriter w;
//   w.AddFile("bg02.ptx", bytes, vorn_tools::kCrfsZlib);
//   w.AddFile("title.ogg", ogg);            // decode type chosen by ChooseDecodeType
//   w.WriteFile("main.cr");
//
// Names are archive names in code page 932: file name and extension, no folder.
// The extension groups the entry (".ptx"; "." for a name without one); lookups
// in the reader are exact, so letter case counts.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "formats/byte_buffer.h"

namespace vorn_tools {

inline constexpr uint32_t kCrfsStored = 0;     // bytes as they are
inline constexpr uint32_t kCrfsSaveBlock = 1;  // wrapped as a save block
inline constexpr uint32_t kCrfsZlib = 2;       // one zlib stream

struct CrfsEntry {
  std::string name;     // without extension
  Bytes stored;         // the bytes as they lie in the archive
  uint32_t decodeType = kCrfsStored;
  std::array<uint8_t, 8> field0{};
  std::array<uint8_t, 20> field1{};
  uint32_t field2 = 0;  // this writer records the decoded size here
  // Overrides of the recorded size and position, for building damaged archives.
  std::optional<uint32_t> storedSizeOverride;
  std::optional<uint32_t> offsetOverride;
};

struct CrfsGroup {
  std::string extension;  // with its dot, "." for names without one
  std::vector<CrfsEntry> entries;
};

// "bg02.ptx" -> {".ptx", "bg02"}; "readme" -> {".", "readme"}; the extension
// starts at the last dot of the name.
std::pair<std::string, std::string> SplitArchiveName(const std::string& name);

class CrfsWriter {
 public:
  struct Options {
    uint32_t headerA = 0x10000;
    uint32_t headerB = 0;
    uint8_t indexKey = 0;  // key of the index's save block (fixed: archives build reproducibly)
    uint8_t entryKey = 0;  // key of entries of the save-block decode type
    int zlibLevel = 9;
  };

  CrfsWriter() = default;
  explicit CrfsWriter(const Options& options) : options_(options) {}

  // Adds the file's bytes encoded with decodeType (0, 1 or 2). Throws
  // std::invalid_argument for a name with a folder part, an empty name, a name
  // already added, or another decode type. An empty file is always stored as
  // is (an empty zlib stream or save block cannot be read back as a file).
  void AddFile(const std::string& name, const Bytes& bytes, uint32_t decodeType);
  // Adds the file with the decode type ChooseDecodeType picks.
  void AddFile(const std::string& name, const Bytes& bytes);

  // The bytes given are stored unchanged under any decode type, and a repeated
  // name is kept as a second record (for archives that test readers).
  void AddRaw(const std::string& name, const Bytes& stored, uint32_t decodeType);

  // Stored for empty files and for already compressed media (.ogg), zlib when
  // it makes the file smaller, stored otherwise.
  uint32_t ChooseDecodeType(const std::string& name, const Bytes& bytes) const;

  // Groups in index order, entries in record order; editable for tests.
  std::vector<CrfsGroup>& Groups() { return groups_; }
  const std::vector<CrfsGroup>& Groups() const { return groups_; }
  size_t EntryCount() const;

  // The whole archive image. Throws std::length_error beyond 4 GiB.
  Bytes Build() const;
  // Writes Build() to a native path; throws std::runtime_error on failure.
  void WriteFile(const std::filesystem::path& path) const;

 private:
  CrfsEntry& NewEntry(const std::string& name, bool allowRepeat);

  Options options_;
  std::vector<CrfsGroup> groups_;
};

// Per-extension decode types for PackFolder (".ptx" -> kCrfsZlib); missing
// extensions are chosen by ChooseDecodeType.
using CrfsTypeRules = std::map<std::string, uint32_t>;

// Adds every regular file below folder (subfolders included, by sorted path)
// under its file name converted from UTF-8 to code page 932. Throws
// std::invalid_argument when two files share one archive name.
void PackFolder(CrfsWriter& writer, const std::filesystem::path& folder, const CrfsTypeRules& rules = {});

}  // namespace vorn_tools
