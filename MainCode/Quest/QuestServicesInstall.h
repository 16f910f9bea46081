// Installs the request manager as the quest services (Global/QuestServices.h).
#pragma once

void InstallQuestServices();
