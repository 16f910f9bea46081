// The string resources of another chapter's program file, as the game reads
// its version: the file loaded as data, strings looked up by id into a full
// buffer and into one that cuts them.
#include <windows.h>

#include <cstdint>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vorn_fuzz::WriteScratchFile("tk01.exe", data, size);
  HMODULE program = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (program == nullptr) return 0;
  static constexpr UINT Ids[] = {0, 1, 2, 15, 16, 17, 31, 255, 4096, 65535};
  char text[64];
  char cut[3];
  for (const UINT id : Ids) {
    LoadStringA(program, id, text, sizeof text);
    LoadStringA(program, id, cut, sizeof cut);
  }
  FreeLibrary(program);
  return 0;
}
