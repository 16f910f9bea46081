#include "Event/TEventCommand.h"

#include "Event/TCommandNote.h"

namespace {
// Main thread only, like every command.
uint32_t serialCounter = 0;
}

TEventCommand::TEventCommand() : serial(serialCounter++) {}

uint32_t TEventCommand::PeekNextSerial() { return serialCounter; }

void TEventCommand::Describe(TCommandNote&) const {}
