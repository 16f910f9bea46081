// An event object of a map: for now its event number, the key under which the
// event manager files it, its character when it has one (a figure it owns, or
// a character it wraps: the field loops wrap the hero as number 0), its
// trigger and event statements, and the queues through which commands act on
// it. Its visuals, settings and load statements come with the map events.
#pragma once

#include <cstdint>
#include <utility>

#include "Event/TEventCommandQueue.h"
#include "Event/TEventStatement.h"
#include "Event/TEventTrigger.h"
#include "VTL/smart_ptr.h"

class TCharacter;

class TEventObject {
 public:
  explicit TEventObject(uint32_t number) : number(number) {}
  // An object that owns its figure.
  TEventObject(uint32_t number, vornSDK::VTL::smart_ptr<TCharacter> figure);
  // Wraps a character that lives elsewhere (not owned): number 0.
  explicit TEventObject(TCharacter* wrapped) : number(0), character(wrapped) {}
  virtual ~TEventObject();
  TEventObject(const TEventObject&) = delete;
  TEventObject& operator=(const TEventObject&) = delete;

  uint32_t GetNumber() const { return number; }
  bool HasCharacter() const { return character != nullptr; }
  // Null when the object has no character.
  TCharacter* GetCharacter() const { return character; }

  // Null when the object has none.
  TEventTrigger* GetTrigger() const { return trigger.get(); }
  const vornSDK::VTL::smart_ptr<TEventTrigger>& GetTriggerHolder() const { return trigger; }
  // Builds the object's trigger (it replaces one it had).
  TEventTrigger& CreateTrigger();
  void SetEventStatements(TEventStatementList statements) { eventStatements = std::move(statements); }
  // The event statements, run when the trigger fires.
  void RunEventScript();

  // The event's commands (the dispatcher's channel 0).
  void AddEventCommand(vornSDK::VTL::smart_ptr<TEventCommand> command) { eventQueue.Push(std::move(command), true); }
  // Commands that act on the object outside the event: doors, gimmicks,
  // repeating motions.
  void AddCommand(vornSDK::VTL::smart_ptr<TEventCommand> command, bool atBack) {
    backgroundQueue.Push(std::move(command), atBack);
  }
  bool HasBackgroundCommands() const { return backgroundQueue.HasCommands(); }
  // Run every frame while the event queue is empty, in place of the
  // background queue and the character's own update; empty for none.
  void SetIdleCommand(vornSDK::VTL::smart_ptr<TEventCommand> command) { idleCommand = std::move(command); }
  // At the end of every event: the event queue and the idle command go.
  void ClearEventCommands();
  // One frame: the event queue first, else the idle command, else the
  // background queue or the character. True when the event queue is empty.
  bool Update();

 private:
  uint32_t number;
  vornSDK::VTL::smart_ptr<TCharacter> ownedCharacter;
  TCharacter* character = nullptr;
  vornSDK::VTL::smart_ptr<TEventTrigger> trigger;
  TEventCommandQueue backgroundQueue;
  TEventCommandQueue eventQueue;
  vornSDK::VTL::smart_ptr<TEventCommand> idleCommand;
  TEventStatementList eventStatements;
};
