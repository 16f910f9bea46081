#include "GameSeams.h"

#include "Event/EventInterfaceReadings.h"
#include "Item/ItemInterfaceReadings.h"
#include "Status/StatusInterfaceReadings.h"

void InstallGameSeams() {
  InstallStatusInterfaceReadings();
  InstallEventInterfaceReadings();
  InstallItemInterfaceReadings();
}
