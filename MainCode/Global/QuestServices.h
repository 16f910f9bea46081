// What the event conditions ask of the request board: the request the hero
// has accepted. The request library installs it at start-up
// (Quest/QuestServicesInstall.h); used before that, it raises
// CNullPointerException naming the hook.
#pragma once

#include <cstdint>

struct TQuestServices {
  // 0 while no request is accepted.
  uint32_t (*acceptedRequest)() = nullptr;
};
extern TQuestServices QuestServices;

uint32_t AcceptedRequestId();
