/*
 * Empties the sound manager's request list into the caller's vector.
 */
#include "support/game/requested_sounds.h"

#include "Sound/TSoundManager.h"

namespace vorn_test {

std::vector<uint32_t> TakeRequestedSe() {
  TSoundManager& sound = *GetSoundManager();
  // Copied first, because the clear empties the list.
  std::vector<uint32_t> ids(sound.GetRequestedSe().begin(), sound.GetRequestedSe().end());
  sound.ClearRequestedSe();
  return ids;
}

}  // namespace vorn_test
