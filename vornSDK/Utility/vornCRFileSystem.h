// One mounted resource file system: a CRFS archive, loose folders registered
// in its folder table, or both. Archive entries are found by file name and
// extension (the folder part of a name is ignored; letter case counts).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Common/vornBasicFile.h"
#include "Common/vornByteBuffer.h"
#include "Common/vornByteStream.h"
#include "Utility/vornFolderTable.h"
#include "VTL/smart_ptr.h"

namespace vornSDK::Utility {

// One index record, 44 bytes as stored.
struct CRFileEntry {
  enum : uint32_t { DecodeStored = 0, DecodeSaveBlock = 1, DecodeZlib = 2 };

  uint8_t field0[8];
  uint8_t field1[20];
  uint32_t field2;  // kept, not read: other packers put other values here
  uint32_t storedSize;
  uint32_t offset;  // from the start of the archive file
  uint32_t decodeType;
};
static_assert(sizeof(CRFileEntry) == 44, "index records are 44 bytes");

class CRFileSystem {
 public:
  // Extension -> file name -> record, both sorted byte-wise.
  using Group = std::map<std::string, CRFileEntry>;
  using Index = std::map<std::string, Group>;

  CRFileSystem();
  virtual ~CRFileSystem();
  CRFileSystem(const CRFileSystem&) = delete;
  CRFileSystem& operator=(const CRFileSystem&) = delete;

  // Opens the archive and reads its index; false (and closed) for a missing
  // file, a wrong magic, a short or damaged header or index. Never raises.
  bool Open(const std::string& archivePath);
  // Closes the archive, forgets its index and every folder registration.
  void Close();

  // The archive entry of that name decoded, or the loose file, or empty.
  // Raises CException "unknown DecodeType" for a record of another type.
  // Virtual so that tests and benchmarks can count what is opened.
  virtual VTL::smart_ptr<Common::IByteStream> OpenFile(const std::string& name);
  // A range stream over the entry's stored bytes, not decoded; empty when the
  // archive holds no such entry or cannot be opened again.
  virtual VTL::smart_ptr<Common::IByteStream> OpenStored(const std::string& extension, const std::string& fileName);
  // The decoded bytes of a stored entry (type 0 shares them); empty when a
  // save block or zlib stream is damaged, or a zlib stream inflates past
  // `decodedSize` (the size its record gives).
  Common::ByteBuffer ReadEntry(uint32_t decodeType, const Common::ByteBuffer& stored, uint32_t decodedSize);

  CFolderTable& GetFolderTable() { return folders; }
  bool IsArchiveOpen() { return !archive.IsInvalid(); }
  const std::string& GetArchiveName() const { return archive.GetName(); }
  uint32_t GetHeaderA() const { return headerA; }
  uint32_t GetHeaderB() const { return headerB; }
  const Index& GetIndex() const { return index; }

 private:
  // Decodes the stored index and fills `index`; raises when it is damaged.
  void ReadIndex(const Common::ByteBuffer& stored, const std::string& archivePath);
  const CRFileEntry* Find(const std::string& extension, const std::string& fileName) const;
  VTL::smart_ptr<Common::IByteStream> OpenArchiveEntry(const std::string& name);

  Common::CBasicFile archive;
  uint32_t headerA = 0x10000;
  uint32_t headerB = 0;
  Index index;
  CFolderTable folders;
  // The entry decoded last (an entry of `index`) and its bytes.
  const CRFileEntry* lastDecodedEntry = nullptr;
  Common::ByteBuffer lastDecoded;
};

}  // namespace vornSDK::Utility
