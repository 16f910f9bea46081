// Installs the interface's reading of the event manager's busy state (the
// minimap hides while an event runs).
#pragma once

void InstallEventInterfaceReadings();
