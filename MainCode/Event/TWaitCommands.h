// The two waits through which scripts order the channels against each other.
//
// TWaitCommand holds its queue for frames + 1 executions. On channel 3 it is a
// barrier (never executed: what follows is dispatched once every channel is
// idle); on channel 4 the dispatcher executes it once a dispatch, pausing all
// further dispatch; on the message window's channel or in an event object's
// queue it pauses that queue.
//
// TWaitForCommand is done once the command of the awaited serial is: on
// channel 4 it holds back all further dispatch, on channels 2 and 6 and in an
// actor's queue it holds that queue. A serial the event manager no longer
// files (a map load or reset empties its serial map while queues carry on)
// counts as a finished command.
#pragma once

#include <cstdint>

#include "Event/TEventCommand.h"

class TWaitCommand : public TEventCommand {
 public:
  TWaitCommand(uint32_t channel, uint16_t frames) : frames(frames), channel(channel) {}
  // In the event object's queue (channel 0).
  TWaitCommand(TEventObject* eventObject, uint16_t frames)
      : eventObject(eventObject), frames(frames), channel(EventChannelObject) {}

  bool Execute() override;
  void Describe(TCommandNote& note) const override;
  uint32_t GetChannel() const override { return channel; }
  TEventObject* GetEventObject() const override { return eventObject; }
  bool IsDone() override { return done; }

 private:
  TEventObject* eventObject = nullptr;
  uint16_t frames;
  uint32_t channel;
};

class TWaitForCommand : public TEventCommand {
 public:
  // In the actor's queue (channel 1).
  TWaitForCommand(TEventActor* actor, uint32_t awaitedSerial)
      : actor(actor), awaitedSerial(awaitedSerial), channel(EventChannelActor) {}
  TWaitForCommand(uint32_t channel, uint32_t awaitedSerial) : awaitedSerial(awaitedSerial), channel(channel) {}

  bool Execute() override;
  void Describe(TCommandNote& note) const override;
  uint32_t GetChannel() const override { return channel; }
  TEventActor* GetActor() const override { return actor; }
  bool IsDone() override { return Execute(); }

 private:
  TEventActor* actor = nullptr;
  uint32_t awaitedSerial;
  uint32_t channel;
};
