#include "GameSeams.h"

#include "Char/CharacterMapReadings.h"
#include "Event/EventServicesInstall.h"
#include "Interface/InterfaceNotices.h"
#include "Item/ItemInterfaceReadings.h"
#include "Item/ItemServicesInstall.h"
#include "Menu/InstallFieldMenus.h"
#include "Quest/QuestServicesInstall.h"
#include "Status/StatusBookMonsters.h"
#include "Status/StatusInterfaceReadings.h"
#include "Status/StatusMapReadings.h"

void InstallGameSeams() {
  InstallEventServices();
  InstallItemServices();
  InstallFieldMenus();
  InstallQuestServices();
  InstallInterfaceNotices();
  InstallStatusBookMonsters();
  InstallStatusInterfaceReadings();
  InstallItemInterfaceReadings();
  InstallCharacterMapReadings();
  InstallStatusMapReadings();
}
