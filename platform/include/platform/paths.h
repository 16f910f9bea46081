// Windows paths at the boundary to Linux. The system names files with Windows
// paths in code page 932 ('\' or '/' separators, relative to the current
// directory, or rooted as "\dir\file"; a drive letter "X:" is accepted and
// stands for the root). Native paths are UTF-8 with '/'.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <windows.h>

namespace platform {

// The native path for a Windows path. Each component that does not exist with
// its exact name is replaced by an existing entry of the same folder whose name
// differs only in ASCII letter case, as Windows would find it; components that
// match nothing are kept as written (so a file can be created under them).
// Fails (nullopt, last error set) for a null path (ERROR_INVALID_PARAMETER), an
// empty one (ERROR_PATH_NOT_FOUND) or one of MAX_PATH characters or more
// (ERROR_FILENAME_EXCED_RANGE).
std::optional<std::string> NativePath(const char* windowsPath);

// The Windows path for a native path: an absolute native path becomes
// "\dir\file" (code page 932, backslashes, no drive letter); a relative one
// keeps its form with backslashes.
std::string WindowsPath(std::string_view nativePath);

// True when the two names are equal apart from ASCII letter case.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// Windows wildcard match of a name ('*' any run, '?' one character), ignoring
// ASCII letter case; both texts in the same encoding.
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace platform
