// A CRFS archive: opened, then every entry of its index opened and read whole.
// An entry that cannot be decoded is empty; "unknown DecodeType" is the one
// exception a record may raise.
#include <cstdint>
#include <vector>

#include "Common/vornException.h"
#include "Utility/vornCRFileSystem.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vorn_fuzz::WriteScratchFile("archive.cr", data, size);
  vornSDK::Utility::CRFileSystem archive;
  if (!archive.Open(path)) return 0;
  std::vector<uint8_t> bytes;
  for (const auto& [extension, group] : archive.GetIndex()) {
    for (const auto& [name, entry] : group) {
      try {
        auto stream = archive.OpenFile(extension == "." ? name : name + extension);
        // A stored entry past the end of the file is an invalid stream, whose
        // size says nothing; readers go by the bytes that remain.
        if (!stream || stream->IsInvalid()) continue;
        bytes.resize(stream->GetRemaining());
        if (!bytes.empty()) stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
      } catch (const vornSDK::Common::CException&) {
      }
    }
  }
  return 0;
}
