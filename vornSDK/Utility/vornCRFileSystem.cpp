/*
 * Serves named resources as byte streams, from a CRFS archive first and from loose folders after
 * it. Open checks the 16-byte header and has ReadIndex decode the index into nested maps; OpenFile
 * then looks a name up there and answers either a range over the archive file or a memory stream
 * over decoded bytes. Decoded entries are read through the one shared archive handle, so each read
 * depends on the seek before it. The entry decoded last is remembered by its address in the index,
 * which ties that cache to the index's lifetime.
 */
#include "Utility/vornCRFileSystem.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "Common/vornCompress.h"
#include "Common/vornException.h"
#include "Common/vornLog.h"
#include "Common/vornMemoryStream.h"
#include "Common/vornSaveBlock.h"
#include "Common/vornString.h"
#include "Utility/vornRangeStream.h"

namespace vornSDK::Utility {

using Common::ByteBuffer;
using Common::CBasicFile;
using Common::CException;
using Common::CMemoryStream;
using Common::ErrorInquiryMessage;
using Common::IByteStream;
using Common::MakeString;
using Common::WriteLogLine;
using VTL::smart_ptr;

namespace {

constexpr uint32_t ShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr uint32_t NameMaximum = 255;
constexpr const char* LogCaption = "CRFileSystem";
// The format records no inflated size that a reader may trust, so a zlib
// entry is bounded by what zlib can make of its stored bytes (deflate expands
// at most 1032 to 1) and by a ceiling no game file comes near.
constexpr uint64_t MostInflatedPerStoredByte = 1032;
constexpr uint32_t InflatedCeiling = 32u << 20;

// Multiplied in 64 bits so that a large stored size cannot wrap. 100 stored bytes give a bound of
// 103200; from 32514 stored bytes on, the ceiling of 33554432 applies.
uint32_t InflateBound(uint32_t storedSize) {
  return static_cast<uint32_t>(std::min<uint64_t>(storedSize * MostInflatedPerStoredByte, InflatedCeiling));
}

// A failed step of Open: logged with its reason, then raised like the others.
[[noreturn]] void Damaged(const std::string& archive, const std::string& reason, long line) {
  WriteLogLine(MakeString("CRFileSystem::Open: %s: %s", archive.c_str(), reason.c_str()), LogCaption);
  throw CException(ErrorInquiryMessage, __FILE__, line);
}

void LogDamagedEntry(const std::string& archive, const std::string& name, const std::string& reason) {
  WriteLogLine(MakeString("CRFileSystem::OpenFile: %s in %s: %s", name.c_str(), archive.c_str(), reason.c_str()),
               LogCaption);
}

// Reads little-endian whatever the host order: the bytes 00 00 01 00 give 0x10000. After a short
// read the value is left as it was.
bool ReadU32(IByteStream& stream, uint32_t& value) {
  uint8_t b[4];
  if (!stream.Read(b, 4)) return false;
  value = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
          (static_cast<uint32_t>(b[3]) << 24);
  return true;
}

// The smart pointer owns the file before Open is tried, so a failed open releases it. Each call
// opens its own handle, and the stream's position is therefore independent of the shared
// archive's.
smart_ptr<IByteStream> OpenReadOnly(const std::string& path) {
  auto* file = new CBasicFile(path);
  smart_ptr<IByteStream> stream(file);
  if (!file->Open(true, GENERIC_READ, ShareReadWrite)) return smart_ptr<IByteStream>();
  return stream;
}

smart_ptr<IByteStream> OverBytes(const ByteBuffer& bytes) {
  return smart_ptr<IByteStream>(new CMemoryStream(bytes, GENERIC_READ, CMemoryStream::GrowFixed));
}

}  // namespace

CRFileSystem::CRFileSystem() : folders("/", "\\") {}

CRFileSystem::~CRFileSystem() {
  try {
    // Destructors are noexcept by default, so an exception leaving Close here would end the
    // program.
    Close();
  }
  VORN_CATCH_REPORT(WriteLogLine)
}

// Open also calls this when it fails or replaces an open archive, so folders registered earlier
// are lost then and have to be registered again.
void CRFileSystem::Close() {
  archive.Close();
  headerA = 0x10000;
  headerB = 0;
  folders.Clear();
  // Must not outlive the index: a record of the next archive could get the same address and would
  // be answered with the old bytes.
  lastDecodedEntry = nullptr;
  lastDecoded.reset();
  index.clear();
}

bool CRFileSystem::Open(const std::string& archivePath) {
  try {
    if (!archive.IsInvalid()) Close();
    lastDecodedEntry = nullptr;
    lastDecoded.reset();
    if (!archive.Open(true, GENERIC_READ, ShareReadWrite, archivePath)) {
      throw CException(ErrorInquiryMessage, __FILE__, __LINE__);
    }
    char magic[4];
    if (!archive.Read(magic, 4) || std::memcmp(magic, "CRFS", 4) != 0) {
      Damaged(archivePath, "not a CRFS archive", __LINE__);
    }
    uint32_t indexSize = 0;
    if (!ReadU32(archive, headerA) || !ReadU32(archive, headerB) || !ReadU32(archive, indexSize)) {
      Damaged(archivePath, "short header", __LINE__);
    }
    // Checked before the buffer is allocated, so that a damaged size cannot ask for up to 4 GB. In
    // a file of 1000 bytes, 984 remain after the header and an index size of 985 is refused.
    if (indexSize > archive.GetRemaining()) {
      Damaged(archivePath,
              MakeString("the index of %lu bytes runs past the end of the file", static_cast<unsigned long>(indexSize)),
              __LINE__);
    }
    if (indexSize == 0) WriteLogLine(MakeString("CRFileSystem::Open: %s: empty index", archivePath.c_str()), LogCaption);
    ByteBuffer stored = Common::NewByteBuffer(indexSize);
    // An index size of 0 fails here, on the empty buffer.
    if (!archive.Read(&stored[0], indexSize)) Damaged(archivePath, "short index", __LINE__);
    ReadIndex(stored, archivePath);
    return true;
  } catch (...) {
    // Close may raise as well; swallowing that keeps the promise that Open answers false and never
    // raises.
    try {
      Close();
    } catch (...) {
    }
    return false;
  }
}

// The index is itself a save block. Decoded, it holds a group count, then for each group an
// extension, an entry count and that many names, each followed by its 44-byte record. Groups read
// before an error stay in the index until Open's handler closes everything.
void CRFileSystem::ReadIndex(const ByteBuffer& stored, const std::string& archivePath) {
  const ByteBuffer decoded = ReadEntry(CRFileEntry::DecodeSaveBlock, stored, Common::ByteCount(stored));
  if (!decoded) Damaged(archivePath, "the index is damaged (CRC mismatch)", __LINE__);
  CMemoryStream stream(decoded, GENERIC_READ, CMemoryStream::GrowFixed);
  uint32_t groupCount = 0;
  if (!ReadU32(stream, groupCount)) Damaged(archivePath, "short index", __LINE__);
  for (uint32_t g = 0; g < groupCount; ++g) {
    if (stream.GetRemaining() == 0) {
      // Every further group would read as nothing: stop instead of spinning.
      WriteLogLine(MakeString("CRFileSystem::Open: %s: the index lists %lu groups but ends after %lu",
                              archivePath.c_str(), static_cast<unsigned long>(groupCount),
                              static_cast<unsigned long>(g)),
                   LogCaption);
      break;
    }
    std::string extension;
    stream.ReadString8(extension, NameMaximum);
    uint32_t entryCount = 0;
    // A missing count makes an empty group, while a short record below fails the whole archive.
    if (!ReadU32(stream, entryCount)) entryCount = 0;
    Group group;
    for (uint32_t e = 0; e < entryCount; ++e) {
      std::string name;
      stream.ReadString8(name, NameMaximum);
      CRFileEntry entry;
      // The reads run left to right and stop at the first failure, so their order has to match the
      // stored order: 8, 20, 4, 4, 4 and 4 bytes.
      if (!stream.Read(entry.field0, sizeof entry.field0) || !stream.Read(entry.field1, sizeof entry.field1) ||
          !ReadU32(stream, entry.field2) || !ReadU32(stream, entry.storedSize) || !ReadU32(stream, entry.offset) ||
          !ReadU32(stream, entry.decodeType)) {
        Damaged(archivePath, "short index record", __LINE__);
      }
      // A repeated name replaces the earlier record, and a repeated extension below replaces the
      // whole earlier group.
      group[name] = entry;
    }
    index[extension] = std::move(group);
  }
}

// Only the zlib case uses decodedSize, as the limit for the output. Damage is answered with an
// empty buffer, an unknown type with an exception, and callers handle the two differently.
ByteBuffer CRFileSystem::ReadEntry(uint32_t decodeType, const ByteBuffer& stored, uint32_t decodedSize) {
  switch (decodeType) {
    case CRFileEntry::DecodeStored:
      return stored;
    case CRFileEntry::DecodeSaveBlock:
      return Common::UnscrambleBlock(stored.get(), Common::ByteCount(stored));
    case CRFileEntry::DecodeZlib: {
      Common::CCompressor compressor(1024, 1024, -1);
      return compressor.Uncompress(stored.get(), Common::ByteCount(stored), decodedSize);
    }
    default:
      throw CException("unknown DecodeType", "Utility/vornCRFileSystem.cpp", 1051);
  }
}

// The pointer leads into the index maps and holds until Close or a new ReadIndex changes them.
const CRFileEntry* CRFileSystem::Find(const std::string& extension, const std::string& fileName) const {
  const auto group = index.find(extension);
  if (group == index.end()) return nullptr;
  const auto entry = group->second.find(fileName);
  return entry == group->second.end() ? nullptr : &entry->second;
}

smart_ptr<IByteStream> CRFileSystem::OpenArchiveEntry(const std::string& name) {
  char fileName[_MAX_FNAME];
  char extension[_MAX_EXT];
  _splitpath(name.c_str(), nullptr, nullptr, fileName, extension);
  // The extension keeps its dot: "ui/wall.dds" is looked up as ".dds" and "wall". A name without
  // an extension belongs to the group ".".
  const CRFileEntry* entry = Find(extension[0] != '\0' ? extension : ".", fileName);
  if (entry == nullptr) return smart_ptr<IByteStream>();
  // Seek takes a signed distance, so an offset above 0x7FFFFFFF would turn negative in the cast.
  if (entry->offset > 0x7FFFFFFFu || !archive.Seek(static_cast<int32_t>(entry->offset), FILE_BEGIN)) {
    LogDamagedEntry(archive.GetName(), name, "its offset lies outside the file");
    return smart_ptr<IByteStream>();
  }
  if (entry->decodeType == CRFileEntry::DecodeStored) {
    smart_ptr<IByteStream> file = OpenReadOnly(archive.GetName());
    if (!file) return file;
    // A range past the end is logged but still returned. Being a non-empty pointer, it keeps
    // OpenFile from trying the folders and lets CFileSystemManager recognise the damage by
    // IsInvalid.
    smart_ptr<IByteStream> range(new CRangeStream(file, entry->offset, entry->storedSize));
    if (range->IsInvalid()) LogDamagedEntry(archive.GetName(), name, "its bytes run past the end of the file");
    return range;
  }
  // A texture pack is opened once for each of its textures: the last decoded
  // entry is kept and shared (read-only) instead of inflated again.
  if (entry == lastDecodedEntry) return OverBytes(lastDecoded);
  if (entry->storedSize == 0) {
    // Nothing stored decodes to nothing; a foreign decode type still fails.
    ReadEntry(entry->decodeType, Common::EmptyByteBuffer(), 0);
    return OverBytes(Common::EmptyByteBuffer());
  }
  const uint32_t fileSize = archive.GetSize();
  // An unknown file size or an offset behind the end leaves 0 bytes, so the entry is refused
  // before its buffer is allocated. With a size of 1000 and an offset of 900, 100 stored bytes
  // pass and 101 do not.
  const uint32_t left = fileSize != 0xFFFFFFFFu && entry->offset <= fileSize ? fileSize - entry->offset : 0;
  if (entry->storedSize > left) {
    LogDamagedEntry(archive.GetName(), name,
                    MakeString("%lu stored bytes run past the end of the file",
                               static_cast<unsigned long>(entry->storedSize)));
    return smart_ptr<IByteStream>();
  }
  ByteBuffer stored = Common::NewByteBuffer(entry->storedSize);
  if (!archive.Read(stored.get(), entry->storedSize)) {
    LogDamagedEntry(archive.GetName(), name, "short read");
    return smart_ptr<IByteStream>();
  }
  const uint32_t bound = InflateBound(entry->storedSize);
  const ByteBuffer decoded = ReadEntry(entry->decodeType, stored, bound);
  if (!decoded) {
    LogDamagedEntry(archive.GetName(), name,
                    entry->decodeType == CRFileEntry::DecodeSaveBlock
                        ? "damaged save block"
                        : MakeString("damaged zlib stream, or one that inflates past %lu bytes",
                                     static_cast<unsigned long>(bound)));
    return smart_ptr<IByteStream>();
  }
  // Remembered only after a successful decode, so a damaged entry is read and logged again on each
  // request.
  lastDecodedEntry = entry;
  lastDecoded = decoded;
  return OverBytes(decoded);
}

// An entry that is absent or answered empty for damage falls through to the loose folders. An
// unknown decode type raises before they are asked.
smart_ptr<IByteStream> CRFileSystem::OpenFile(const std::string& name) {
  if (!archive.IsInvalid()) {
    smart_ptr<IByteStream> stream = OpenArchiveEntry(name);
    if (stream) return stream;
  }
  const std::string path = folders.GetFilePath(name);
  if (path.empty()) return smart_ptr<IByteStream>();
  return OpenReadOnly(path);
}

// Takes the index keys as they stand, so the extension needs its leading dot. No decode type is
// checked, and a range past the end is returned without a log line.
smart_ptr<IByteStream> CRFileSystem::OpenStored(const std::string& extension, const std::string& fileName) {
  const CRFileEntry* entry = Find(extension, fileName);
  if (entry == nullptr) return smart_ptr<IByteStream>();
  smart_ptr<IByteStream> file = OpenReadOnly(archive.GetName());
  if (!file) return file;
  return smart_ptr<IByteStream>(new CRangeStream(file, entry->offset, entry->storedSize));
}

}  // namespace vornSDK::Utility
