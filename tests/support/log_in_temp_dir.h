// The SDK log of a test process lies in a folder of its own (through the
// development switch), so that parallel test processes never share one file.
// Linking support/log_in_temp_dir.cpp into a test executable sets this up.
#pragma once

#include <cstddef>
#include <string>

namespace vorn_test {

// The whole log file as written so far.
std::string ReadLog();

// What the log gained since the object was made.
class LogWatch {
 public:
  LogWatch() : start(ReadLog().size()) {}
  std::string Added() const { return ReadLog().substr(start); }

 private:
  std::size_t start;
};

}  // namespace vorn_test
