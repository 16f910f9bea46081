// Checks shared by the replays: the steps a trace must show in order, and a
// save file's contents as the game reads them back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vorn_test {

// The first step the trace does not show after the steps before it (a line
// ending with the step's text), or "" when it shows them all in order.
std::string MissingStep(const std::vector<std::string>& trace, const std::vector<std::string>& steps);

// The save's contents as the game reads them back: the file's wrapping key
// comes from the clock, its contents do not ("" when there is no file; a
// file the game cannot decode fails the test).
std::string SavedContents(const std::filesystem::path& file);

}  // namespace vorn_test
