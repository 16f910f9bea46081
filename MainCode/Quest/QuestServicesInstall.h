// Installs the request manager as the quest services (Global/QuestServices.h)
// and the request board's menu as the facility menu factory's maker.
#pragma once

void InstallQuestServices();
