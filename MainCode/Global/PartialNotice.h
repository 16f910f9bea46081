// Parts of the game that stand in for a subsystem not built yet say so once,
// through the SDK log, the first time they are used: "<name>: <what is
// missing>". Their owner's full implementation replaces them.
#pragma once

void LogPartialOnce(const char* name, const char* missing);
// Every stand-in says so again the next time it is used: a process that runs
// the game more than once starts each game with no notice given.
void ForgetPartialNotices();
