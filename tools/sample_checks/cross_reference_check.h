// The sample game's cross-reference check: every name a table row or an entry
// gives in a name space exists in it.
//
// Name spaces and what fills them:
//   file         every file of every archive (textures count as their pack file)
//   texture      every texture, "pack.ptx/image"
//   <folder>     the files of [folder <folder>] ("bgm")
//   <space>      a table column declared key=<space>, a [names <space>] section
// What must be found: each value of a column declared ref=<space> (after its
// as= pattern, unless it is its none= value), and the texture of every mesh.
// Every map's picture, as the build writes it, keeps each face within its
// draw cell (sample_world/sample_draw_cells.h).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "sample_world/sample_game_writer.h"

namespace vorn_tools {

// Space -> member -> where it is defined.
using NameSpaces = std::map<std::string, std::map<std::string, ManifestPlace>>;

// The name spaces of the sample; a key given twice in one space is a problem.
NameSpaces CollectNameSpaces(const SampleGameSources& sources, std::vector<std::string>& problems);

// Every broken reference, one line each:
//   Demo.tbl row 2, column Icon: no texture "sys00.ptx/missing" (sample/tables/Demo.tsv:5)
// Empty when all is well.
std::vector<std::string> CheckCrossReferences(const SampleGameSources& sources);

// Whether the built game folder holds what the manifests list: every archive
// opens through the game's archive reader and yields each of its files, and
// every folder file exists. One line per missing piece.
std::vector<std::string> CheckBuiltGame(const SampleGameSources& sources, const std::filesystem::path& gameFolder);

}  // namespace vorn_tools
