// The built installer, with the game program it ships, patches a copy of the
// sample game whose program is an older one; the game is then started the way
// a player starts it, through the start program, and the process that runs is
// the corrected program file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/wait.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The program file a running process was started from, "" once it is gone.
std::string ProgramOf(pid_t pid) {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
  return error ? std::string() : program.string();
}

// The processes of a process group, read from /proc.
std::vector<pid_t> GroupMembers(pid_t group) {
  std::vector<pid_t> members;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = ReadText(entry.path() / "stat");
    // "pid (command) state ppid pgrp ...": the command may hold blanks.
    const auto close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(stat.substr(close + 1));
    std::string state;
    pid_t parent = 0, processGroup = 0;
    if (fields >> state >> parent >> processGroup && processGroup == group && state != "Z")
      members.push_back(static_cast<pid_t>(std::stoi(name)));
  }
  return members;
}

class PatchOnSampleGame : public ::testing::Test {
 protected:
  void SetUp() override {
    // The game outlives the installer that started it; it is reaped here.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    fs::copy(VORN_SAMPLE_GAME_DIR, game(), fs::copy_options::recursive);
    fs::remove_all(game() / "main" / "save");
    fs::remove_all(game() / "main" / "log");
    fs::remove(program());
    // One copy of an installer file runs at a time: each run has its own file.
    fs::create_directories(installer().parent_path());
    fs::copy_file(MENDKIT_BUNDLE, installer());
  }
  void TearDown() override {
    vorn_test::EndProcessGroup(group_);
  }

  fs::path game() const { return dir_.Path() / "game"; }
  fs::path program() const { return game() / "main" / "tk00.exe"; }
  fs::path installer() const { return dir_.Path() / "installer" / "mendkit"; }

  // An older program in the installed copy: it only leaves a mark.
  void PlaceOlderProgram(fs::perms permissions) const {
    std::ofstream(program(), std::ios::binary) << "#!/bin/sh\ntouch \"$(dirname \"$0\")/older-program-ran\"\n";
    fs::permissions(program(), permissions, fs::perm_options::replace);
  }

  // Starts the installer in a process group of its own, the scripted desktop
  // giving the user's answers.
  void StartInstaller(const std::string& answers) {
    group_ = fork();
    if (group_ == 0) {
      setpgid(0, 0);
      const std::string errors = (dir_.Path() / "stderr.txt").string();
      if (!freopen(errors.c_str(), "w", stderr)) _exit(98);
      // No display, no device, no sound card, for the installer and the game.
      const char* const settings[][2] = {{"VORN_WINDOW_BACKEND", "headless"}, {"VORN_DIALOG_BACKEND", "scripted"},
                                         {"VORN_MESSAGEBOX", "log"},           {"VORN_D3D_BACKEND", "recording"},
                                         {"SDL_AUDIODRIVER", "dummy"}};
      for (const auto& setting : settings) setenv(setting[0], setting[1], 1);
      setenv("VORN_DIALOG_ANSWERS", answers.c_str(), 1);
      setenv("VORN_DIALOG_TRANSCRIPT", (dir_.Path() / "transcript.txt").c_str(), 1);
      if (chdir("/") != 0) _exit(97);
      execl(installer().c_str(), "mendkit", static_cast<char*>(nullptr));
      _exit(99);
    }
    ASSERT_GT(group_, 0);
    setpgid(group_, group_);
  }

  // Waits for the process to end; its exit code, or -1 when it still ran at
  // the deadline (the test fails then, what shows why kept, the process killed).
  int WaitFor(pid_t pid) const {
    return vorn_test::WaitForExit(pid, "patch_on_sample_game_no_end", dir_.Path() / "stderr.txt")
        .Code();
  }

  // The game's process once its start-up made the save folder, or 0 when
  // nothing the installer started runs any more (or at the deadline).
  pid_t WaitForGame() const {
    pid_t running = 0;
    const bool settled = vorn_test::WaitUntil([&] {
      const std::vector<pid_t> members = GroupMembers(group_);
      if (members.empty()) return true;
      if (!fs::is_directory(game() / "main" / "save")) return false;
      running = members.front();
      return true;
    });
    if (!settled || running == 0)
      vorn_test::KeepWaitEvidence("patch_on_sample_game_no_game", dir_.Path() / "stderr.txt");
    return running;
  }

  vorn_test::TempDir dir_;
  pid_t group_ = 0;
};

struct Installed {
  const char* what;
  bool olderProgram;
  fs::perms permissions;
};

void PrintTo(const Installed& installed, std::ostream* out) { *out << installed.what; }

class PatchOnSampleGameCase : public PatchOnSampleGame, public ::testing::WithParamInterface<Installed> {};

// The corrected program runs whatever the copy held before: an older program,
// one copied from a system that keeps no run bits, or none at all.
INSTANTIATE_TEST_SUITE_P(Copies, PatchOnSampleGameCase,
                         ::testing::Values(Installed{"OlderProgram", true, fs::perms::owner_all},
                                           Installed{"OlderProgramWithoutRunBits", true,
                                                     fs::perms::owner_read | fs::perms::owner_write},
                                           Installed{"NoProgramFile", false, fs::perms::none}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_P(PatchOnSampleGameCase, TheStartProgramRunsTheCorrectedProgram) {
  if (GetParam().olderProgram) PlaceOlderProgram(GetParam().permissions);
  StartInstaller("press:1000;folder:" + game().string() + ";box:yes");
  ASSERT_EQ(WaitFor(group_), 0) << ReadText(dir_.Path() / "stderr.txt");
  const std::string transcript = ReadText(dir_.Path() / "transcript.txt");
  ASSERT_NE(transcript.find(reinterpret_cast<const char*>(u8"全ての作業が正常に終了しました。")), std::string::npos)
      << transcript;

  // The archive's program took the place of the one the start program runs.
  EXPECT_EQ(ReadText(program()), ReadText(TK00_PROGRAM));
  EXPECT_FALSE(fs::exists(game() / "main" / "tk00")) << "a second program file beside the game's";

  const pid_t running = WaitForGame();
  ASSERT_NE(running, 0) << "the start program started no game\n" << ReadText(dir_.Path() / "stderr.txt");
  EXPECT_EQ(fs::path(ProgramOf(running)), fs::canonical(program()));
  EXPECT_FALSE(fs::exists(game() / "main" / "older-program-ran"));

  // Asked to close, as the window's close button asks, the game ends cleanly.
  kill(running, SIGTERM);
  EXPECT_EQ(WaitFor(running), 0);
  EXPECT_NE(ReadText(game() / "main" / "log" / "tk00.log").find("every manager released"), std::string::npos);
}

}  // namespace
