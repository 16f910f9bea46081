// Paths in texts as the desktop writes them. The program builds its messages
// from Windows paths ("\\games\\x\\main\\tk00.exe", "C:\\games\\x\\"); a Linux user
// reads them in the native form, in the program's message boxes and in the
// folder chooser alike.
#pragma once

#include <optional>
#include <string>

namespace platform {

// How the desktop writes the path that a code page 932 text names: the native
// path (UTF-8, '/') of an absolute Windows path ("X:\\..." or "\\..."); nullopt
// for any other text, which is shown as it stands.
std::optional<std::string> DesktopFormOfPath(const std::string& cp932);

// A message box's text as the desktop shows it: every absolute Windows path
// it names in the native form, as the folder chooser shows folders ("C:\\x\\"
// or "\\x\\y" whose first folder exists; code page 932, '/'), everything else
// as written. A path ends at a blank unless a longer run names an existing
// entry or one in an existing folder.
std::string DesktopFormOfMessage(const std::string& cp932Text);

}  // namespace platform
