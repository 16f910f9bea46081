/*
 * Types by cutting characters off the front of the command's own text and adding them to the
 * window's current line, so the text left over is the part still to show. The text, the pause and
 * the done flag carry the progress from frame to frame.
 */
#include "Event/TMessageCommand.h"

#include "Common/vornLog.h"
#include "Event/ScriptArguments.h"
#include "Event/TCommandNote.h"
#include "Event/TMessageWindow.h"
#include "Global/SharedServices.h"

namespace {
constexpr uint32_t HurryButton = 0x20;
constexpr int HurriedSteps = 10;
}  // namespace

bool TMessageCommand::Step() {
  if (pause != 0) {
    --pause;
    return done;
  }
  if (text.empty()) {
    done = true;
    return true;
  }
  TMessageWindow& window = *GetMessageWindow();
  if (text[0] == ';') {
    // The leading zero gives a bare semicolon a number to read.
    std::string number = "0";
    text.erase(0, 1);
    size_t taken = 0;
    while (taken < text.size() && !IsShiftJisLeadByte(static_cast<uint8_t>(text[taken]))) ++taken;
    number.append(text, 0, taken);
    text.erase(0, taken);
    // A code that ends the text moves the line counter before its hold; the later step on the
    // empty text only sets done, so the line moves once.
    if (text.empty() && lineBreak) ++window.lineCounter;
    pause = static_cast<uint16_t>(ScriptNumber(number));
    return done;
  }
  const size_t length = IsShiftJisLeadByte(static_cast<uint8_t>(text[0])) && text.size() > 1 ? 2 : 1;
  if (!window.AppendToCurrentLine(text.substr(0, length)) && !dropReported) {
    // Only four lines exist; whoever queues text clears the window first.
    dropReported = true;
    vornSDK::Common::WriteLogLine("TMessageCommand: the message window's four lines are full; \"" + text +
                                  "\" is dropped");
  }
  text.erase(0, length);
  if (text.empty()) {
    if (lineBreak) ++window.lineCounter;
    done = true;
    return true;
  }
  return false;
}

bool TMessageCommand::Execute() {
  const int steps = (SharedInput->GetButtons() & HurryButton) != 0 ? HurriedSteps : 1;
  // Pauses hurry too: the code ";20" takes 21 steps, about two frames instead of 21.
  for (int i = 0; i < steps; ++i) {
    if (Step()) done = true;
  }
  return done;
}

void TMessageCommand::Describe(TCommandNote& note) const {
  note.Text(text).Number(lineBreak ? 1 : 0);
}
