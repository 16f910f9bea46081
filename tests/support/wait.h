// Waits of the tests for a window, a process or a file: one deadline for all,
// long enough for a machine started fresh and loaded (its first GTK start, cold
// disk caches, other builds beside it); a wait ends as soon as the thing comes,
// so a pass costs nothing more. When a wait fails, KeepWaitEvidence keeps what
// shows why in $VORN_TEST_ARTIFACTS.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vorn_test {

inline constexpr std::chrono::seconds kWaitDeadline{60};

// Asks `ready` every `step` until it answers true (true) or the deadline
// passed (false). `ready` may do the waiting thread's own work, such as
// pumping its messages.
bool WaitUntil(const std::function<bool()>& ready,
               std::chrono::milliseconds step = std::chrono::milliseconds(10));

// The status of the child (as waitpid gives it) once it ended, or nothing when
// it still ran at the deadline (it is left running) or is no child of this
// process.
std::optional<int> WaitForExit(pid_t child);

// Keeps in <artefacts>/<what>/: the child's stderr (when a path is given), the
// processes and what each waits in, a screenshot of the display and the
// windows xdotool sees (when there is a display). Nothing is kept when the run keeps no artefacts. Answers the
// folder, or "" then.
std::filesystem::path KeepWaitEvidence(const std::string& what, const std::filesystem::path& childStderr = {});

}  // namespace vorn_test
