// Opens the monster book from an event: the book's screen goes in front of
// the running field loop, and the commands queued behind this one run once
// the field runs again, after the book has closed. Done in its one frame.
// It lives with the screens it opens (the event commands cannot reach them).
#pragma once

#include "Event/TEventCommand.h"

class TEnemyBookCommand : public TEventCommand {
 public:
  TEnemyBookCommand() = default;
  bool Execute() override;
  uint32_t GetChannel() const override { return EventChannelMain; }
  bool IsDone() override { return done; }
};

// Names this command as the one the event scripts make for the monster book.
void InstallEnemyBookCommand();
