// An actor: a copy of a speaker's model shown in front of the camera during a
// conversation. For now only what the event manager runs of it: its queue (the
// dispatcher's channel 1), its idle command and its end of event; the model
// copy and its placement come with the event commands.
#pragma once

#include "Event/TEventCommandQueue.h"
#include "VTL/smart_ptr.h"

class TEventActor {
 public:
  TEventActor();
  virtual ~TEventActor() = default;
  TEventActor(const TEventActor&) = delete;
  TEventActor& operator=(const TEventActor&) = delete;

  void AddCommand(vornSDK::VTL::smart_ptr<TEventCommand> command) { queue.Push(std::move(command), true); }
  void SetIdleCommand(vornSDK::VTL::smart_ptr<TEventCommand> command) { idleCommand = std::move(command); }
  // One frame: the queue, else the idle command. True when the queue is idle.
  bool Update();
  // The event ended: the actor leaves the scene.
  void Detach();

 private:
  TEventCommandQueue queue;
  vornSDK::VTL::smart_ptr<TEventCommand> idleCommand;
};
