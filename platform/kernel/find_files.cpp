// Folder searches. The matching entries are read when the search starts and
// handed out one by one: "." and ".." first, then the rest in the order of
// their names ignoring letter case, which is what Windows folders give.
#include <windows.h>

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <platform/codepage.h>
#include <platform/fault_injection.h>
#include <platform/paths.h>

#include "file_object.h"

namespace {

// Runs folder searches over a snapshot. FindFirstFileA splits the path into folder and pattern,
// collects and sorts the matching entries, converts them to Windows records and registers them as
// one object behind a handle. FindNextFileA only copies the next record out and moves the index,
// so later changes in the folder do not show in a running search. FindClose drops the handle and
// with it the records.
class FindObject : public platform::KernelObject {
 public:
  const char* TypeName() const override { return "find"; }
  std::vector<WIN32_FIND_DATAA> entries;
  size_t next = 0;
};

std::string Folded(std::string text) {
  // Folds ASCII letters only; the bytes of other UTF-8 characters lie outside A to Z and stay as
  // they are.
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

int Rank(const std::string& name) { return name == "." ? 0 : name == ".." ? 1 : 2; }

WIN32_FIND_DATAA EntryData(const std::string& name, const struct stat& info) {
  WIN32_FIND_DATAA data;
  std::memset(&data, 0, sizeof data);
  data.dwFileAttributes = platform::AttributesOf(info);
  // The modification time also fills the creation time, as the POSIX stat structure carries no
  // creation time.
  data.ftCreationTime = platform::FileTimeOf(info.st_mtim);
  data.ftLastAccessTime = platform::FileTimeOf(info.st_atim);
  data.ftLastWriteTime = platform::FileTimeOf(info.st_mtim);
  // A folder keeps the size of 0 that the memset gave it.
  if (!S_ISDIR(info.st_mode)) {
    const uint64_t size = static_cast<uint64_t>(info.st_size);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size);
  }
  const std::string windowsName = platform::Cp932FromUtf8(name);
  // Copies at most MAX_PATH - 1 bytes, so the last byte stays zero from the memset and a longer
  // name is cut but still terminated.
  std::strncpy(data.cFileName, windowsName.c_str(), MAX_PATH - 1);
  return data;
}

}  // namespace

HANDLE WINAPI FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData) {
  if (platform::ConsumeFault(platform::Fault::FileOpen)) return INVALID_HANDLE_VALUE;
  if (!findData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const auto native = platform::NativePath(fileName);
  if (!native) return INVALID_HANDLE_VALUE;
  const size_t slash = native->rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : native->substr(0, slash));
  const std::string pattern = slash == std::string::npos ? *native : native->substr(slash + 1);
  if (pattern.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : platform::Win32ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  std::vector<std::pair<std::string, struct stat>> found;
  const bool atRoot = folder == "/";
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (atRoot && (name == "." || name == "..")) continue;  // a root has neither on Windows
    if (!platform::WildcardMatch(pattern, name)) continue;
    const std::string path = (folder == "/" ? "" : folder) + "/" + name;
    struct stat info;
    // stat follows a link to its target; lstat steps in for a link whose target is missing. An
    // entry gone since readdir fails both and is left out.
    if (stat(path.c_str(), &info) != 0 && lstat(path.c_str(), &info) != 0) continue;
    found.emplace_back(name, info);
  }
  closedir(dir);
  if (found.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (Rank(a.first) != Rank(b.first)) return Rank(a.first) < Rank(b.first);
    const std::string fa = Folded(a.first), fb = Folded(b.first);
    // Names that differ only in case fall back to byte order, so "A.txt" comes before "a.txt"
    // whatever order readdir gave.
    return fa != fb ? fa < fb : a.first < b.first;
  });
  auto search = std::make_shared<FindObject>();
  for (const auto& [name, info] : found) search->entries.push_back(EntryData(name, info));
  *findData = search->entries[0];
  // Entry 0 has just been handed out. The list is never empty here, since an empty result returned
  // above.
  search->next = 1;
  return platform::RegisterHandle(std::move(search));
}

BOOL WINAPI FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData) {
  const auto search = platform::LookupHandleAs<FindObject>(findFile);
  if (!search) return FALSE;
  if (!findData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (search->next >= search->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *findData = search->entries[search->next++];
  return TRUE;
}

BOOL WINAPI FindClose(HANDLE findFile) {
  // Checks the kind of object first, so that a handle which is not a search is not closed by this
  // call.
  if (!platform::LookupHandleAs<FindObject>(findFile)) return FALSE;
  return platform::UnregisterHandle(findFile) ? TRUE : FALSE;
}
