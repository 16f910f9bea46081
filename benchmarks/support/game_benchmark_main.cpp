// The main of every benchmark over the game's libraries: the seams are
// installed as the game's start-up installs them, then the benchmarks run.
#include <benchmark/benchmark.h>

#include "GameSeams.h"

int main(int argc, char** argv) {
  InstallGameSeams();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
