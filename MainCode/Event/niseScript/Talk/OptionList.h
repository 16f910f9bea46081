// One option's list of a choice, filled in order after the choice is filed:
// the clear that takes the question and labels out of the window, then the
// option's pages and commands. The option's last lines stay open for the
// body's own button wait after the choice.
//
//   TChoiceCommand& choice = frame::ChoiceFrame(question, "はい", "いいえ", "");
//   OptionList yes(choice, 0);
//   yes.Add(new TSetGlobalFlagCommand(4001, 1));
//   yes.Page({";20...", "..."});
//   yes.Lines({";20..."});
//   WaitButton();
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

class TChoiceCommand;
class TEventCommand;

namespace niseScript {

class OptionList {
 public:
  // Files the option's opening clear.
  OptionList(TChoiceCommand& choice, uint16_t option);

  // Takes the command over.
  void Add(TEventCommand* command);
  // Each a line of its own.
  void Lines(std::initializer_list<std::string_view> lines);
  // The lines, the page mark and the clear.
  void Page(std::initializer_list<std::string_view> lines);

 private:
  TChoiceCommand& choice;
  uint16_t option;
};

}  // namespace niseScript
