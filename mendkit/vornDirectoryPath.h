// Folder path texts of the installer (code page 932).
#pragma once

#include <string>

namespace mendkit {

// The path with every separator made `separator` ('/' when '/' is asked, '\'
// otherwise) and one separator at its end; an empty path stays empty. The
// text is read character by character, so the second byte of a double-byte
// character (which may be 0x5C) is never taken for a separator.
std::string MakeDirectoryPath(const std::string& path, char separator);

// True when the text's last character is a single-byte '\' or '/'.
bool EndsWithSeparator(const std::string& path);

}  // namespace mendkit
