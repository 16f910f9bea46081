// A CRFS archive: opened, then every entry of its index opened and read whole.
// The index's checksum is made to match first.
// An entry that cannot be decoded is empty; "unknown DecodeType" is the one
// exception a record may raise. Entries are read in pieces: an entry may
// inflate to the reader's ceiling, and a second whole copy of it would take
// the replay past its memory bound without telling anything about the reader.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Common/vornCrc32.h"
#include "Common/vornException.h"
#include "Utility/vornCRFileSystem.h"
#include "fuzz_support.h"

namespace {

// The index is a save block behind a 16-byte header: its checksum is made to
// match, so that mutations of the index reach the index reader.
std::vector<uint8_t> WithIndexChecksum(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  if (size < 16 + 5) return bytes;
  uint32_t indexSize = 0;
  std::memcpy(&indexSize, data + 12, 4);
  if (indexSize < 5 || indexSize > size - 16) return bytes;
  const uint32_t crc = vornSDK::Common::CRC32(bytes.data() + 20, indexSize - 4);
  std::memcpy(bytes.data() + 16, &crc, 4);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> fixed = WithIndexChecksum(data, size);
  const std::string path = vorn_fuzz::WriteScratchFile("archive.cr", fixed.data(), fixed.size());
  vornSDK::Utility::CRFileSystem archive;
  if (!archive.Open(path)) return 0;
  std::vector<uint8_t> piece(64 * 1024);
  for (const auto& [extension, group] : archive.GetIndex()) {
    for (const auto& [name, entry] : group) {
      try {
        auto stream = archive.OpenFile(extension == "." ? name : name + extension);
        // A stored entry past the end of the file is an invalid stream, whose
        // size says nothing; readers go by the bytes that remain.
        if (!stream || stream->IsInvalid()) continue;
        while (const uint32_t remaining = stream->GetRemaining()) {
          const uint32_t count = std::min<uint32_t>(remaining, static_cast<uint32_t>(piece.size()));
          if (!stream->Read(piece.data(), count)) break;
        }
      } catch (const vornSDK::Common::CException&) {
      }
    }
  }
  return 0;
}
