// The main of every test executable: the platform learns the program's own
// path (module queries answer the test binary), then GoogleTest runs. Message
// boxes go to the log backend and dialogs to the log desktop (closed at once,
// nothing started), so no test ever waits for a real box or dialog; a test
// that wants a desktop puts one in place itself.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <windows.h>

int main(int argc, char** argv) {
  setenv("VORN_MESSAGEBOX", "log", 1);
  setenv("VORN_DIALOG_BACKEND", "log", 0);
  platform::SetProgramArguments(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
