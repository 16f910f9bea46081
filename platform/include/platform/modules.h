// Modules loaded as data (LoadLibraryExA with LOAD_LIBRARY_AS_DATAFILE): the
// file's bytes, for the readers of resources stored in program files.
#pragma once

#include <vector>

#include <windows.h>

namespace platform {

// The bytes of a module loaded as a data file, or null (ERROR_INVALID_HANDLE
// set) when the handle names no such module.
const std::vector<unsigned char>* DataFileImage(HMODULE module);

}  // namespace platform
