#include "Event/TEventCommandQueue.h"

#include <utility>

void TEventCommandQueue::Push(Command command, bool atBack) {
  if (atBack) {
    commands.push_back(std::move(command));
  } else {
    commands.push_front(std::move(command));
  }
}

void TEventCommandQueue::PopIfFront(const TEventCommand* command) {
  if (!commands.empty() && commands.front().get() == command) commands.pop_front();
}

bool TEventCommandQueue::Run() {
  // The queue holds its own reference to the command it runs: a command that
  // resets its owner (a load empties every queue) must not free itself in the
  // middle of its own call.
  while (!commands.empty()) {
    const Command front = commands.front();
    if (!front->IsDone()) break;
    PopIfFront(front.get());
  }
  if (commands.empty()) return true;
  const Command front = commands.front();
  if (!front->Execute()) return false;
  PopIfFront(front.get());
  return commands.empty();
}
