// Parts of the game that stand in for a subsystem not built yet say so once,
// through the SDK log, the first time they are used: "<name>: <what is
// missing>". Their owner's full implementation replaces them.
#pragma once

void LogPartialOnce(const char* name, const char* missing);
