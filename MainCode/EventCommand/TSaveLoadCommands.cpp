#include "EventCommand/TSaveLoadCommands.h"

#include "Common/vornException.h"
#include "Event/TEventManager.h"
#include "Global/GameServices.h"

bool TRestOvernightCommand::Execute() {
  CallRestOvernight();
  done = true;
  return done;
}

bool TSaveGameCommand::Execute() {
  CallSaveGame();
  done = true;
  return done;
}

bool TLoadGameCommand::Execute() {
  TEventManager::HeldEvent held = GetEventManager()->HoldEvent();
  bool loaded = false;
  try {
    loaded = CallLoadGame();
  } catch (...) {
    GetEventManager()->RestoreEvent(std::move(held));
    throw;
  }
  GetEventManager()->RestoreEvent(std::move(held));
  // Raised once: the game stays as it was before the load, and the commands
  // behind carry on.
  done = true;
  if (!loaded) throw vornSDK::Common::CException("Loadに失敗しました", __FILE__, __LINE__);
  done = true;
  return done;
}
