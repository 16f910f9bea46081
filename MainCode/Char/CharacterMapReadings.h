// Installs the map's readings of the hero's place and the characters'
// positions.
#pragma once

void InstallCharacterMapReadings();
