#include "GameSeams.h"

#include "Event/EventInterfaceReadings.h"
#include "Interface/InterfaceNotices.h"
#include "Item/ItemInterfaceReadings.h"
#include "Status/StatusBookMonsters.h"
#include "Status/StatusInterfaceReadings.h"

void InstallGameSeams() {
  InstallInterfaceNotices();
  InstallStatusBookMonsters();
  InstallStatusInterfaceReadings();
  InstallEventInterfaceReadings();
  InstallItemInterfaceReadings();
}
