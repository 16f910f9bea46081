// The field loops' hooks into the hero, hits, statuses, events and items,
// installed by the application object before the first loop runs.
#pragma once

void InstallFieldLoopServices();
