#include "support/replay/replay.h"

#include <algorithm>

#include "Common/vornRandom.h"
#include "support/game/headless_game.h"

namespace vorn_test {

Replay::Replay(HeadlessGame& game, PadScript pad, EventTrace& trace, uint32_t seed)
    : game(game), pad(std::move(pad)), trace(trace) {
  vornSDK::Common::GetRandom().Seed(seed);
}

Replay::~Replay() {
  if (!game.IsRunning()) return;
  for (int key : held) game.ReleaseKey(key);
  game.HoldButtons(0);
}

bool Replay::RunTo(uint64_t end) {
  for (; frame < end; ++frame) {
    if (!game.IsRunning()) return false;
    game.HoldButtons(pad.ButtonsAt(frame));
    const std::vector<int> keys = pad.KeysAt(frame);
    for (int key : held) {
      if (!std::binary_search(keys.begin(), keys.end(), key)) game.ReleaseKey(key);
    }
    for (int key : keys) {
      if (!std::binary_search(held.begin(), held.end(), key)) game.PressKey(key);
    }
    held = keys;
    if (game.Step(1) != 1) return false;
    trace.Observe(game, frame);
  }
  return true;
}

}  // namespace vorn_test
