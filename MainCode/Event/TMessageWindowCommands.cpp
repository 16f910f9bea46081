/*
 * Each command changes the shared window's fields when its queue executes it, and the window's
 * Draw shows the result. Fades and the button wait span several frames and report through the done
 * flag; the others finish in one execution.
 */
#include "Event/TMessageWindowCommands.h"

#include <algorithm>

#include "Event/TCommandNote.h"
#include "Event/TMessageWindow.h"
#include "Global/SharedServices.h"
#include "Sound/TSoundManager.h"

namespace {
constexpr float FadeStep = 0.1f;
constexpr uint32_t OpenCloseSound = 9;
constexpr uint32_t ButtonSound = 23;
constexpr uint32_t ConfirmButton = 0x10;
constexpr int32_t PlateWidth = 256;
constexpr int32_t NameByteWidth = 6;
constexpr uint16_t BlinkPeriod = 30;

void PlaySound(uint32_t id) { GetSoundManager()->PlaySe(id, 0, false, true); }
}  // namespace

// Both ends are stored as exact values, 1.0 and 0.0, which the sound tests and the window's Draw
// compare against. An opacity already at its end returns true on the first step, without a sound.
bool TMessageWindowFadeCommand::StepOpacity(float& opacity, bool withSound) const {
  if (direction != 0) {
    if (withSound && opacity == 0.0f) PlaySound(OpenCloseSound);
    const float sum = opacity + FadeStep;
    if (sum >= 1.0f) {
      opacity = 1.0f;
      return true;
    }
    opacity = sum;
    return false;
  }
  if (withSound && opacity == 1.0f) PlaySound(OpenCloseSound);
  const float difference = opacity - FadeStep;
  if (difference <= 0.0f) {
    opacity = 0.0f;
    return true;
  }
  opacity = difference;
  return false;
}

bool TMessageWindowFadeCommand::Execute() {
  TMessageWindow& window = *GetMessageWindow();
  // A part the mode leaves out counts as finished from the start, otherwise the command would
  // never be done.
  bool windowDone = true;
  if (mode == WindowAndPlate || mode == WindowOnly) windowDone = StepOpacity(window.windowOpacity, true);
  bool plateDone = true;
  // The plate fades silently, so opening both together plays one sound.
  if (mode == WindowAndPlate || mode == PlateOnly) plateDone = StepOpacity(window.namePlateOpacity, false);
  if (windowDone && plateDone) done = true;
  return done;
}

bool TClearMessageCommand::Execute() {
  TMessageWindow& window = *GetMessageWindow();
  window.lineCounter = 0;
  for (std::string& line : window.lines) line.clear();
  done = true;
  return true;
}

bool TWindowBeneathInterfaceCommand::Execute() {
  GetMessageWindow()->drawOrderFlag = true;
  done = true;
  return true;
}

bool TSpeakerNameCommand::Execute() {
  TMessageWindow& window = *GetMessageWindow();
  // A name of 12 bytes takes 72 pixels, so its offset is (256 - 72) / 2 = 92. The size is made
  // signed first because a name of 44 bytes gives -4, which the next line raises to 0.
  const int32_t offset = (PlateWidth - NameByteWidth * static_cast<int32_t>(name.size())) / 2;
  window.nameOffset = static_cast<uint32_t>(std::max(offset, 0));
  window.speakerName = name;
  done = true;
  return true;
}

bool TWaitButtonCommand::Execute() {
  TMessageWindow& window = *GetMessageWindow();
  if ((SharedInput->GetButtons() & ConfirmButton) != 0) {
    done = true;
    PlaySound(ButtonSound);
  }
  // This follows the button test so that the mark disappears in the same frame the wait ends.
  window.pageMarkShown = !done;
  // Executions 0 to 14 show the mark at source x 32, 15 to 29 the one at 0.
  window.pageMarkFrame = blinkCounter % BlinkPeriod < BlinkPeriod / 2;
  ++blinkCounter;
  return done;
}

void TMessageWindowFadeCommand::Describe(TCommandNote& note) const {
  note.Number(mode).Number(direction);
}

void TSpeakerNameCommand::Describe(TCommandNote& note) const {
  note.Text(name);
}
