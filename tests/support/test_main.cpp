// The main of every test executable: the platform learns the program's own
// path (module queries answer the test binary), then GoogleTest runs.
#include <gtest/gtest.h>
#include <windows.h>

int main(int argc, char** argv) {
  platform::SetProgramArguments(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
