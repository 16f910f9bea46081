// The string table of a PE/COFF image: DOS header, PE signature, file header,
// optional header with its data directories (the third is the resource
// directory), section table (to turn the directory's address into a file
// offset), then the resource tree type -> name -> language -> data entry.
// Every read is bounds-checked; a damaged image answers nothing.
#include <platform/string_resources.h>

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {

constexpr uint32_t StringType = 6;
constexpr uint32_t SubdirectoryBit = 0x80000000u;
constexpr int MaxDirectoryEntries = 0x10000;

class ImageReader {
 public:
  explicit ImageReader(const std::vector<unsigned char>& image) : image(image) {}

  bool U16(uint64_t offset, uint32_t& value) const {
    if (offset + 2 > image.size()) return false;
    value = image[offset] | (image[offset + 1] << 8);
    return true;
  }
  bool U32(uint64_t offset, uint32_t& value) const {
    if (offset + 4 > image.size()) return false;
    value = static_cast<uint32_t>(image[offset]) | (static_cast<uint32_t>(image[offset + 1]) << 8) |
            (static_cast<uint32_t>(image[offset + 2]) << 16) | (static_cast<uint32_t>(image[offset + 3]) << 24);
    return true;
  }
  bool Has(uint64_t offset, uint64_t size) const { return offset <= image.size() && size <= image.size() - offset; }

 private:
  const std::vector<unsigned char>& image;
};

struct ResourceSection {
  uint64_t fileOffset = 0;  // of the resource directory's start
  uint64_t size = 0;        // bytes of the section's raw data from there
  uint32_t rva = 0;
  uint64_t rawStart = 0, rawSize = 0, sectionRva = 0;  // the section holding the directory
};

bool FindResourceSection(const ImageReader& in, ResourceSection& out) {
  uint32_t magic = 0, peOffset = 0, signature = 0;
  if (!in.U16(0, magic) || magic != 0x5A4D || !in.U32(0x3C, peOffset)) return false;
  if (!in.U32(peOffset, signature) || signature != 0x00004550) return false;
  const uint64_t fileHeader = static_cast<uint64_t>(peOffset) + 4;
  uint32_t sectionCount = 0, optionalSize = 0, optionalMagic = 0;
  if (!in.U16(fileHeader + 2, sectionCount) || !in.U16(fileHeader + 16, optionalSize)) return false;
  const uint64_t optional = fileHeader + 20;
  if (!in.U16(optional, optionalMagic)) return false;
  uint64_t directories = 0, countField = 0;
  if (optionalMagic == 0x10B) {
    countField = optional + 92;
    directories = optional + 96;
  } else if (optionalMagic == 0x20B) {
    countField = optional + 108;
    directories = optional + 112;
  } else {
    return false;
  }
  uint32_t directoryCount = 0, rva = 0, size = 0;
  if (!in.U32(countField, directoryCount) || directoryCount < 3) return false;
  if (directories + 3 * 8 > optional + optionalSize) return false;
  if (!in.U32(directories + 16, rva) || !in.U32(directories + 20, size) || rva == 0) return false;
  const uint64_t sections = optional + optionalSize;
  for (uint32_t i = 0; i < sectionCount; ++i) {
    const uint64_t header = sections + 40ull * i;
    uint32_t virtualSize = 0, virtualAddress = 0, rawSize = 0, rawPointer = 0;
    if (!in.U32(header + 8, virtualSize) || !in.U32(header + 12, virtualAddress) || !in.U32(header + 16, rawSize) ||
        !in.U32(header + 20, rawPointer)) {
      return false;
    }
    const uint64_t span = std::max(virtualSize, rawSize);
    if (rva < virtualAddress || rva - virtualAddress >= span) continue;
    if (!in.Has(rawPointer, rawSize)) return false;
    const uint64_t into = rva - virtualAddress;
    if (into >= rawSize) return false;
    out.rva = rva;
    out.fileOffset = rawPointer + into;
    out.size = rawSize - into;
    out.rawStart = rawPointer;
    out.rawSize = rawSize;
    out.sectionRva = virtualAddress;
    return true;
  }
  return false;
}

// The offset (from the directory's start) the entry of `id` points to in the
// directory at `directory`; with `first`, the first id entry whatever its id.
bool FindEntry(const ImageReader& in, const ResourceSection& section, uint64_t directory, uint32_t id, bool first,
               uint32_t& target) {
  if (directory + 16 > section.size) return false;
  uint32_t named = 0, ids = 0;
  if (!in.U16(section.fileOffset + directory + 12, named) || !in.U16(section.fileOffset + directory + 14, ids)) {
    return false;
  }
  const uint64_t count = static_cast<uint64_t>(named) + ids;
  if (count > MaxDirectoryEntries || directory + 16 + count * 8 > section.size) return false;
  for (uint64_t i = named; i < count; ++i) {
    const uint64_t entry = section.fileOffset + directory + 16 + i * 8;
    uint32_t name = 0, offset = 0;
    if (!in.U32(entry, name) || !in.U32(entry + 4, offset)) return false;
    if (first || name == id) {
      target = offset;
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<std::u16string> FindImageString(const std::vector<unsigned char>& image, UINT id) {
  const ImageReader in(image);
  ResourceSection section;
  if (!FindResourceSection(in, section)) return std::nullopt;
  uint32_t typeDirectory = 0, nameDirectory = 0, dataEntry = 0;
  if (!FindEntry(in, section, 0, StringType, false, typeDirectory) || !(typeDirectory & SubdirectoryBit)) {
    return std::nullopt;
  }
  if (!FindEntry(in, section, typeDirectory & ~SubdirectoryBit, id / 16 + 1, false, nameDirectory) ||
      !(nameDirectory & SubdirectoryBit)) {
    return std::nullopt;
  }
  if (!FindEntry(in, section, nameDirectory & ~SubdirectoryBit, 0, true, dataEntry) || (dataEntry & SubdirectoryBit)) {
    return std::nullopt;
  }
  uint32_t dataRva = 0, dataSize = 0;
  if (dataEntry + 16ull > section.size || !in.U32(section.fileOffset + dataEntry, dataRva) ||
      !in.U32(section.fileOffset + dataEntry + 4, dataSize)) {
    return std::nullopt;
  }
  // The block lies in the same section (resource-only files keep it there).
  if (dataRva < section.sectionRva || dataRva - section.sectionRva > section.rawSize ||
      dataSize > section.rawSize - (dataRva - section.sectionRva)) {
    return std::nullopt;
  }
  uint64_t at = section.rawStart + (dataRva - section.sectionRva);
  const uint64_t end = at + dataSize;
  // Sixteen counted strings; ours is number id % 16.
  for (UINT index = 0; index <= id % 16; ++index) {
    uint32_t length = 0;
    if (at + 2 > end || !in.U16(at, length)) return std::nullopt;
    at += 2;
    if (length * 2ull > end - at) return std::nullopt;
    if (index == id % 16) {
      if (length == 0) return std::nullopt;
      std::u16string text(length, u'\0');
      for (uint32_t i = 0; i < length; ++i) text[i] = static_cast<char16_t>(image[at + 2 * i] | (image[at + 2 * i + 1] << 8));
      return text;
    }
    at += length * 2ull;
  }
  return std::nullopt;
}

}  // namespace platform
