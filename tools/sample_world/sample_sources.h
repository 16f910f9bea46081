// What the sample game is built from once its manifests are read: the
// manifest with its entries (the labyrinth's and the places' forms added),
// the table and event sources, the save sources, and the labyrinth lines
// with the floors they made (sample_game_writer.h reads them all); and
// where an entry's source file lies.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/byte_buffer.h"
#include "sample_world/labyrinth_entries.h"
#include "sample_world/sample_manifest.h"
#include "sample_world/sample_save.h"
#include "sample_world/table_source.h"

namespace vorn_tools {

struct SampleTable {
  size_t container = 0;  // indexes into the manifest
  size_t entry = 0;
  TableSource source;
};

struct SampleSaveSource {
  size_t container = 0;  // indexes into the manifest
  size_t entry = 0;
  SampleSave save;
};

struct SampleGameSources {
  Manifest manifest;
  std::vector<SampleTable> tables;
  std::vector<SampleSaveSource> saves;
  std::vector<LabyrinthLine> labyrinths;
};

// The file an entry's source= (or the fallback) names below the sample
// folder; a ManifestError naming the entry when it names none or one outside.
std::filesystem::path SourcePath(const Manifest& manifest, const ManifestEntry& entry, const std::string& fallback);
// The bytes of the file an entry's source= names below the sample folder
// (a ManifestError naming the entry when it cannot be read).
Bytes ReadSource(const Manifest& manifest, const ManifestEntry& entry);

}  // namespace vorn_tools
