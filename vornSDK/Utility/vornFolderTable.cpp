/*
 * Answers file lookups by trying a relative name behind each folder registered for its extension
 * and asking Windows whether a plain file is there. Folders and looked-up names go through the
 * same separator rewriting, so the two can simply be joined. Registrations live in one multimap,
 * whose order among equal keys decides which folder wins.
 */
#include "Utility/vornFolderTable.h"

#include <windows.h>

#include "Common/vornPath.h"
#include "Common/vornString.h"
#include "Utility/vornDirectoryFinder.h"

namespace vornSDK::Utility {

CFolderTable::CFolderTable(const std::string& replacedSeparator, const std::string& usedSeparator) {
  SetSeparators(replacedSeparator, usedSeparator);
}

void CFolderTable::SetSeparators(const std::string& replaced, const std::string& used) {
  replacedSeparator = replaced;
  usedSeparator = used;
  std::multimap<std::string, std::string> rewritten;
  // Equal keys go in behind one another, so the search order of the folders survives the rebuild.
  for (const auto& [extension, folder] : registrations) rewritten.emplace(extension, NormalizePath(folder, true));
  registrations.swap(rewritten);
}

std::string CFolderTable::NormalizePath(const std::string& path, bool endWithSeparator) const {
  std::string result = replacedSeparator.empty() ? path : Common::ReplaceString(path, replacedSeparator, usedSeparator);
  // With "\" replaced by "/", "data\bgm" becomes "data/bgm/"; an empty path stays empty instead of
  // turning into "/".
  if (endWithSeparator && !result.empty() && !usedSeparator.empty() && result.back() != usedSeparator.front()) {
    result += usedSeparator;
  }
  return result;
}

int32_t CFolderTable::AddFolderFiles(const std::string& folder, const std::string& extensions) {
  const std::string normalized = NormalizePath(folder, true);
  if (extensions.find(';') != std::string::npos) {
    int32_t total = 0;
    size_t start = 0;
    // ".ogg;.wav" gives ".ogg" here and ".wav" after the loop. An empty piece before a semicolon
    // registers the extension "", while nothing behind the last one adds nothing.
    for (size_t end; (end = extensions.find(';', start)) != std::string::npos; start = end + 1) {
      total += AddFolderFiles(normalized, extensions.substr(start, end - start));
    }
    if (start < extensions.size()) total += AddFolderFiles(normalized, extensions.substr(start));
    return total;
  }
  const auto [first, last] = registrations.equal_range(extensions);
  for (auto it = first; it != last; ++it) {
    if (it->second == normalized) return 0;
  }
  // The hint puts the new entry at the end of its key's range, which keeps registration order.
  registrations.emplace_hint(last, extensions, normalized);
  return 1;
}

int32_t CFolderTable::OpenFolder(const std::string& root, const std::string& extensions, uint32_t maxDepth) {
  const std::string rootN = NormalizePath(root, true);
  CFolderCollector collector(rootN, std::string(), CFileFinder::ReportFolders, maxDepth);
  collector.Run();
  int32_t total = 0;
  for (const auto& [relative, attributes] : collector.GetFound()) {
    // "./" stands for the root itself and must not be appended to it.
    total += AddFolderFiles(relative == "./" ? rootN : rootN + relative, extensions);
  }
  return total;
}

std::string CFolderTable::GetFilePath(const std::string& name) const {
  const std::string n = NormalizePath(name, false);
  const std::string extension = Common::GetExtension(n);
  const std::string keys[2] = {extension, AnyExtension};
  // Folders of the exact extension go before "*" folders, even ones registered earlier. A name
  // whose extension is itself "*" needs one pass, as both keys are equal.
  for (int k = 0; k < (extension == AnyExtension ? 1 : 2); ++k) {
    const auto& key = keys[k];
    const auto [first, last] = registrations.equal_range(key);
    for (auto it = first; it != last; ++it) {
      const std::string candidate = it->second + n;
      const DWORD a = GetFileAttributesA(candidate.c_str());
      if (a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY)) return candidate;
    }
  }
  return std::string();
}

}  // namespace vornSDK::Utility

