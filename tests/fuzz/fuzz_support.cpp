/*
 * Turns a fuzz input into what the readers accept: a memory stream over a private copy, or a
 * scratch file named by its Windows path. The scratch folder is made on the first call of Scratch,
 * which WriteScratchFile goes through, and later calls share it until the process exits.
 */
#include "fuzz_support.h"

#include <platform/paths.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ios>

#include "Common/vornByteBuffer.h"
#include "Common/vornLog.h"

namespace vorn_fuzz {

namespace {

vornSDK::Common::ByteBuffer CopyOf(const uint8_t* data, size_t size) {
  using namespace vornSDK::Common;
  const auto count = static_cast<uint32_t>(size);
  ByteBuffer buffer = count ? NewByteBuffer(count, count) : EmptyByteBuffer();
  // An empty input may come with a null pointer, which memcpy must not be given even for zero
  // bytes.
  if (count) std::memcpy(buffer.get(), data, count);
  return buffer;
}

struct ScratchFolder {
  // The process id in the name keeps targets running side by side out of each other's files.
  ScratchFolder()
      : path(std::filesystem::temp_directory_path() / ("vorn_fuzz_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path);
    vornSDK::Common::GetLogStream().setstate(std::ios::badbit);
  }
  ~ScratchFolder() {
    // With an error_code a failed removal is reported, not thrown out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

}  // namespace

vornSDK::Common::CMemoryStream StreamOver(const uint8_t* data, size_t size) {
  using vornSDK::Common::CMemoryStream;
  return CMemoryStream(CopyOf(data, size), GENERIC_READ, CMemoryStream::GrowFixed);
}

vornSDK::VTL::smart_ptr<vornSDK::Common::IByteStream> NewStreamOver(const uint8_t* data, size_t size) {
  using vornSDK::Common::CMemoryStream;
  return vornSDK::VTL::smart_ptr<vornSDK::Common::IByteStream>(
      new CMemoryStream(CopyOf(data, size), GENERIC_READ, CMemoryStream::GrowFixed));
}

const std::filesystem::path& Scratch() {
  static const ScratchFolder folder;
  return folder.path;
}

std::string WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::filesystem::path path = Scratch() / name;
  // "wb" truncates, so nothing of a longer earlier input is left behind.
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) throw std::runtime_error("cannot write " + path.string());
  if (size) std::fwrite(data, 1, size, out);
  std::fclose(out);
  return WindowsPathOf(path);
}

std::string WindowsPathOf(const std::filesystem::path& path) { return platform::WindowsPath(path.string()); }

}  // namespace vorn_fuzz
