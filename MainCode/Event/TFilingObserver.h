// The one observer of everything a script files: commands handed to the
// event manager, to a choice's option lists, to an event object's background
// queue, idle commands, the actors made, and each script as it is run. Only the scripts' test kit
// installs one; the game never does, so each hook is a test of a null
// pointer there.
#pragma once

#include <cstdint>
#include <string>

class TChoiceCommand;
class TEventActor;
class TEventCommand;
class TEventObject;

class TFilingObserver {
 public:
  virtual ~TFilingObserver() = default;
  // TEventManager::AddCommand, before the command joins the pending list.
  virtual void Filed(const TEventCommand& command, bool atBack) = 0;
  // TChoiceCommand::AddCommand.
  virtual void FiledOption(const TChoiceCommand& choice, uint16_t option, const TEventCommand& command) = 0;
  // TEventObject::AddCommand (the queue that runs outside events).
  virtual void FiledBackground(const TEventObject& object, const TEventCommand& command, bool atBack) = 0;
  // An idle command installed on an object or an actor (one of them null).
  virtual void FiledIdle(const TEventObject* object, const TEventActor* actor, const TEventCommand* command) = 0;
  // CreateEventActor, once the actor is filed with the manager.
  virtual void ActorMade(const TEventActor& actor, uint8_t side) = 0;
  // A script of the registry about to run by its name (StartEvent, or an
  // event object's statement), with its number and argument.
  virtual void ScriptRun(const std::string& name, uint32_t number, const std::string& argument) {
    (void)name, (void)number, (void)argument;
  }
};

// Null unless a test installed one.
TFilingObserver* GetFilingObserver();
// Answers the observer it replaces.
TFilingObserver* SetFilingObserver(TFilingObserver* observer);
