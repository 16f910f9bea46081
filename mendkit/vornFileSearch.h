// A walk over a folder tree, and the list of what it found by relative path.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace mendkit {

class CFileSearch {
 public:
  enum : DWORD { KindFiles = 0x08, KindFolders = 0x10 };

  // `patterns` empty: every name. `depthLimit` -1: no limit.
  CFileSearch(const std::string& root, std::vector<std::string> patterns, DWORD kindMask, int depthLimit);
  virtual ~CFileSearch() = default;

  // Walks the tree; folders are passed before what they hold, the root
  // (with its separator) first. A root that cannot be listed gives nothing.
  void Run();

  const std::string& GetRoot() const { return root_; }
  int GetAccepted() const { return accepted_; }
  int GetRejected() const { return rejected_; }

 protected:
  // Full path (no trailing separator, except for the root) and attributes.
  virtual bool OnEntry(const std::string& path, DWORD attributes) = 0;
  virtual void OnFinished() {}

 private:
  void Walk(const std::string& folder, int depth);
  bool Matches(const std::string& name) const;
  void Report(const std::string& path, DWORD attributes);

  std::string root_;
  std::vector<std::string> patterns_;
  DWORD kindMask_;
  int depthLimit_;
  int accepted_ = 0;
  int rejected_ = 0;
};

// Every entry by its path relative to the root ("main\cr"; the root is "./").
class CFileList : public CFileSearch {
 public:
  using CFileSearch::CFileSearch;
  const std::map<std::string, DWORD>& GetEntries() const { return entries_; }

 protected:
  bool OnEntry(const std::string& path, DWORD attributes) override;

 private:
  std::map<std::string, DWORD> entries_;
};

}  // namespace mendkit
