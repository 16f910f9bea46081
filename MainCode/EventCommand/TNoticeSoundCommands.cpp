/*
 * Passes a stored text, file name, sound id or flag to its manager and raises done. For the sound
 * effect and the flag, IsDone may itself call Execute, and done then keeps the work from
 * repeating.
 */
#include "EventCommand/TNoticeSoundCommands.h"

#include "Event/TCommandNote.h"
#include "Event/TEventManager.h"
#include "Interface/TInterfaceManager.h"
#include "Sound/TSoundManager.h"

bool TNoticeCommand::Execute() {
  GetInterfaceManager()->ShowNotice(text, true);
  done = true;
  return done;
}

bool TPlaySoundFileCommand::Execute() {
  // Goes to the sound manager's scene music, not through PlaySe as the sound effect does.
  GetSoundManager()->SetSceneBgm(fileName);
  done = true;
  return done;
}

bool TPlaySoundCommand::Execute() {
  GetSoundManager()->PlaySe(seId, 0, false, true);
  done = true;
  return done;
}

bool TSetGlobalFlagCommand::Execute() {
  GetEventManager()->SetGlobalFlag(flagId, value);
  done = true;
  return done;
}

void TNoticeCommand::Describe(TCommandNote& note) const {
  note.Text(text);
}

void TPlaySoundFileCommand::Describe(TCommandNote& note) const {
  note.Text(fileName);
}

void TPlaySoundCommand::Describe(TCommandNote& note) const {
  note.Number(seId);
}

void TSetGlobalFlagCommand::Describe(TCommandNote& note) const {
  note.Number(flagId).Number(value);
}
