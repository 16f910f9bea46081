// The SDK initializer: built first by a program's entry from its arguments and
// destroyed last. While it lives the SDK knows the program's instance, command
// line and start directory, knows that other threads may exist, and has run
// the start callbacks that other SDK parts registered; its end waits for every
// SDK thread and runs the exit callbacks.
#pragma once

#include <windows.h>

#include <string>

namespace vornSDK::Common {

class CInitializer {
 public:
  CInitializer(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
  virtual ~CInitializer();
  CInitializer(const CInitializer&) = delete;
  CInitializer& operator=(const CInitializer&) = delete;

  HINSTANCE GetInstance() const { return instanceHandle; }
  HINSTANCE GetPreviousInstance() const { return previousInstance; }
  LPSTR GetCommandLine() const { return commandLine; }
  int GetShowCommand() const { return showCommand; }
  // The current directory at construction, with backslashes and a trailing one.
  const std::string& GetStartDirectory() const { return startDirectory; }

 private:
  HINSTANCE instanceHandle;
  HINSTANCE previousInstance;
  LPSTR commandLine;
  int showCommand;
  std::string startDirectory;
};

}  // namespace vornSDK::Common
