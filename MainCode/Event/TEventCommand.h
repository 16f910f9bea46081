// The base of every event command: scripts build commands and file them with
// the event manager, which hands each to its channel, where a queue runs it a
// frame at a time until it reports done. Menus and service screens are
// commands too: they run their screens inside the main queue and report done
// when they close.
//
// Every command takes the next number of one process-wide serial counter when
// it is built (the first command of the process gets 0; numbers are never
// reused, also for commands never filed), so that a wait can name the command
// it waits for.
#pragma once

#include <cstdint>

#include "VTL/smart_ptr.h"

class TCommandNote;

class TEventObject;
class TEventActor;

// Where the dispatcher sends a command.
enum EventChannel : uint32_t {
  EventChannelObject = 0,    // the queue of the command's event object
  EventChannelActor = 1,     // the queue of the command's actor
  EventChannelMessage = 2,   // the message window's queue
  EventChannelBarrier = 3,   // held until every channel is idle, then dropped unrun
  EventChannelDispatch = 4,  // executed by the dispatcher itself, holding back what follows
  EventChannelCamera = 5,    // the event camera's queue
  EventChannelMain = 6,      // the event manager's main queue
};
inline constexpr uint32_t EventChannelCount = 7;

class TEventCommand {
 public:
  virtual ~TEventCommand() = default;
  TEventCommand(const TEventCommand&) = delete;
  TEventCommand& operator=(const TEventCommand&) = delete;

  // One frame of the command; true when it is done.
  virtual bool Execute() = 0;
  virtual uint32_t GetChannel() const = 0;
  // The receiver of a channel-0 or channel-1 command; null for the others.
  virtual TEventObject* GetEventObject() const { return nullptr; }
  virtual TEventActor* GetActor() const { return nullptr; }
  // Asked by the queue before it executes the command. Most commands answer
  // their done flag; a command that waits for an outside condition answers by
  // executing, so that it leaves its queue as soon as the condition holds.
  virtual bool IsDone() = 0;
  // The arguments it was built with, for the scripts' test kit; none by
  // default (the class name alone says enough).
  virtual void Describe(TCommandNote& note) const;

  // Set once the command has finished; it never goes back.
  bool GetDoneFlag() const { return done; }
  uint32_t GetSerial() const { return serial; }

  // The number the next command built will get.
  static uint32_t PeekNextSerial();

 protected:
  TEventCommand();

  bool done = false;

 private:
  uint32_t serial;
};

using TEventCommandPtr = vornSDK::VTL::smart_ptr<TEventCommand>;
