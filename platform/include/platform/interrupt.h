// Ctrl-C and SIGTERM as the close button of a Win32-style program: the first
// interrupt posts WM_CLOSE to the top-level windows of the thread that next
// looks at its messages, so the program ends the way it ends on closing; a
// second interrupt ends the process at once.
#pragma once

namespace platform {

void CloseWindowsOnInterrupt();

}  // namespace platform
