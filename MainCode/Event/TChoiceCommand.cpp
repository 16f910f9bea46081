/*
 * Runs a question as a command that is executed repeatedly until an option is confirmed. The lines
 * are typed one after another, then the shared window's cursor follows the input, and confirming
 * hands the chosen commands to the event manager. The done flag guards that last step and is also
 * the return value.
 */
#include "Event/TChoiceCommand.h"

#include "Common/vornException.h"
#include "Common/vornString.h"
#include "Event/TCommandNote.h"
#include "Event/TEventManager.h"
#include "Event/TFilingObserver.h"
#include "Event/TMessageWindow.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Input/TButtonTracker.h"

namespace {
constexpr int32_t CursorX = 120;
constexpr int32_t CursorTopY = 384;
constexpr int32_t CursorStepY = 16;
const std::string OptionIndent = "    ";
constexpr uint32_t UpBit = 0x1, DownBit = 0x2, ConfirmBit = 0x10;

struct ChoiceInput {
  bool up = false, down = false, confirm = false;
};

ChoiceInput ReadInput() {
  ChoiceInput input;
  if (FieldStopFlag == 0) {
    const TButtonTracker& tracker = *SharedButtonTracker;
    input.up = (tracker.directionBits & UpBit) != 0;
    input.down = (tracker.directionBits & DownBit) != 0;
    input.confirm = tracker.IsPressed(0);  // button 0x10
  } else {
    const uint32_t held = SharedInput->GetButtons();
    // Up and down held together cancel each other out.
    input.up = (held & UpBit) != 0 && (held & DownBit) == 0;
    input.down = (held & DownBit) != 0 && (held & UpBit) == 0;
    input.confirm = (held & ConfirmBit) != 0;
  }
  return input;
}

uint16_t CountOffered(const std::string& a, const std::string& b, const std::string& c) {
  // Counts the texts that are not empty; the cursor covers that many rows from the top, so empty
  // options belong at the end.
  return static_cast<uint16_t>(!a.empty() + !b.empty() + !c.empty());
}
}  // namespace

TChoiceCommand::TChoiceCommand(const std::string& question, const std::string& option1, const std::string& option2,
                               const std::string& option3)
    : question(question, 1),
      optionLines{{OptionIndent + option1, 1}, {OptionIndent + option2, 1}, {OptionIndent + option3, 1}},
      offeredCount(CountOffered(option1, option2, option3)) {}

void TChoiceCommand::AddCommand(uint16_t option, vornSDK::VTL::smart_ptr<TEventCommand> command) {
  if (option >= OptionCount) {
    throw vornSDK::Common::CException(
        vornSDK::Common::MakeString("TChoiceCommand::AddCommand: no option %u (0 to 2)", static_cast<unsigned>(option)),
        __FILE__, __LINE__);
  }
  // The observer has to be told first, because the next line moves the pointer away. The command
  // must not be null.
  if (TFilingObserver* observer = GetFilingObserver()) observer->FiledOption(*this, option, *command);
  optionCommands[option].push_back(std::move(command));
}

bool TChoiceCommand::Execute() {
  const ChoiceInput input = ReadInput();
  if (!question.Execute()) return done;
  for (TMessageCommand& line : optionLines) {
    // An unfinished line ends the call, so the next one waits and the cursor code below is not
    // reached while text is being typed.
    if (!line.Execute()) return done;
  }
  TMessageWindow& window = *GetMessageWindow();
  if (!window.cursorShown && !done) {
    window.cursorShown = true;
    // Start and target are the same point, which places the cursor on the first option without a
    // glide.
    window.cursor.MoveFromTo(CursorX, CursorX, CursorTopY, CursorTopY);
  }
  if (input.up && cursorPosition > 0) {
    --cursorPosition;
    window.cursor.MoveTo(CursorX, CursorTopY + CursorStepY * cursorPosition);
  }
  // With two options offered the cursor stops at position 1, at y = 384 + 16 * 1 = 400.
  if (input.down && cursorPosition + 1 < offeredCount) {
    ++cursorPosition;
    window.cursor.MoveTo(CursorX, CursorTopY + CursorStepY * cursorPosition);
  }
  window.cursor.Update();
  if (!done && input.confirm) {
    done = true;
    const auto& chosen = optionCommands[cursorPosition];
    // Each command is put at the front of the pending list, so they are added backwards: C, B, A
    // leaves A to run first.
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) GetEventManager()->AddCommand(*it, false);
  }
  // The window is shared; clearing the flag lets the next choice place its cursor anew.
  if (done) window.cursorShown = false;
  return done;
}

void TChoiceCommand::Describe(TCommandNote& note) const {
  note.Text(question.GetText());
  // Cuts off the blanks the constructor put in front, giving the option text as it was passed in.
  for (const TMessageCommand& line : optionLines) note.Text(line.GetText().substr(OptionIndent.size()));
}
