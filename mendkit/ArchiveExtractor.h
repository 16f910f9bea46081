// The archive appended to the installer and its extraction into a game folder.
//
// Body: "FSA\0", folder count, folder names, file count, then per file a name,
// the packed size and that many bytes of one zlib stream (size 0: an empty
// file). Names are one length byte n (1..255) and n bytes ending in a NUL.
// Trailer (the file's last 8 bytes): "FSA\0" and the body length.
#pragma once

#include <cstdint>
#include <string>

#include "Common/vornByteStream.h"

namespace mendkit {

inline constexpr uint32_t ArchiveMagic = 0x00415346u;  // "FSA\0" read little-endian
inline constexpr uint32_t ArchiveTrailerSize = 8;
inline constexpr uint32_t ArchiveNameMaximum = 255;
// The most one file of the archive may inflate to: far above any file the
// patch ships, so an entry that claims more is damaged.
inline constexpr uint32_t ArchiveFileLimit = 512u << 20;

// True for an entry name that stays inside the folder it is written to: not
// rooted, no drive, no ".." component (by characters and by bytes).
bool IsContainedEntryName(const std::string& name);

class CArchiveExtractor {
 public:
  static constexpr uint32_t ToStreamEnd = 0xFFFFFFFFu;

  virtual ~CArchiveExtractor() = default;

  // Writes every folder and file of the body that starts at the stream's
  // position below `targetFolder` (a folder path ending in '\'). At most
  // `bodyLength` bytes are read. False for a damaged body (bad magic, a cut
  // entry, an empty or escaping name, a packed size beyond the body, a stream
  // that does not inflate, or inflates past the file limit) or a file that
  // cannot be written. A folder that
  // cannot be made raises a text (std::string); so may HandleReadOnly. What
  // was written before a failure stays.
  bool ExtractArchive(vornSDK::Common::IByteStream& stream, const std::string& targetFolder,
                      uint32_t bodyLength = ToStreamEnd);

  // The ceiling of one inflated file (ArchiveFileLimit unless set).
  void SetFileLimit(uint32_t limit) { fileLimit = limit; }

 protected:
  // Called for a read-only target folder (path ending in '\') or an existing
  // read-only file before it is used; makes it writable or throws.
  virtual void HandleReadOnly(const std::string& path, bool isFolder);

 private:
  uint32_t fileLimit = ArchiveFileLimit;
};

}  // namespace mendkit
