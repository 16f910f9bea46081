#include "Global/GameServices.h"

#include "Common/vornException.h"

TGameServices GameServices;

namespace {

template <class Hook>
Hook Installed(Hook hook, const char* name, long line) {
  if (hook == nullptr) throw vornSDK::Common::CNullPointerException(name, __FILE__, line);
  return hook;
}

}  // namespace

void CallRestOvernight() { Installed(GameServices.restOvernight, "RestOvernight", __LINE__)(); }
void CallSaveGame() { Installed(GameServices.saveGame, "SaveGame", __LINE__)(); }
bool CallLoadGame() { return Installed(GameServices.loadGame, "LoadGame", __LINE__)(); }
