// Installs the interface's reading of the status panel's view.
#pragma once

void InstallItemInterfaceReadings();
