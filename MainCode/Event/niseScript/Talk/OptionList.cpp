/*
 * Fills the command list of one answer; calls append in order, so the constructor's clear comes
 * first. The choice is held by reference and must outlive this object.
 */
#include "Event/niseScript/Talk/OptionList.h"

#include <string>

#include "Event/TChoiceCommand.h"
#include "Event/TMessageCommand.h"
#include "Event/TMessageWindowCommands.h"
#include "Event/niseScript/Talk/TalkSteps.h"

namespace niseScript {

OptionList::OptionList(TChoiceCommand& choice, uint16_t option) : choice(choice), option(option) {
  Add(new TClearMessageCommand());
}

void OptionList::Add(TEventCommand* command) { AddAnswer(choice, option, command); }

void OptionList::Lines(std::initializer_list<std::string_view> lines) {
  // The text is copied, because the command plays after the caller's views may be gone.
  for (const std::string_view line : lines) Add(new TMessageCommand(std::string(line), 1));
}

void OptionList::Page(std::initializer_list<std::string_view> lines) {
  Lines(lines);
  Add(new TWaitButtonCommand());
  Add(new TClearMessageCommand());
}

}  // namespace niseScript
