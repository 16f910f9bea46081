// A first-in first-out queue of event commands, run once a frame by its owner
// (the event manager's main queue, each event object's two queues, each actor,
// the event camera and the message window).
#pragma once

#include <cstddef>
#include <deque>

#include "Event/TEventCommand.h"
#include "VTL/smart_ptr.h"

class TEventCommandQueue {
 public:
  using Command = vornSDK::VTL::smart_ptr<TEventCommand>;

  TEventCommandQueue() = default;
  virtual ~TEventCommandQueue() = default;

  // At the back, or in front so that it runs next.
  void Push(Command command, bool atBack);
  // One frame: drops the finished commands at the front, then executes the
  // next one once (removing it when that finishes it). True when the queue is
  // empty afterwards: the owner's channel is idle.
  bool Run();
  bool HasCommands() const { return !commands.empty(); }
  size_t Size() const { return commands.size(); }
  // Releases every command without running it.
  void Clear() { commands.clear(); }

 private:
  // Removes `command` when it still stands at the front: what a command runs
  // may have cleared or refilled the queue meanwhile.
  void PopIfFront(const TEventCommand* command);

  std::deque<Command> commands;
};
