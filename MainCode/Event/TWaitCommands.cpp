/*
 * Both waits keep their queue by leaving done unset, one counting its own executions, the other
 * looking up another command each time.
 */
#include "Event/TWaitCommands.h"

#include "Event/TCommandNote.h"
#include "Event/TEventManager.h"

bool TWaitCommand::Execute() {
  if (frames == 0) {
    done = true;
    return true;
  }
  // With 2 frames, two executions count down and the third sets done.
  --frames;
  return done;
}

bool TWaitForCommand::Execute() {
  const TEventCommand* awaited = GetEventManager()->GetCommand(awaitedSerial);
  if (awaited == nullptr || awaited->GetDoneFlag()) done = true;
  return done;
}

void TWaitCommand::Describe(TCommandNote& note) const {
  if (eventObject != nullptr) note.Object(eventObject); else note.Number(channel);
  note.Number(frames);
}

void TWaitForCommand::Describe(TCommandNote& note) const {
  if (actor != nullptr) note.Actor(actor); else note.Number(channel);
  note.Serial(awaitedSerial);
}
