// Windows paths of folders as the shell hands them out.
#include <platform/codepage.h>
#include <platform/paths.h>

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "shell_internal.h"

namespace platform::shell {
namespace {

// Byte offsets of the characters of a code page 932 text.
std::vector<size_t> CharacterStarts(const std::string& text) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size();) {
    starts.push_back(i);
    // A lead byte at the very end counts as one character. The bytes 83 5C 41 give the starts 0
    // and 2, so the 5C is not seen as a separator.
    i += IsCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
  }
  return starts;
}

// Gives 3 for "C:\a", 1 for "\a" and 0 for a path without a root.
size_t RootLength(const std::string& path) {
  if (path.size() >= 3 && path[1] == ':' && path[2] == '\\') return 3;
  if (!path.empty() && path[0] == '\\') return 1;
  return 0;
}

}  // namespace

std::string NormalizeWindowsPath(const std::string& input) {
  std::string path = input;
  for (char& c : path)
    if (c == '/') c = '\\';  // '/' is never a trail byte
  const bool drive = path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (drive && path.size() == 2) path += '\\';
  // A drive path such as "C:a" is left as it is. If getcwd fails, a relative path stays relative.
  if (!drive && (path.empty() || path[0] != '\\')) {
    std::vector<char> buffer(PATH_MAX);
    if (getcwd(buffer.data(), buffer.size())) {
      std::string base = WindowsPath(buffer.data());
      if (base.empty() || base.back() != '\\') base += '\\';
      path = path.empty() ? base : base + path;
    }
  }
  // The loop below stops at this length, so "C:\" survives while "C:\a\" becomes "C:\a".
  const size_t root = RootLength(path);
  std::vector<size_t> starts = CharacterStarts(path);
  // Only a one-byte character can be a separator; a double-byte character
  // ending in 0x5C starts two bytes before the end.
  while (!starts.empty() && path.size() > root && path.size() - starts.back() == 1 && path.back() == '\\') {
    path.pop_back();
    starts.pop_back();
  }
  return path;
}

std::string LastComponent(const std::string& path) {
  size_t after = 0;
  for (size_t start : CharacterStarts(path))
    if (path[start] == '\\' && start + 1 < path.size()) after = start + 1;
  return path.substr(after);
}

std::optional<std::string> WindowsPathOfNative(const std::string& native) {
  const std::string windows = WindowsPath(native);
  // A character that code page 932 lacks does not survive the round trip, so the texts differ.
  if (Utf8FromCp932(Cp932FromUtf8(native)) != native) return std::nullopt;
  return windows;
}

bool IsFolder(const std::string& windowsPath) {
  auto native = NativePath(windowsPath.c_str());
  struct stat info {};
  // A path without a native form counts as no folder.
  return native && stat(native->c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::string> DesktopFolder() {
  std::string native;
  // An absolute value here wins over GLib's answer. If it names no existing folder, the result is
  // nullopt, and GLib is not asked.
  if (const char* set = std::getenv("XDG_DESKTOP_DIR"); set && set[0] == '/') {
    native = set;
  } else if (const char* special = g_get_user_special_dir(G_USER_DIRECTORY_DESKTOP)) {
    native = special;
  }
  struct stat info {};
  if (native.empty() || stat(native.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  return WindowsPathOfNative(native);
}

}  // namespace platform::shell
