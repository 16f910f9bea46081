/*
 * Wraps raw commands for the message window's queue; a question goes in as three, in the order
 * queued.
 */
#include "Shop/ShopMessages.h"

#include "Event/TMessageCommand.h"
#include "Event/TMessageWindow.h"

void QueueMessage(TEventCommand* command) { GetMessageWindow()->AddCommand(TEventCommandPtr(command)); }

void AskYesNo(const std::string& question) {
  QueueMessage(new TMessageCommand(question, 1));
  QueueMessage(new TMessageCommand("    はい", 1));
  QueueMessage(new TMessageCommand("    いいえ", 1));
}
