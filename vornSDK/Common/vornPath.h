// Path texts: folder separators, file names, extensions and folders of Windows
// paths (code page 932). None of these touch the file system except
// GetCurrentDirectory, which reads the process's current directory.
#pragma once

#include <string>

namespace vornSDK::Common {

// The path with every folder separator made `separator` ('/' when '/' is
// asked, '\' for any other character) and one separator at its end; an empty
// path stays empty.
std::string NormalizeFolderPath(const std::string& path, char separator);

// The extension with its dot ("" when there is none).
std::string GetExtension(const std::string& path);
// The file-name part of the path (no drive, no folder) with `extension`
// (a dot is put before an extension given without one).
std::string ReplaceExtension(const std::string& path, const std::string& extension);
// The file name and extension, without drive and folder.
std::string GetFileName(const std::string& path);
// Drive and folder of the path, normalised with `separator` and ending in it;
// empty when the path has neither.
std::string GetDirectory(const std::string& path, char separator);
// The current directory normalised with `separator` and ending in it; empty
// when it cannot be read.
std::string GetCurrentDirectory(char separator);

}  // namespace vornSDK::Common
