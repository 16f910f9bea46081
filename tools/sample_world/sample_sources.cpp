/*
 * Finds the file an entry's source= names below the manifest's root and reads it, turning a failed
 * read into a ManifestError with the entry's place.
 */
#include "sample_world/sample_sources.h"

#include <exception>

#include "formats/file_bytes.h"

namespace vorn_tools {
namespace fs = std::filesystem;

fs::path SourcePath(const Manifest& manifest, const ManifestEntry& entry, const std::string& fallback) {
  const std::string source = entry.Option("source", fallback);
  if (source.empty()) throw ManifestError(entry.place, entry.kind + " " + entry.name + ": the option source= is missing");
  // The test is on the text, so ".." is refused anywhere, even in a name such as "a..b.txt".
  if (fs::path(source).is_absolute() || source.find("..") != std::string::npos) {
    throw ManifestError(entry.place, "source=" + source + " must lie below the sample folder");
  }
  return manifest.root / source;
}

Bytes ReadSource(const Manifest& manifest, const ManifestEntry& entry) {
  const fs::path path = SourcePath(manifest, entry, "");
  try {
    return ReadFileBytes(path);
  } catch (const std::exception& error) {
    throw ManifestError(entry.place, error.what());
  }
}

}  // namespace vorn_tools
