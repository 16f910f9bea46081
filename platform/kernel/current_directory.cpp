// The current directory and full paths, answered as Windows paths.
#include <windows.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <platform/codepage.h>
#include <platform/paths.h>

#include "file_object.h"

namespace {

// Windows buffer rules: the length without the terminator when the text fits,
// else the size needed with the terminator (buffer untouched).
DWORD Answer(const std::string& text, DWORD bufferLength, LPSTR buffer) {
  // The terminator must fit too: a text of 5 characters with a length of 5 returns 6 and copies
  // nothing, while a length of 6 copies it and returns 5.
  if (!buffer || bufferLength <= text.size()) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

// Leaves `out` untouched on failure and sets the last error, so callers only have to return their
// own failure value.
bool CurrentDirectoryUtf8(std::string* out) {
  std::vector<char> buffer(PATH_MAX);
  if (!getcwd(buffer.data(), buffer.size())) {
    SetLastError(platform::Win32ErrorFromErrno(errno));
    return false;
  }
  *out = buffer.data();
  return true;
}

}  // namespace

DWORD WINAPI GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
  std::string native;
  if (!CurrentDirectoryUtf8(&native)) return 0;
  return Answer(platform::WindowsPath(native), bufferLength, buffer);
}

BOOL WINAPI SetCurrentDirectoryA(LPCSTR pathName) {
  const auto native = platform::NativePath(pathName);
  if (!native) return FALSE;
  struct stat info;
  if (stat(native->c_str(), &info) != 0) {
    SetLastError(platform::ErrorForPath(errno, *native));
    return FALSE;
  }
  // chdir would also refuse a file, but its ENOTDIR maps to ERROR_PATH_NOT_FOUND; the check here
  // gives ERROR_DIRECTORY instead.
  if (!S_ISDIR(info.st_mode)) {
    SetLastError(ERROR_DIRECTORY);
    return FALSE;
  }
  if (chdir(native->c_str()) != 0) {
    SetLastError(platform::Win32ErrorFromErrno(errno));
    return FALSE;
  }
  return TRUE;
}

// Joins the name to the current directory and folds "." and ".." away, without
// looking at the file system (as Windows does).
DWORD WINAPI GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart) {
  if (!fileName || !*fileName) {
    SetLastError(fileName ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return 0;
  }
  // UTF-8 comes first because no byte of a multibyte UTF-8 character equals a backslash. Replacing
  // bytes in the CP932 text could break characters whose second byte is 0x5C.
  std::string text = platform::Utf8FromCp932(fileName);
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  // The drive letter is dropped whichever it is, so a name such as C:file is taken relative to the
  // one current directory.
  if (text.size() >= 2 && text[1] == ':') text.erase(0, 2);
  if (text.empty() || text[0] != '/') {
    std::string current;
    if (!CurrentDirectoryUtf8(&current)) return 0;
    text = current + "/" + text;
  }
  // Remembered here because the split below discards empty parts, and with them the final
  // separator. `text` holds at least one slash by now, so back() is valid.
  const bool trailing = text.back() == '/';
  std::vector<std::string> parts;
  size_t start = 0;
  // Each part is pushed, ignored or takes the previous one away: /a/./b/../c/ leaves a and c, and
  // with the trailing slash gives /a/c/.
  while (start < text.size()) {
    size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // A ".." at the root has nothing to remove and is ignored.
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string full;
  for (const auto& part : parts) full += "/" + part;
  // With no parts left the result is the root, which still needs its slash.
  if (full.empty() || trailing) full += "/";
  const std::string windows = platform::WindowsPath(full);
  const DWORD answer = Answer(windows, bufferLength, buffer);
  // Answer returns less than `bufferLength` only when it copied the text; otherwise `filePart` is
  // left as it was.
  if (filePart && buffer && answer < bufferLength) {
    size_t cut = 0;  // the last separator; a second byte 0x5C is no separator
    // `windows` and `buffer` hold the same bytes, so an index into one serves the other. In
    // C:\data\log.txt the cut is 7 and the file part starts at 8; a path that ends in a separator
    // gives null.
    for (size_t i = 0; i < windows.size(); ++i) {
      if (platform::IsCp932LeadByte(static_cast<unsigned char>(windows[i]))) {
        ++i;
      } else if (windows[i] == '\\') {
        cut = i;
      }
    }
    *filePart = (cut + 1 < windows.size()) ? buffer + cut + 1 : nullptr;
  }
  return answer;
}

DWORD WINAPI GetTempPathA(DWORD bufferLength, LPSTR buffer) {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset, which also makes back() valid below. The slash is added so
  // that callers can append a file name directly.
  std::string folder = (tmp && *tmp) ? tmp : "/tmp";
  if (folder.back() != '/') folder += '/';
  return Answer(platform::WindowsPath(folder), bufferLength, buffer);
}
