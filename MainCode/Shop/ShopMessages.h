// The counters' lines in the message window: a command queued on the
// window's own queue, and the yes/no question (the question on line 0, the
// answers on lines 1 and 2, marked by the menu cursor).
#pragma once

#include <cstdint>
#include <string>

#include "Event/TEventCommand.h"

inline constexpr int32_t AnswerX = 120, YesY = 384, NoY = 400;

void QueueMessage(TEventCommand* command);
void AskYesNo(const std::string& question);
