// Installs the map's readings of the enemies shown on the minimap and the
// hero's passive that shows every marker.
#pragma once

void InstallStatusMapReadings();
