/*
 * Loads and stores whole files in binary mode, turning stream failures into exceptions.
 */
#include "formats/file_bytes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vorn_tools {

Bytes ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read " + path.string());
  return bytes;
}

void WriteFileBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Flushing before the check brings out a failure to write buffered bytes, which the destructor
  // would otherwise swallow.
  out.flush();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace vorn_tools
