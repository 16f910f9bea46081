/*
 * Walks a folder tree level by level and hands each wanted path to OnFound. The constructor turns
 * the pattern text into one tail or a list; Run keeps the folders still to be read in a queue,
 * filters files through Matches and passes hits to Report, which counts the answers. OnFinish
 * comes once, after the last folder.
 */
#include "Utility/vornDirectoryFinder.h"

#include <windows.h>

#include <deque>
#include <utility>

#include "Common/vornPath.h"
#include "Common/vornString.h"

namespace vornSDK::Utility {
namespace {

// True when `tail` is shorter than `path` and equals its end, ignoring case.
bool EndsWithNoCase(const std::string& path, const std::string& tail) {
  // The size test comes first, so the subtraction cannot wrap. For "a.wav" and ".wav" the
  // comparison starts at offset 1.
  return tail.size() < path.size() && _stricmp(path.c_str() + (path.size() - tail.size()), tail.c_str()) == 0;
}

}  // namespace

CFileFinder::CFileFinder(const std::string& root, const std::string& pattern, uint32_t mask, uint32_t maxDepth)
    : root(Common::NormalizeFolderPath(root, '\\')), pattern(pattern), mask(mask), maxDepth(maxDepth) {
  if (this->pattern.empty()) return;
  Common::Tokenize(this->pattern, patterns, ",", "'\"", false);
  for (const auto& token : patterns) {
    // One ".*" makes the other tails pointless, so ".wav,.*" becomes plain ".*".
    if (token == ".*") {
      patterns.clear();
      this->pattern = ".*";
      return;
    }
  }
  // Matches then goes by the list alone.
  if (patterns.size() >= 2) this->pattern.clear();
}

CFileFinder::~CFileFinder() = default;

uint32_t CFileFinder::GetAttributes(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) return 0;
  // A file with 0x20 gives 0x28. The added bit keeps a file from ever yielding 0, which means
  // absent.
  return (a & FILE_ATTRIBUTE_DIRECTORY) ? a : a + NotFolderBit;
}

bool CFileFinder::Matches(const std::string& path) const {
  // The list has to be tested first: with several tails the pattern is empty, which below means
  // names without a dot.
  if (!patterns.empty()) {
    for (const auto& token : patterns) {
      if (EndsWithNoCase(path, token)) return true;
    }
    return false;
  }
  if (pattern == ".*") return true;
  if (!pattern.empty()) return EndsWithNoCase(path, pattern);
  return path.find('.') == std::string::npos;
}

void CFileFinder::Report(const std::string& path, uint32_t attributes) {
  if (OnFound(path, attributes)) {
    ++accepted;
  } else {
    ++rejected;
  }
}

void CFileFinder::Run() {
  if (mask & ReportFolders) {
    const uint32_t a = GetAttributes(root);
    if (a != 0 && (a & FILE_ATTRIBUTE_DIRECTORY)) Report(root, a);
  }
  std::deque<std::pair<std::string, uint32_t>> queue;
  queue.emplace_back(root, 0);
  while (!queue.empty()) {
    const auto [folder, depth] = queue.front();
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*.*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..") continue;
        const std::string full = folder + name;
        const uint32_t a = GetAttributes(full);
        // The entry vanished after it was listed, or its attributes cannot be read.
        if (a == 0) continue;
        if (a & NotFolderBit) {
          if ((mask & ReportFiles) && Matches(full)) Report(full, a);
        } else if (a & FILE_ATTRIBUTE_DIRECTORY) {
          if (mask & ReportFolders) Report(full, a);
          // The root has depth 0, so a maxDepth of 0 reads only the root's own entries. Folders at
          // the limit are still reported, just not entered.
          if (depth < maxDepth) queue.emplace_back(full.back() == '\\' ? full : full + '\\', depth + 1);
        }
      } while (FindNextFileA(find, &data));
      FindClose(find);
    }
    queue.pop_front();
  }
  OnFinish();
}

bool CFolderCollector::OnFound(const std::string& path, uint32_t attributes) {
  const std::string& r = GetRoot();
  // With the root "C:\data\", the path "C:\data\a\b.wav" becomes "a\b.wav". The minimum keeps
  // substr in range for a path shorter than the root.
  const std::string relative = path == r ? std::string("./") : path.substr(std::min(r.size(), path.size()));
  // A path met twice keeps its first attributes and counts as rejected.
  return found.emplace(relative, attributes).second;
}

}  // namespace vornSDK::Utility
