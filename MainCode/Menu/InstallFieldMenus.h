// Names the menu commands of this library in the event system's factory; the
// start-up settings load runs it before the first field.
#pragma once

void InstallFieldMenus();
