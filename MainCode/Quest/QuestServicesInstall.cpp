#include "Quest/QuestServicesInstall.h"

#include "Global/QuestServices.h"
#include "Quest/TQuestManager.h"

namespace {

uint32_t AcceptedRequest() { return GetQuestManager()->acceptedId; }

}  // namespace

void InstallQuestServices() { QuestServices.acceptedRequest = &AcceptedRequest; }
