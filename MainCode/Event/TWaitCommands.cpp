#include "Event/TWaitCommands.h"

#include "Event/TEventManager.h"

bool TWaitCommand::Execute() {
  if (frames == 0) {
    done = true;
    return true;
  }
  --frames;
  return done;
}

bool TWaitForCommand::Execute() {
  const TEventCommand* awaited = GetEventManager()->GetCommand(awaitedSerial);
  if (awaited == nullptr || awaited->GetDoneFlag()) done = true;
  return done;
}
