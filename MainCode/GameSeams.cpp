#include "GameSeams.h"

#include "Event/EventServicesInstall.h"
#include "Interface/InterfaceNotices.h"
#include "Item/ItemInterfaceReadings.h"
#include "Status/StatusBookMonsters.h"
#include "Status/StatusInterfaceReadings.h"

void InstallGameSeams() {
  InstallEventServices();
  InstallInterfaceNotices();
  InstallStatusBookMonsters();
  InstallStatusInterfaceReadings();
  InstallItemInterfaceReadings();
}
