// Windows paths to native paths and back. Letter case is resolved component by
// component against the file system, because files that come from Windows are
// named in any case and the system refers to them in another.
#include <platform/paths.h>

#include <dirent.h>
#include <sys/stat.h>

#include <platform/codepage.h>

#include <vector>

namespace platform {
namespace {

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool Exists(const std::string& native) {
  struct stat info;
  return lstat(native.empty() ? "." : native.c_str(), &info) == 0;
}

// The entry of `folder` whose name equals `name` ignoring case; the smallest
// such name when several do (a folder may hold names Windows would not tell
// apart). Empty when none does.
std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return {};
  std::string best;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view candidate(entry->d_name);
    if (SameNameIgnoringCase(candidate, name) && (best.empty() || candidate < best)) best = candidate;
  }
  closedir(dir);
  return best;
}

// Splits UTF-8 text into characters (a lead byte with its continuation bytes).
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

bool SameCharacter(std::string_view a, std::string_view b) {
  if (a.size() == 1 && b.size() == 1) return FoldAscii(a[0]) == FoldAscii(b[0]);
  return a == b;
}

bool Glob(const std::vector<std::string_view>& pattern, const std::vector<std::string_view>& name) {
  // Iterative match; only the last '*' needs a backtrack point.
  size_t p = 0, n = 0;
  size_t starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == "*") {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == "?" || SameCharacter(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == "*") ++p;
  return p == pattern.size();
}

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  const auto p = Characters(pattern);
  const auto n = Characters(name);
  if (Glob(p, n)) return true;
  // As on Windows, "x.*" also finds "x" and "*." finds names without a dot.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
    return Glob(Characters(pattern.substr(0, pattern.size() - 2)), n);
  }
  if (!pattern.empty() && pattern.back() == '.' && name.find('.') == std::string_view::npos) {
    return Glob(Characters(pattern.substr(0, pattern.size() - 1)), n);
  }
  return false;
}

std::optional<std::string> NativePath(const char* windowsPath) {
  if (!windowsPath) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  const std::string_view path(windowsPath);
  if (path.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  if (path.size() >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return std::nullopt;
  }
  // Convert first: in UTF-8 no byte of a multi-byte character equals '\'.
  std::string text = Utf8FromCp932(path);
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  bool absolute = false;
  if (text.size() >= 2 && text[1] == ':' && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'))) {
    text.erase(0, 2);
    absolute = true;
  }
  if (!text.empty() && text[0] == '/') absolute = true;
  const bool trailingSlash = !text.empty() && text.back() == '/';

  std::string native = absolute ? "/" : "";
  bool resolving = true;  // once a component is missing, nothing below it exists
  size_t start = 0;
  bool first = true;
  while (start <= text.size()) {
    size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    std::string component = text.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    const std::string folder = native;
    if (!first && native.back() != '/') native += '/';
    first = false;
    if (resolving && component != "." && component != ".." && !Exists(native + component)) {
      const std::string found = FindIgnoringCase(folder.empty() ? "." : folder, component);
      if (found.empty()) {
        resolving = false;
      } else {
        component = found;
      }
    }
    native += component;
  }
  if (native.empty()) native = ".";
  if (trailingSlash && native.back() != '/') native += '/';
  return native;
}

std::string WindowsPath(std::string_view nativePath) {
  std::string text(nativePath);
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return Cp932FromUtf8(text);
}

}  // namespace platform
