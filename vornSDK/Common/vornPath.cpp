/*
 * Takes path texts apart with _splitpath, keeps the wanted parts and joins them again with
 * _makepath. Folder results go through NormalizeFolderPath last, so they share one separator style
 * and end in it. An empty result means that the path had no such part or that the current
 * directory could not be read.
 */
#include "Common/vornPath.h"

#include <windows.h>

#include "Common/vornString.h"

namespace vornSDK::Common {

namespace {

struct PathParts {
  char drive[_MAX_DRIVE] = {};
  char dir[_MAX_DIR] = {};
  char fname[_MAX_FNAME] = {};
  char ext[_MAX_EXT] = {};

  explicit PathParts(const std::string& path) { _splitpath(path.c_str(), drive, dir, fname, ext); }
};

// Null parts are left out of the result, so callers pass nullptr for whatever they want dropped.
std::string MakePath(const char* drive, const char* dir, const char* fname, const char* ext) {
  char path[_MAX_PATH] = {};
  _makepath(path, drive, dir, fname, ext);
  return path;
}

}  // namespace

std::string NormalizeFolderPath(const std::string& path, char separator) {
  const char wanted = separator == '/' ? '/' : '\\';
  const char other = wanted == '/' ? '\\' : '/';
  std::string result = ReplaceString(path, std::string(1, other), std::string(1, wanted));
  // An empty path gets no separator, since that would turn "no folder" into the root folder.
  if (!result.empty() && result.back() != wanted) result += wanted;
  return result;
}

std::string GetExtension(const std::string& path) {
  const PathParts parts(path);
  return MakePath(nullptr, nullptr, nullptr, parts.ext);
}

std::string ReplaceExtension(const std::string& path, const std::string& extension) {
  const PathParts parts(path);
  return MakePath(nullptr, nullptr, parts.fname, extension.c_str());
}

std::string GetFileName(const std::string& path) {
  const PathParts parts(path);
  return MakePath(nullptr, nullptr, parts.fname, parts.ext);
}

std::string GetDirectory(const std::string& path, char separator) {
  const PathParts parts(path);
  return NormalizeFolderPath(MakePath(parts.drive, parts.dir, nullptr, nullptr), separator);
}

std::string GetCurrentDirectory(char separator) {
  char buffer[MAX_PATH] = {};
  const DWORD length = GetCurrentDirectoryA(MAX_PATH, buffer);
  // When the buffer is too small the call answers the size it needs, so a length of MAX_PATH or
  // more means the buffer holds no path.
  if (length == 0 || length >= MAX_PATH) return std::string();
  return NormalizeFolderPath(std::string(buffer, length), separator);
}

}  // namespace vornSDK::Common
