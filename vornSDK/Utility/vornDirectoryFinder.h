// Breadth-first walk of a folder tree: the root, then its entries, then those
// of each subfolder in the order they were found.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vornSDK::Utility {

class CFileFinder {
 public:
  enum : uint32_t { ReportFiles = 0x08, ReportFolders = 0x10 };
  // Attribute bit added for paths that are not folders.
  static constexpr uint32_t NotFolderBit = 0x08;
  static constexpr uint32_t NoDepthLimit = 0xFFFFFFFFu;

  // pattern: "" (names without a dot), ".*" (every name), a name tail such as
  // ".wav", or a ','-separated list of tails (quotes ' and " group).
  CFileFinder(const std::string& root, const std::string& pattern, uint32_t mask, uint32_t maxDepth);
  virtual ~CFileFinder();

  // Called for each reported path (folders without a closing backslash, except
  // the root); the answer counts as accepted or rejected.
  virtual bool OnFound(const std::string& path, uint32_t attributes) = 0;
  virtual void OnFinish() {}

  void Run();
  // The path's Win32 attributes, plus 8 when it is not a folder; 0 when absent.
  static uint32_t GetAttributes(const std::string& path);
  bool Matches(const std::string& path) const;

  const std::string& GetRoot() const { return root; }
  uint32_t GetAccepted() const { return accepted; }
  uint32_t GetRejected() const { return rejected; }

 private:
  void Report(const std::string& path, uint32_t attributes);

  std::string root;
  std::string pattern;
  uint32_t mask;
  uint32_t accepted = 0;
  uint32_t rejected = 0;
  uint32_t maxDepth;
  std::vector<std::string> patterns;
};

// Collects the reported paths relative to the root ("./" for the root itself).
class CFolderCollector : public CFileFinder {
 public:
  CFolderCollector(const std::string& root, const std::string& pattern, uint32_t mask, uint32_t maxDepth)
      : CFileFinder(root, pattern, mask, maxDepth) {}

  bool OnFound(const std::string& path, uint32_t attributes) override;
  const std::map<std::string, uint32_t>& GetFound() const { return found; }

 private:
  std::map<std::string, uint32_t> found;
};

}  // namespace vornSDK::Utility
