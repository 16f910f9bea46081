// The real tk00 program in a temporary copy of the sample game, started as
// the tests start it: no display (boxes written to stderr, answered by their
// default), the recording device, the sound driver given.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/temp_dir.h"
#include "support/wait.h"

namespace game_entry {

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The sample game with the built program, no save and no log.
class GameCopy {
 public:
  GameCopy() {
    std::filesystem::copy(VORN_SAMPLE_GAME_DIR, temp_.Path(), std::filesystem::copy_options::recursive);
    main_ = temp_.Path() / "main";
    std::filesystem::remove_all(main_ / "save");
    std::filesystem::remove_all(main_ / "log");
    std::filesystem::copy_file(TK00_PROGRAM, main_ / "tk00.exe", std::filesystem::copy_options::overwrite_existing);
  }

  // A copy the test left running ends with it.
  ~GameCopy() {
    for (const auto& [child, errors] : launched_) vorn_test::EndChild(child);
  }
  GameCopy(const GameCopy&) = delete;
  GameCopy& operator=(const GameCopy&) = delete;

  const std::filesystem::path& Root() const { return temp_.Path(); }
  const std::filesystem::path& Main() const { return main_; }
  std::string Log() const { return ReadFile(main_ / "log" / "tk00.log"); }

  // Starts the game from "/" in the background; its stderr goes to `errors`.
  pid_t Launch(const std::filesystem::path& errors, const char* soundDriver = "dummy") {
    const pid_t child = fork();
    if (child == 0) {
      setenv("VORN_MESSAGEBOX", "log", 1);
      setenv("VORN_WINDOW_BACKEND", "headless", 1);
      setenv("VORN_D3D_BACKEND", "recording", 1);
      setenv("SDL_AUDIODRIVER", soundDriver, 1);
      if (!freopen(errors.c_str(), "w", stderr)) _exit(98);
      if (chdir("/") != 0) _exit(97);
      execl((main_ / "tk00.exe").c_str(), "tk00.exe", static_cast<char*>(nullptr));
      _exit(99);
    }
    if (child > 0) launched_[child] = errors;
    return child;
  }

  // The game's start-up made the save folder, the mark that it runs (and has
  // taken the program's mutex). A copy that never gets there is ended, after
  // what shows why was kept.
  bool WaitForSaveFolder(pid_t started, const std::filesystem::path& errors) const {
    if (vorn_test::WaitUntil([&] { return std::filesystem::is_directory(main_ / "save"); })) return true;
    vorn_test::KeepWaitEvidence("game_no_save_folder", errors);
    vorn_test::EndChild(started);
    return false;
  }

  // The exit status of a copy it launched, -1000 - the signal that ended it,
  // or -1 when it still ran at the deadline (the test fails then, with its
  // stderr kept as evidence).
  int Wait(pid_t child) const {
    const auto launched = launched_.find(child);
    const std::filesystem::path errors = launched == launched_.end() ? std::filesystem::path() : launched->second;
    return vorn_test::WaitForExit(child, "game_no_end", errors).Code();
  }

 private:
  vorn_test::TempDir temp_;
  std::filesystem::path main_;
  std::map<pid_t, std::filesystem::path> launched_;  // the copies started, with their stderr
};

}  // namespace game_entry
