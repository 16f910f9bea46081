// Builds the sample installed game from its manifests (see sample/README.md).
//
//   make_sample_game <game.manifest> <game folder>
#include <cstdio>
#include <exception>

#include "sample_world/sample_game_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_sample_game <game.manifest> <game folder>\n");
    return 2;
  }
  try {
    const vorn_tools::SampleGameSources sources = vorn_tools::LoadSampleGame(argv[1]);
    vorn_tools::WriteSampleGame(sources, argv[2]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_sample_game: %s\n", error.what());
    return 1;
  }
  return 0;
}
