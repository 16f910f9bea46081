// The fuzz targets of what the game itself reads from its save folder: a
// started headless game on a copy of the sample data, made once per process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace vorn_fuzz {

// The game folder of the started game (also the current folder). The game
// stays up for the process's life; its message boxes answer their default
// button and keep nothing, and the log is silenced.
const std::filesystem::path& StartedGameFolder();

// Deflates and wraps the contents as the game writes its save files, and
// writes them to the file below the game folder; false for contents the game
// does not write (none).
bool WriteSaveContents(const std::filesystem::path& file, const uint8_t* data, size_t size);

}  // namespace vorn_fuzz
