// A filing observer that installs itself in place of the one there was and
// passes everything on to it, so that a replay's watchers (the trace's, a
// route's) and a script kit's log can observe at once. Watchers override
// what they look at and call the relay's own.
#pragma once

#include <string>

#include "Event/TFilingObserver.h"

namespace vorn_test {

class FilingRelay : public TFilingObserver {
 public:
  FilingRelay() : previous(SetFilingObserver(this)) {}
  // Relays end in the reverse order they were made.
  ~FilingRelay() override { SetFilingObserver(previous); }
  FilingRelay(const FilingRelay&) = delete;
  FilingRelay& operator=(const FilingRelay&) = delete;

  void Filed(const TEventCommand& command, bool atBack) override {
    if (previous != nullptr) previous->Filed(command, atBack);
  }
  void FiledOption(const TChoiceCommand& choice, uint16_t option, const TEventCommand& command) override {
    if (previous != nullptr) previous->FiledOption(choice, option, command);
  }
  void FiledBackground(const TEventObject& object, const TEventCommand& command, bool atBack) override {
    if (previous != nullptr) previous->FiledBackground(object, command, atBack);
  }
  void FiledIdle(const TEventObject* object, const TEventActor* actor, const TEventCommand* command) override {
    if (previous != nullptr) previous->FiledIdle(object, actor, command);
  }
  void ActorMade(const TEventActor& actor, uint8_t side) override {
    if (previous != nullptr) previous->ActorMade(actor, side);
  }
  void ScriptRun(const std::string& name, uint32_t number, const std::string& argument) override {
    if (previous != nullptr) previous->ScriptRun(name, number, argument);
  }

 private:
  TFilingObserver* previous;
};

}  // namespace vorn_test
