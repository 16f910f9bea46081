// Installs the interface's readings of the status panel's view and the bag.
#pragma once

void InstallItemInterfaceReadings();
