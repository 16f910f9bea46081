// The whole save file as the title's load reads it, every block in its place:
// the input is the file's inflated contents, deflated and wrapped as the game
// writes them, loaded into a started game of the sample data. (The wrapping
// and the inflating have their own target, save_block.)
#include <cstdint>

#include "GameData/SaveFile.h"
#include "fuzz_game.h"
#include "fuzz_support.h"

// The game starts before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vorn_fuzz::StartedGameFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& game = vorn_fuzz::StartedGameFolder();
  if (!vorn_fuzz::WriteSaveContents(game / "save" / "save00.dat", data, size)) return 0;
  LoadGame();
  return 0;
}
