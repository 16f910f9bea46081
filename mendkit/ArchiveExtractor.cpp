/*
 * Unpacks the archive body from a stream into a target folder, folders first and then files. All
 * reads go through BodyReader, which stops at the body's length, and every name passes the
 * containment test before it becomes part of a path. Damaged input and failed file writes come
 * back as false, while folder trouble is thrown as text.
 */
#include "ArchiveExtractor.h"

#include <windows.h>

#include <cctype>
#include <set>
#include <vector>

#include "Common/vornCompress.h"
#include "Common/vornModule.h"
#include "Common/vornString.h"
#include "vornDirectoryPath.h"
#include "vornFileSearch.h"

namespace mendkit {

using vornSDK::Common::ByteBuffer;
using vornSDK::Common::ByteCount;
using vornSDK::Common::CCompressor;
using vornSDK::Common::IByteStream;
using vornSDK::Common::MakeString;

namespace {

// The loop runs one step past the end, so that the last component is tested too: in "a\.." the
// ".." is only compared when i reaches the size. With byCharacters a separator byte inside a
// double-byte character does not split the name; without it, it does.
bool HasParentComponent(const std::string& name, bool byCharacters) {
  std::string component;
  for (std::size_t i = 0; i <= name.size();) {
    const std::size_t length =
        i < name.size() ? (byCharacters ? vornSDK::Common::CharacterLength(name, i) : 1) : 1;
    if (i == name.size() || (length == 1 && (name[i] == '\\' || name[i] == '/'))) {
      if (component == "..") return true;
      component.clear();
    } else {
      component.append(name, i, length);
    }
    i += length;
  }
  return false;
}

std::string FoldAsciiCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The stream read forward within the body's length.
class BodyReader {
 public:
  BodyReader(IByteStream& stream, uint32_t limit) : stream_(stream), left_(limit) {}

  bool Read(void* buffer, uint32_t n) {
    // The limit is tested before the stream is touched, so an oversized request consumes nothing.
    if (n > left_ || !stream_.Read(buffer, n)) return false;
    left_ -= n;
    return true;
  }
  bool ReadU32(uint32_t& value) {
    uint8_t bytes[4];
    if (!Read(bytes, 4)) return false;
    // Little-endian: 46 53 41 00 gives 0x00415346. The top byte is cast first because shifting it
    // as an int could reach the sign bit.
    value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return true;
  }
  // A length byte of 0 is a damaged name, not a programming error.
  bool ReadName(std::string& name) {
    name.clear();
    uint8_t length = 0;
    if (!Read(&length, 1) || length == 0 || length > ArchiveNameMaximum) return false;
    std::vector<char> bytes(length);
    if (!Read(bytes.data(), length)) return false;
    std::size_t end = 0;
    while (end < bytes.size() && bytes[end] != '\0') ++end;
    // The name ends at its first NUL. IsContainedEntryName accepts an empty name, so emptiness has
    // to be refused separately here.
    name.assign(bytes.data(), end);
    return !name.empty() && IsContainedEntryName(name);
  }
  uint32_t Left() const { return left_; }

 private:
  IByteStream& stream_;
  uint32_t left_;
};

// Creates or replaces the file and writes every byte; false when it cannot
// be created or the write falls short (the file then stays as far as written).
bool WriteWholeFile(const std::string& path, const uint8_t* data, uint32_t size) {
  // CREATE_ALWAYS cuts an existing file to nothing, so no old tail remains behind shorter new
  // content.
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // WriteFile's success alone is not enough; the written count must match as well.
  const bool complete = size == 0 || (WriteFile(file, data, size, &written, nullptr) && written == size);
  const bool closed = CloseHandle(file) != FALSE;
  return complete && closed;
}

}  // namespace

// Both readings must pass, because a 0x5C byte can be a separator or the second half of a
// double-byte character, depending on who reads the path.
bool IsContainedEntryName(const std::string& name) {
  if (name.empty()) return true;
  if (name[0] == '\\' || name[0] == '/') return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  return !HasParentComponent(name, true) && !HasParentComponent(name, false);
}

// Does nothing by default; a read-only file then makes WriteWholeFile fail, and extraction returns
// false.
void CArchiveExtractor::HandleReadOnly(const std::string&, bool) {}

bool CArchiveExtractor::ExtractArchive(IByteStream& stream, const std::string& targetFolder,
                                       uint32_t bodyLength) {
  const uint32_t available = stream.GetRemaining();
  // The default ToStreamEnd exceeds what is left in the stream, so the stream's remainder becomes
  // the limit.
  BodyReader body(stream, bodyLength < available ? bodyLength : available);

  uint32_t magic = 0;
  if (!body.ReadU32(magic) || magic != ArchiveMagic) return false;

  // Existing folders, listed once; a name in another letter case is the same
  // folder to the file system, so the lookup ignores ASCII case.
  std::set<std::string> existing;
  {
    CFileList list(targetFolder, {}, CFileSearch::KindFolders, -1);
    list.Run();
    for (const auto& entry : list.GetEntries()) existing.insert(FoldAsciiCase(entry.first));
  }

  uint32_t folderCount = 0;
  if (!body.ReadU32(folderCount)) return false;
  std::string name;
  for (uint32_t i = 0; i < folderCount; ++i) {
    if (!body.ReadName(name)) return false;
    const std::string folderPath = MakeDirectoryPath(targetFolder + name, '\\');
    std::string key = MakeDirectoryPath(name, '\\');
    // The lookup key goes without its trailing backslash.
    key.pop_back();
    if (existing.count(FoldAsciiCase(key)) == 0 &&
        !vornSDK::Common::CreateDirectoryTree(folderPath, FILE_ATTRIBUTE_NORMAL)) {
      throw MakeString("コピー先フォルダ %s の作成に失敗しました。", folderPath.c_str());
    }
    // Tested for listed folders as well, since the listing was taken before the loop began.
    if (!vornSDK::Common::DirectoryExists(folderPath)) {
      throw MakeString("コピー先フォルダ %s が存在しませんでした", folderPath.c_str());
    }
    const DWORD attributes = GetFileAttributesA(folderPath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      HandleReadOnly(folderPath, true);
    }
  }

  uint32_t fileCount = 0;
  if (!body.ReadU32(fileCount)) return false;
  CCompressor compressor(1024, 1024, -1);
  for (uint32_t i = 0; i < fileCount; ++i) {
    if (!body.ReadName(name)) return false;
    const std::string filePath = targetFolder + name;
    if (vornSDK::Common::FileExists(filePath)) {
      // Must come before the write: CREATE_ALWAYS is refused on a read-only file.
      const DWORD attributes = GetFileAttributesA(filePath.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        HandleReadOnly(filePath, false);
      }
    }
    uint32_t packedSize = 0;
    if (!body.ReadU32(packedSize)) return false;
    if (packedSize == 0) {
      if (!WriteWholeFile(filePath, nullptr, 0)) return false;
      continue;
    }
    // Compared before the buffer is allocated, so a damaged size such as 0xFFFFFFFF does not ask
    // for 4 GB.
    if (packedSize > body.Left()) return false;
    std::vector<uint8_t> packed(packedSize);
    if (!body.Read(packed.data(), packedSize)) return false;
    const ByteBuffer unpacked = compressor.Uncompress(packed.data(), packedSize, fileLimit);
    if (!unpacked) return false;
    const uint32_t size = ByteCount(unpacked);
    if (!WriteWholeFile(filePath, size ? unpacked.get() : nullptr, size)) return false;
  }
  return true;
}

}  // namespace mendkit
