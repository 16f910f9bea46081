// The enemy book file as the book reads it whenever it is built: the input is
// the file's inflated contents, deflated and wrapped as the game writes them,
// read by a new book of a started game of the sample data (its monsters give
// the book its entries).
#include <cstdint>

#include "EnemyBookManager/TEnemyBookManager.h"
#include "fuzz_game.h"
#include "fuzz_support.h"

// The game starts before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vorn_fuzz::StartedGameFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& game = vorn_fuzz::StartedGameFolder();
  if (!vorn_fuzz::WriteSaveContents(game / "save" / "saveeb.dat", data, size)) return 0;
  TEnemyBookManager::Reset();
  return 0;
}
