// Builds the sample installed game from its manifests:
//
//   <game>/            [game] entries (the stand-ins of the outside programs)
//   <game>/main/       [main] entries (setting.ini, input.ini)
//   <game>/main/cr/    one CRFS archive per [archive <name>.cr]
//   <game>/main/<f>/   [folder <f>] entries (bgm)
//   <game>/main/save/  [save] entries: a save file, written where the folder
//                      holds none or still the one the last build wrote
//                      (kept beside it as <name>.sample), so a player's own
//                      save stays
//
// Entries (see sample_manifest.h for the syntax, sample_content.h for the
// generated kinds):
//   table <Name.tbl> [source=tables/<Name>.tsv] [header=scrambled|plain]
//   texture <pack.ptx/entry> ...   images of one pack go into one <pack.ptx>
//   mesh, sound, music ...         a map's picture meshes cut along its draw
//                                  cells (sample_draw_cells.h)
//   raw <name> source=<file> [mode=exec]     the file's bytes
//   text <name> source=<file>                UTF-8 to Shift_JIS, CR LF line ends
//   save <name> source=<file>                a whole save file (sample_save.h)
//   chaptersave <name> source=<file>         another chapter's save from a save source
//   program <name> strings="<id>=<text>;..." a resource-only program with a string table
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "formats/byte_buffer.h"
#include "sample_world/sample_manifest.h"
#include "sample_world/sample_sources.h"

namespace vorn_tools {

// Reads the manifests and every table source; throws ManifestError for the
// first fault (kinds, options, names, duplicates, values).
SampleGameSources LoadSampleGame(const std::filesystem::path& manifestFile);

// Writes the game folder. main/cr and the manifest's folders are made afresh;
// other files (a player's saves, logs) are left alone.
void WriteSampleGame(const SampleGameSources& sources, const std::filesystem::path& gameFolder);

// The native path of a container's folder or archive below the game folder.
std::filesystem::path ContainerPath(const ManifestContainer& container, const std::filesystem::path& gameFolder);

// The copy of a sample save file that the build keeps beside it.
std::filesystem::path SampleSaveCopy(const std::filesystem::path& saveFile);

}  // namespace vorn_tools
