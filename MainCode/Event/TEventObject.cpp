#include "Event/TEventObject.h"

#include "Char/TCharacter.h"
#include "Event/TMapEventRecord.h"
#include "dx/dx8_3d/vornFrame.h"

using vornSDK::VTL::smart_ptr;

TEventObject::TEventObject(uint32_t number, smart_ptr<TCharacter> figure)
    : number(number), ownedCharacter(std::move(figure)), character(ownedCharacter.get()) {}

TEventObject::~TEventObject() = default;

TEventTrigger& TEventObject::CreateTrigger(const TMapEventRecord& record) {
  trigger = smart_ptr<TEventTrigger>(new TEventTrigger(this, record));
  return *trigger;
}

TEventTrigger& TEventObject::CreateTrigger() {
  trigger = smart_ptr<TEventTrigger>(new TEventTrigger(this));
  return *trigger;
}

void TEventObject::RunEventScript() { RunEventStatements(number, eventStatements); }

void TEventObject::RunLoadScript() { RunEventStatements(number, loadStatements); }

void TEventObject::ClearEventCommands() {
  eventQueue.Clear();
  idleCommand.reset();
}

bool TEventObject::Update() {
  if (eventQueue.HasCommands()) return eventQueue.Run();
  if (idleCommand) {
    // Held: the command may replace itself.
    const smart_ptr<TEventCommand> running = idleCommand;
    running->Execute();
    return true;
  }
  if (backgroundQueue.HasCommands()) {
    backgroundQueue.Run();
  } else if (character != nullptr) {
    character->Update();
  }
  return true;
}
