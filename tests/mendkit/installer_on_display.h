// The built installer run on the display with the GTK desktop and played as a
// person plays it: its windows found as they open, keys, text and clicks sent
// through the X test extension (xdotool), its end awaited. A wait that fails
// keeps what shows why, the run's stderr with it.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/wait.h"

namespace mendkit_test {

// How the run's GTK starts.
enum class GtkStart {
  Alone,              // as every test starts it (vorn_test::GtkAloneSettings)
  ChoosingItsStore,   // no settings store chosen from outside: the installer picks its own
};

// Whether the user's desktop folder, where the folder chooser starts, is there.
enum class DesktopFolder { kThere, kMissing };

// A folder the game-folder check takes: the start and setting programs and
// main. Each program, when run, leaves "<program>.ran" and its environment in
// "<program>.env" beside itself.
void MakeGame(const std::filesystem::path& game);

class InstallerOnDisplay {
 public:
  // Packs the installer into <folder>/installer (its archive holds
  // main\tk00.exe) and starts it, the desktop folder <folder>/Desktop, message
  // boxes answering their default on stderr. Evidence of a failed wait is kept
  // under "<evidence>_no_<what>".
  InstallerOnDisplay(const std::filesystem::path& folder, GtkStart gtk, std::string evidence,
                     DesktopFolder desktop = DesktopFolder::kThere);
  ~InstallerOnDisplay();
  InstallerOnDisplay(const InstallerOnDisplay&) = delete;
  InstallerOnDisplay& operator=(const InstallerOnDisplay&) = delete;

  // Waits for a visible window of the run not seen before and lets it draw; it
  // takes the keys from then on. "" when the run ended without one or at the
  // deadline (the evidence is kept as "no_<what>").
  std::string NextWindow(const std::string& what);

  // Keys (xdotool's names) or typed text, to the window that has the focus:
  // on a display without a window manager, the one the pointer is over (a
  // click gives it, as a person gives it).
  void Keys(const std::string& keys) const;
  void Type(const std::string& text) const;
  // A click into the newest window at parts of its width and height.
  void Click(double across, double down) const;

  bool Running();
  // The exit status, or -1 when the run was ended by a signal or did not end by
  // the deadline (it is killed then, after the evidence was kept as "no_end").
  int Wait();
  std::string Errors() const;

 private:
  std::vector<std::string> Xdotool(const std::string& arguments) const;
  // Takes the run's end when it came; false while it runs.
  bool Settle(const vorn_test::ChildEnd& end);

  std::filesystem::path errors_;
  std::filesystem::path xdotoolOut_;  // what the last xdotool call printed
  std::string evidence_;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = -1;
  std::set<std::string> seen_;
  std::string newest_;
};

}  // namespace mendkit_test
