// The main of every test executable: the platform learns the program's own
// path (module queries answer the test binary), then GoogleTest runs. Message
// boxes go to the log backend, so no test ever waits for a real box.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <windows.h>

int main(int argc, char** argv) {
  setenv("VORN_MESSAGEBOX", "log", 1);
  platform::SetProgramArguments(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
