// Whole files to and from byte images.
#pragma once

#include <filesystem>

#include "formats/byte_buffer.h"

namespace vorn_tools {

// Throws std::runtime_error naming the file when it cannot be read or written.
Bytes ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes);

}  // namespace vorn_tools
