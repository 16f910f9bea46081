// String resources: the program's own string table, registered at start-up
// (LoadStringA with the program's instance or null reads it), and the string
// tables of program files loaded as data (LoadLibraryExA with
// LOAD_LIBRARY_AS_DATAFILE), read from the file's resource directory without
// running anything of it.
#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct ResourceString {
  UINT id;
  const char* text;  // code page 932
};

// Adds the strings to the program's table (replacing those of the same id).
void RegisterStringTable(std::span<const ResourceString> strings);

// The string `id` of a PE/COFF image's string table (resource type 6, block
// id / 16 + 1, the first language), as UTF-16. Nothing when the image has no
// such string, or is cut or damaged: every count and offset is checked against
// the image's size before it is used.
std::optional<std::u16string> FindImageString(const std::vector<unsigned char>& image, UINT id);

}  // namespace platform
