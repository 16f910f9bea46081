#include "Event/TEventActor.h"

#include "Global/PartialNotice.h"

TEventActor::TEventActor() { LogPartialOnce("TEventActor", "its queue and idle command only; no model is shown"); }

bool TEventActor::Update() {
  if (queue.HasCommands()) return queue.Run();
  if (idleCommand) {
    const vornSDK::VTL::smart_ptr<TEventCommand> running = idleCommand;
    running->Execute();
  }
  return true;
}

void TEventActor::Detach() {}
