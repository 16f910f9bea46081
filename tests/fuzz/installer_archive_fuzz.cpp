// The installer's appended archive body, extracted into a fresh folder of the
// scratch folder. Nothing may be written beside that folder: the target
// fails when its parent or the scratch folder holds anything else afterwards.
#include <cstdint>
#include <filesystem>
#include <string>

#include "ArchiveExtractor.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const fs::path parent = vorn_fuzz::Scratch() / "parent";
  const fs::path target = parent / "game";
  fs::remove_all(parent);
  fs::create_directories(target);
  {
    auto stream = vorn_fuzz::StreamOver(data, size);
    mendkit::CArchiveExtractor extractor;
    // The shipped ceiling (512 MB) is the whole memory bound of a fuzz input:
    // the same refusal is tried at a smaller ceiling.
    extractor.SetFileLimit(64u << 20);
    try {
      extractor.ExtractArchive(stream, vorn_fuzz::WindowsPathOf(target.string() + "/"), static_cast<uint32_t>(size));
    } catch (const std::string&) {
    }
  }
  for (const auto& entry : fs::directory_iterator(parent)) {
    if (entry.path() != target) __builtin_trap();
  }
  for (const auto& entry : fs::directory_iterator(vorn_fuzz::Scratch())) {
    if (entry.path() != parent) __builtin_trap();
  }
  return 0;
}
