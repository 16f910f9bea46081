/*
 * Asks the installed hook anew at each call and keeps no copy.
 */
#include "Global/QuestServices.h"

#include "Global/InstalledHook.h"

TQuestServices QuestServices;

uint32_t AcceptedRequestId() { return VORN_HOOK(QuestServices.acceptedRequest, "AcceptedRequest")(); }
