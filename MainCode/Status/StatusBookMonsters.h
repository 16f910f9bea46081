// Installs the monster table as the enemy book's list of kinds.
#pragma once

void InstallStatusBookMonsters();
