// Text and byte results compared with files stored with a test (a trace, a
// save file). VORN_UPDATE_GOLDEN=1 stores the results instead, after an
// intended change; the comparison then passes and says what it stored.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vorn_test {

bool UpdatingGolden();
// Line by line: the first line that differs is named with its number, and a
// run of a different length says so.
::testing::AssertionResult MatchesGoldenLines(const std::vector<std::string>& lines, const std::filesystem::path& file);
::testing::AssertionResult MatchesGoldenBytes(const std::string& bytes, const std::filesystem::path& file);

}  // namespace vorn_test
