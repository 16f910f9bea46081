/*
 * Walks a folder tree and hands entries to a virtual hook whose answer is only counted. Run clears
 * the counters, offers the root, lets Walk recurse and ends with OnFinished. CFileList uses the
 * hook to keep attributes in a map keyed by the path below the root.
 */
#include "vornFileSearch.h"

#include <platform/paths.h>

#include "vornDirectoryPath.h"

namespace mendkit {

CFileSearch::CFileSearch(const std::string& root, std::vector<std::string> patterns, DWORD kindMask,
                         int depthLimit)
    : root_(MakeDirectoryPath(root, '\\')),
      patterns_(std::move(patterns)),
      kindMask_(kindMask),
      depthLimit_(depthLimit) {}

void CFileSearch::Run() {
  accepted_ = rejected_ = 0;
  if ((kindMask_ & KindFolders) != 0) {
    const DWORD attributes = GetFileAttributesA(root_.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      Report(root_, attributes);
    }
  }
  Walk(root_, 0);
  OnFinished();
}

void CFileSearch::Report(const std::string& path, DWORD attributes) {
  if (OnEntry(path, attributes)) {
    ++accepted_;
  } else {
    ++rejected_;
  }
}

bool CFileSearch::Matches(const std::string& name) const {
  if (patterns_.empty()) return true;
  for (const auto& pattern : patterns_) {
    if (platform::WildcardMatch(pattern, name)) return true;
  }
  return false;
}

void CFileSearch::Walk(const std::string& folder, int depth) {
  WIN32_FIND_DATAA data{};
  const HANDLE find = FindFirstFileA((folder + "*.*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  std::vector<std::string> subfolders;
  do {
    const std::string name = data.cFileName;
    if (name == "." || name == "..") continue;
    const std::string path = folder + name;
    const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (isFolder) {
      if ((kindMask_ & KindFolders) != 0) Report(path, data.dwFileAttributes);
      // Folders skip the name patterns and are queued even when only files are asked for.
      subfolders.push_back(path + "\\");
    } else if ((kindMask_ & KindFiles) != 0 && Matches(name)) {
      Report(path, data.dwFileAttributes);
    }
  } while (FindNextFileA(find, &data));
  // Closing before the recursion keeps one search handle open at a time, however deep the tree.
  FindClose(find);
  // Limit 0 reports the root's own entries, 1 adds those of its direct subfolders.
  if (depthLimit_ >= 0 && depth >= depthLimit_) return;
  for (const auto& subfolder : subfolders) Walk(subfolder, depth + 1);
}

bool CFileList::OnEntry(const std::string& path, DWORD attributes) {
  const std::string& root = GetRoot();
  // Cuts the root off: "C:\g\main" under "C:\g\" is stored as "main".
  std::string relative = path.size() > root.size() ? path.substr(root.size()) : std::string("./");
  entries_[relative] = attributes;
  return true;
}

}  // namespace mendkit
