/*
 * Changes the fade colour, slides the status panel and starts the screen smash; only the slide can
 * take more than one Execute.
 */
#include "EventCommand/TScreenCommands.h"

#include "Event/TCommandNote.h"
#include "EventCommand/ScreenSmashStarter.h"
#include "Interface/TInterfaceManager.h"

bool TScreenColorCommand::Execute() {
  GetInterfaceManager()->SetFadeColor(color);
  done = true;
  return done;
}

bool TStatusPanelSlideCommand::Execute() {
  float& offset = GetInterfaceManager()->statusPanel.y;
  if (show == 0) {
    const float next = offset - Step;
    offset = next <= HiddenOffset ? HiddenOffset : next;
    // Judged on the unclamped value, so the step that reaches or passes the limit also ends the
    // command.
    done = next <= HiddenOffset;
  } else {
    const float next = offset + Step;
    offset = next >= 0.0f ? 0.0f : next;
    done = next >= 0.0f;
  }
  return done;
}

bool TScreenSmashCommand::Execute() {
  StartFrontLoopScreenSmash();
  done = true;
  return done;
}

void TScreenColorCommand::Describe(TCommandNote& note) const {
  note.Number(color);
}

void TStatusPanelSlideCommand::Describe(TCommandNote& note) const {
  note.Number(show);
}
