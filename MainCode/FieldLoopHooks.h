// The field loops' hooks into the hero, hits, statuses, events and items,
// installed with the other seams (InstallGameSeams) before the first loop runs.
#pragma once

void InstallFieldLoopServices();
