// An INI document: loaded, then every section and key looked up again.
#include <cstdint>
#include <string>

#include "Common/vornIniFile.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vorn_fuzz::WriteScratchFile("document.ini", data, size);
  vornSDK::Common::CIniFile document(path);
  if (!document.Load()) return 0;
  std::string value;
  for (const auto& section : document.GetSections()) {
    for (const auto& key : section.keys) {
      if (!document.GetString(section.name, key.key, value)) __builtin_trap();
    }
  }
  return 0;
}
