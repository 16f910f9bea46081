// The main of the benchmarks that play the headless game. That game needs the
// test fixtures' environment (its log folder among them), which GoogleTest
// sets up around its tests: the benchmarks run inside one.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <stdlib.h>
#include <windows.h>

TEST(HeadlessGameBenchmarks, Run) { benchmark::RunSpecifiedBenchmarks(); }

int main(int argc, char** argv) {
  setenv("VORN_MESSAGEBOX", "log", 1);
  setenv("VORN_DIALOG_BACKEND", "log", 0);
  platform::SetProgramArguments(argc, argv);
  benchmark::Initialize(&argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  benchmark::Shutdown();
  return result;
}
