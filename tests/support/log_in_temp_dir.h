// The SDK log of a test process lies in a folder of its own (through the
// development switch), so that parallel test processes never share one file.
// Linking support/log_in_temp_dir.cpp into a test executable sets this up.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace vorn_test {

// The whole log file as written so far.
std::string ReadLog();
// The log file from the byte offset on (empty when it is no longer).
std::string ReadLogFrom(std::size_t offset);

// What the log gained since the object was made.
class LogWatch {
 public:
  LogWatch() : start(ReadLog().size()) {}
  std::string Added() const { return ReadLog().substr(start); }

 private:
  std::size_t start;
};

// Points the program-folder query (GetModuleDirectory) at `folder`, as a
// program that lives there sees it; the log stays where it is.
// RestoreModuleDirectory points the query back at the log's folder.
void SetModuleDirectoryForTests(const std::filesystem::path& folder);
void RestoreModuleDirectory();

}  // namespace vorn_test
