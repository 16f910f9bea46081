/*
 * Points two global hooks at functions that reach the quest code only when called, so installing
 * them builds neither manager nor menu.
 */
#include "Quest/QuestServicesInstall.h"

#include "Event/FacilityMenuFactory.h"
#include "Global/QuestServices.h"
#include "Quest/TQuestManager.h"
#include "Quest/TQuestMenu.h"

namespace {

uint32_t AcceptedRequest() { return GetQuestManager()->GetAcceptedQuest(); }

}  // namespace

void InstallQuestServices() {
  QuestServices.acceptedRequest = &AcceptedRequest;
  FacilityMenuFactory.makeQuestMenu = []() -> TEventCommand* { return new TQuestMenu; };
}
