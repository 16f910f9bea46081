#include "formats/pe_resource_writer.h"

#include <vector>

#include <platform/codepage.h>

namespace vorn_tools {
namespace {

constexpr uint32_t FileAlignment = 0x200;
constexpr uint32_t SectionAlignment = 0x1000;
constexpr uint32_t SectionAddress = 0x1000;
constexpr uint32_t StringType = 6;
constexpr uint32_t Language = 0x411;
constexpr uint32_t SubdirectoryBit = 0x80000000u;

void PutDirectory(Bytes& out, uint16_t idEntries) {
  PutU32(out, 0);  // characteristics
  PutU32(out, 0);  // time stamp
  PutU16(out, 0);  // major version
  PutU16(out, 0);  // minor version
  PutU16(out, 0);  // named entries
  PutU16(out, idEntries);
}

uint32_t Align(uint32_t value, uint32_t alignment) { return (value + alignment - 1) / alignment * alignment; }

// The resource section, its offsets relative to its start.
Bytes ResourceSection(const std::map<uint32_t, std::string>& strings, PeOffsets& offsets) {
  std::map<uint32_t, std::vector<std::u16string>> blocks;
  for (const auto& [id, text] : strings) {
    auto& block = blocks[id / 16 + 1];
    block.resize(16);
    block[id % 16] = platform::Utf16FromCp932(text);
  }
  const auto count = static_cast<uint32_t>(blocks.size());
  // Layout: root (16 + 8), type directory (16 + 8 n), n name directories
  // (16 + 8 each), n data entries (16 each), then the blocks.
  const uint32_t typeDirectory = 16 + 8;
  const uint32_t nameDirectories = typeDirectory + 16 + 8 * count;
  const uint32_t dataEntries = nameDirectories + 24 * count;
  uint32_t blockStart = dataEntries + 16 * count;

  Bytes out;
  PutDirectory(out, 1);
  PutU32(out, StringType);
  PutU32(out, SubdirectoryBit | typeDirectory);
  PutDirectory(out, static_cast<uint16_t>(count));
  uint32_t index = 0;
  for (const auto& block : blocks) {
    PutU32(out, block.first);
    PutU32(out, SubdirectoryBit | (nameDirectories + 24 * index++));
  }
  index = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    PutDirectory(out, 1);
    PutU32(out, Language);
    PutU32(out, dataEntries + 16 * index++);
  }
  std::vector<Bytes> data;
  for (const auto& block : blocks) {
    Bytes bytes;
    for (const std::u16string& text : block.second) {
      PutU16(bytes, static_cast<uint16_t>(text.size()));
      for (char16_t unit : text) PutU16(bytes, static_cast<uint16_t>(unit));
    }
    data.push_back(bytes);
  }
  offsets.firstDataEntry = dataEntries;
  for (const Bytes& bytes : data) {
    PutU32(out, SectionAddress + blockStart);
    PutU32(out, static_cast<uint32_t>(bytes.size()));
    PutU32(out, 0);  // code page
    PutU32(out, 0);  // reserved
    blockStart += Align(static_cast<uint32_t>(bytes.size()), 4);
  }
  for (const Bytes& bytes : data) {
    PutBytes(out, bytes);
    while (out.size() % 4 != 0) PutU8(out, 0);
  }
  offsets.rootEntryCount = 14;
  return out;
}

}  // namespace

Bytes ResourceOnlyPe(const std::map<uint32_t, std::string>& strings, PeOffsets* offsetsOut) {
  PeOffsets offsets;
  const Bytes section = ResourceSection(strings, offsets);
  const auto sectionSize = static_cast<uint32_t>(section.size());
  const uint32_t rawSize = Align(sectionSize, FileAlignment);
  const uint32_t headersSize = FileAlignment;

  Bytes out;
  // DOS header: "MZ", the PE header's offset at 0x3C.
  PutU16(out, 0x5A4D);
  out.resize(0x3C, 0);
  PutU32(out, 0x40);
  // PE signature and file header: i386, one section, a 224-byte optional
  // header, an executable image without relocations.
  PutU32(out, 0x00004550);
  PutU16(out, 0x014C);
  PutU16(out, 1);
  PutU32(out, 0);
  PutU32(out, 0);
  PutU32(out, 0);
  PutU16(out, 224);
  PutU16(out, 0x0103);
  // Optional header, 32-bit.
  PutU16(out, 0x10B);
  PutU8(out, 6);                                // linker major
  PutU8(out, 0);                                // linker minor
  PutU32(out, 0);                               // code size
  PutU32(out, rawSize);                         // initialised data size
  PutU32(out, 0);                               // uninitialised data size
  PutU32(out, 0);                               // entry point: none
  PutU32(out, 0);                               // code base
  PutU32(out, SectionAddress);                  // data base
  PutU32(out, 0x400000);                        // image base
  PutU32(out, SectionAlignment);
  PutU32(out, FileAlignment);
  PutU16(out, 4), PutU16(out, 0);               // operating system version
  PutU16(out, 0), PutU16(out, 0);               // image version
  PutU16(out, 4), PutU16(out, 0);               // subsystem version
  PutU32(out, 0);                               // reserved
  PutU32(out, SectionAddress + Align(sectionSize, SectionAlignment));  // image size
  PutU32(out, headersSize);
  PutU32(out, 0);                               // checksum
  PutU16(out, 2);                               // subsystem: windows
  PutU16(out, 0);                               // dll characteristics
  PutU32(out, 0x100000), PutU32(out, 0x1000);   // stack reserve, commit
  PutU32(out, 0x100000), PutU32(out, 0x1000);   // heap reserve, commit
  PutU32(out, 0);                               // loader flags
  PutU32(out, 16);                              // data directories
  for (uint32_t d = 0; d < 16; ++d) {
    PutU32(out, d == 2 ? SectionAddress : 0);
    PutU32(out, d == 2 ? sectionSize : 0);
  }
  // Section table.
  PutText(out, std::string_view(".rsrc\0\0\0", 8));
  PutU32(out, sectionSize);
  PutU32(out, SectionAddress);
  PutU32(out, rawSize);
  PutU32(out, headersSize);
  PutU32(out, 0), PutU32(out, 0), PutU16(out, 0), PutU16(out, 0);
  PutU32(out, 0x40000040);  // initialised data, readable
  out.resize(headersSize, 0);
  PutBytes(out, section);
  out.resize(headersSize + rawSize, 0);

  offsets.resourceDirectory = headersSize;
  offsets.rootEntryCount += headersSize;
  offsets.firstDataEntry += headersSize;
  if (offsetsOut) *offsetsOut = offsets;
  return out;
}

}  // namespace vorn_tools
