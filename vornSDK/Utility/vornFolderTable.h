// Loose folders that take part in resource lookup: for each extension the
// folders that may hold files of it, searched in registration order.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace vornSDK::Utility {

class CFolderTable {
 public:
  // Extension key that matches every name.
  static constexpr const char* AnyExtension = "*";

  CFolderTable(const std::string& replacedSeparator, const std::string& usedSeparator);

  // Stores the separators and rewrites every registered folder with them.
  void SetSeparators(const std::string& replacedSeparator, const std::string& usedSeparator);
  // Every replaced separator made the used one; with endWithSeparator a
  // non-empty result is made to end in the used separator.
  std::string NormalizePath(const std::string& path, bool endWithSeparator) const;

  // Registers the folder for one extension (".ogg"; "" for names without one,
  // "*" for any) or for a ';'-separated list; answers the number of new
  // registrations. The folder need not exist.
  int32_t AddFolderFiles(const std::string& folder, const std::string& extensions);
  // Registers the root and every subfolder down to maxDepth (0: the root's own
  // subfolders only; 0xFFFFFFFF: no limit), in sorted order of their relative
  // paths; answers the number of new registrations (0 for a missing root).
  int32_t OpenFolder(const std::string& root, const std::string& extensions, uint32_t maxDepth);
  // The path of the first registered folder that holds the file `name`
  // (relative, subfolders allowed), or "".
  std::string GetFilePath(const std::string& name) const;

  // Removes every registration; the separators stay.
  void Clear() { registrations.clear(); }
  const std::multimap<std::string, std::string>& GetRegistrations() const { return registrations; }

 private:
  std::multimap<std::string, std::string> registrations;  // extension -> folder ending in the separator
  std::string replacedSeparator;
  std::string usedSeparator;
};

}  // namespace vornSDK::Utility
