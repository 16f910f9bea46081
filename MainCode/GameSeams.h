// Every subsystem installs what the subsystems below it ask of it through
// their seams; the start-up settings load runs this before the first manager.
#pragma once

void InstallGameSeams();
