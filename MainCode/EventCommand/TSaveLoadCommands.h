// Main-queue commands of the game's top: the night's rest, the save and the
// load, one frame each.
#pragma once

#include "EventCommand/TGameStateCommands.h"

class TRestOvernightCommand : public TMainQueueCommand {
 public:
  bool Execute() override;
};

class TSaveGameCommand : public TMainQueueCommand {
 public:
  bool Execute() override;
};

// The load resets every manager, the event manager with its main queue too:
// the event that runs the load (this command, the commands behind it and the
// running flag) is held across it, so that what follows the load still runs.
// A load that fails leaves the game as it was and raises CException
// "Loadに失敗しました" once; the commands behind it still run.
class TLoadGameCommand : public TMainQueueCommand {
 public:
  bool Execute() override;
};
