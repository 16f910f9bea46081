// The sample game's cross-reference check: every name a table row or an entry
// gives exists in its table, archive or list; with the game folder, also that
// the built archives and folders hold every listed file.
//
//   check_sample_game <game.manifest> [<game folder>]
#include <cstdio>
#include <exception>

#include "sample_checks/cross_reference_check.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: check_sample_game <game.manifest> [<game folder>]\n");
    return 2;
  }
  try {
    const vorn_tools::SampleGameSources sources = vorn_tools::LoadSampleGame(argv[1]);
    std::vector<std::string> problems = vorn_tools::CheckCrossReferences(sources);
    if (argc == 3) {
      for (std::string& problem : vorn_tools::CheckBuiltGame(sources, argv[2])) problems.push_back(std::move(problem));
    }
    for (const std::string& problem : problems) std::fprintf(stderr, "check_sample_game: %s\n", problem.c_str());
    if (!problems.empty()) {
      std::fprintf(stderr, "check_sample_game: %zu broken references\n", problems.size());
      return 1;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "check_sample_game: %s\n", error.what());
    return 1;
  }
  return 0;
}
