// What the hero status asks of the event system and the interface: the
// global event flags and the popup of the damage the hero takes. Installed
// with the hero's battle method.
#pragma once

void InstallHeroStatusHooks();
