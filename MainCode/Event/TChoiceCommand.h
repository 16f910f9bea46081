// A question with up to three options: the question and the option lines
// (four blanks before each option, room for the cursor) are typed into the
// window's lines, then the cursor picks an option and confirm chooses it. The
// chosen option's commands go to the front of the event manager's pending
// list, in their order, so that they run before whatever was filed after the
// choice. An empty option text is not offered (its line is still typed).
//
// Input: the shared button tracker's fresh presses while the field runs; the
// device's held buttons while the field is stopped (the loops then do not
// update the tracker), so that held directions move every frame.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "Event/TMessageCommand.h"
#include "VTL/smart_ptr.h"

class TChoiceCommand : public TEventCommand {
 public:
  static constexpr uint16_t OptionCount = 3;

  TChoiceCommand(const std::string& question, const std::string& option1, const std::string& option2,
                 const std::string& option3);

  bool Execute() override;
  uint32_t GetChannel() const override { return EventChannelMessage; }
  bool IsDone() override { return done; }
  // The question and the three option texts.
  void Describe(TCommandNote& note) const override;

  // Appends a command to run when option 0, 1 or 2 is chosen.
  void AddCommand(uint16_t option, vornSDK::VTL::smart_ptr<TEventCommand> command);
  uint16_t GetCursorPosition() const { return cursorPosition; }
  uint16_t GetOfferedCount() const { return offeredCount; }

 private:
  TMessageCommand question;
  TMessageCommand optionLines[OptionCount];
  std::list<vornSDK::VTL::smart_ptr<TEventCommand>> optionCommands[OptionCount];
  uint16_t offeredCount;
  uint16_t cursorPosition = 0;
};
