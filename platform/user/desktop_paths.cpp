// The paths a message box's text names, written as the desktop writes paths.
// The rest of the text, other backslashes included, stays as the program
// wrote it.
#include <windows.h>

#include <platform/codepage.h>
#include <platform/desktop_paths.h>
#include <platform/paths.h>

#include <sys/stat.h>

#include <vector>

namespace platform {
namespace {

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }
// Where a path ends: a path is one line, and a space ends it unless the
// longer run names what exists (see PathAt).
bool IsBlankOrControl(unsigned char c) { return c <= 0x20 || c == 0x7F; }

size_t CharacterLength(const std::string& text, size_t at) {
  return IsCp932LeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

// True when a path may start after this character: not inside a word or a
// name ("a\b", "50\100", "x.\y" are not paths).
bool BoundsAPath(const std::string& text, size_t previousStart, size_t previousLength) {
  if (previousLength == 2) return true;  // a double-byte character
  const unsigned char c = static_cast<unsigned char>(text[previousStart]);
  if (IsAsciiLetter(c) || IsAsciiDigit(c)) return false;
  switch (c) {
    case '\\': case '/': case '.': case '_': case '-': case '~': case '$': case '%': return false;
    default: return true;
  }
}

bool ExistsAt(const std::string& windowsPath) {
  const auto native = NativePath(windowsPath.c_str());
  struct stat info {};
  return native && stat(native->c_str(), &info) == 0;
}

// The folder that holds the path's last component ("\a\b\" -> "\a").
std::string ParentOf(const std::string& path) {
  size_t end = path.size();
  while (end > 0 && (path[end - 1] == '\\' || path[end - 1] == '/')) --end;
  size_t cut = std::string::npos;
  for (size_t i = 0; i < end; i += CharacterLength(path, i))
    if (path[i] == '\\' || path[i] == '/') cut = i;
  if (cut == std::string::npos) return "";
  return cut == 0 || (cut == 2 && path[1] == ':') ? path.substr(0, cut + 1) : path.substr(0, cut);
}

// The length of the absolute Windows path that starts at `at`, or 0. A drive
// form ("X:\") is always a path; a rooted form ("\name") only when its first
// folder exists, so that an escape such as "\n" after a space stays text.
// A path runs to the next blank; when a longer run to a later space on the
// same line names an existing entry (or lies in an existing folder), the
// path has spaces in it and takes the longest such run.
size_t PathAt(const std::string& text, size_t at) {
  size_t root = 0;
  if (at + 2 < text.size() && IsAsciiLetter(static_cast<unsigned char>(text[at])) && text[at + 1] == ':' &&
      (text[at + 2] == '\\' || text[at + 2] == '/')) {
    root = 3;
  } else if (text[at] == '\\') {
    root = 1;
  } else {
    return 0;
  }
  const size_t name = at + root;
  if (root == 1 && (name >= text.size() || IsBlankOrControl(static_cast<unsigned char>(text[name])) ||
                    text[name] == '\\' || text[name] == '/'))
    return 0;

  // Candidate ends: before each blank of the line, and the line's end.
  std::vector<size_t> ends;
  size_t i = name;
  while (true) {
    while (i < text.size() && !IsBlankOrControl(static_cast<unsigned char>(text[i]))) i += CharacterLength(text, i);
    if (i > name) ends.push_back(i);
    if (i >= text.size() || text[i] != ' ') break;
    ++i;
  }
  if (ends.empty()) return root == 3 ? root : 0;

  if (root == 1) {
    size_t first = name;
    while (first < ends.back() && text[first] != '\\' && text[first] != '/') first += CharacterLength(text, first);
    if (!ExistsAt(text.substr(at, first - at))) return 0;
  }
  for (auto end = ends.rbegin(); end != ends.rend(); ++end)
    if (ExistsAt(text.substr(at, *end - at))) return *end - at;
  for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
    const std::string parent = ParentOf(text.substr(at, *end - at));
    if (!parent.empty() && ExistsAt(parent)) return *end - at;
  }
  return ends.front() - at;
}

}  // namespace

std::optional<std::string> DesktopFormOfPath(const std::string& text) {
  const bool drive = text.size() >= 3 && text[1] == ':' && (text[2] == '\\' || text[2] == '/') &&
                     IsAsciiLetter(static_cast<unsigned char>(text[0]));
  const bool rooted = !text.empty() && (text[0] == '\\' || text[0] == '/');
  if (!drive && !rooted) return std::nullopt;
  for (unsigned char c : text)
    if (c < 0x20) return std::nullopt;  // a path is one line
  return NativePath(text.c_str());
}

std::string DesktopFormOfMessage(const std::string& text) {
  const DWORD error = GetLastError();  // looking paths up must not change what the caller reads
  std::string shown;
  size_t previous = std::string::npos, previousLength = 0;
  for (size_t at = 0; at < text.size();) {
    const bool mayStart = previous == std::string::npos || BoundsAPath(text, previous, previousLength);
    if (const size_t length = mayStart ? PathAt(text, at) : 0) {
      const std::string path = text.substr(at, length);
      const auto native = DesktopFormOfPath(path);
      const std::string written = native ? Cp932FromUtf8(*native) : std::string();
      // A name without a code page form keeps its Windows spelling.
      shown += native && Utf8FromCp932(written) == *native ? written : path;
      previous = at + length - 1;
      previousLength = 1;
      at += length;
      continue;
    }
    const size_t length = CharacterLength(text, at);
    shown.append(text, at, length);
    previous = at;
    previousLength = length;
    at += length;
  }
  SetLastError(error);
  return shown;
}

}  // namespace platform
