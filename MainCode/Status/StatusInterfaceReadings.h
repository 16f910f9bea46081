// Installs the interface's readings of the enemy and ally statuses and the
// extra dungeon's clock.
#pragma once

void InstallStatusInterfaceReadings();
