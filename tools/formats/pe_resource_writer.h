// A resource-only PE/COFF program file holding one string table, as another
// chapter's program carries its version: a DOS header pointing at the PE
// signature, a file header for one section, a 32-bit optional header whose
// third data directory names the resource section, the ".rsrc" section table
// entry, and the section: a resource tree of type 6 (strings), one name entry
// per block of 16 strings (block id = string id / 16 + 1, ascending), one
// language entry (0x411) per block, the data entries and the blocks (per
// string a u16 length and its UTF-16 code units). Little-endian throughout.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "formats/byte_buffer.h"

namespace vorn_tools {

// Where the fields that damaged forms change lie in the file.
struct PeOffsets {
  size_t resourceDirectory = 0;  // the file offset of the section's root directory
  size_t rootEntryCount = 0;     // its u16 count of id entries
  size_t firstDataEntry = 0;     // the first data entry (u32 address, u32 size)
};

// Strings by id, in code page 932 as the programs hold them.
Bytes ResourceOnlyPe(const std::map<uint32_t, std::string>& strings, PeOffsets* offsets = nullptr);

}  // namespace vorn_tools
