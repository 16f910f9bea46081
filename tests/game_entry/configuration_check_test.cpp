// The game's start without its configuration: the notice, the start of the
// configuration program beside the game folder, and the exit code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <platform/codepage.h>

#include "support/temp_dir.h"
#include "support/wait.h"

namespace {

// No display, no device, no sound card: the game runs as the tests run it.
const char* const HeadlessEnvironment =
    "VORN_MESSAGEBOX=log VORN_WINDOW_BACKEND=headless VORN_D3D_BACKEND=recording SDL_AUDIODRIVER=dummy";

// The log-only boxes write UTF-8; literals here are code page 932.
std::string Utf8(const char* text) { return platform::Utf8FromCp932(text); }

struct GameRun {
  int exitCode;
  std::string messages;  // what the log-only message boxes wrote (UTF-8)
};

class ConfigurationCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(temp_.Path() / "main");
    std::filesystem::copy_file(TK00_PROGRAM, temp_.Path() / "main" / "tk00.exe");
  }

  void WriteConfigurationProgram() {
    const auto program = temp_.WriteFile("setting.exe", "#!/bin/sh\npwd > setting-ran.txt\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  }

  // Started from another folder: the game must make its own folder current.
  GameRun RunGame(const std::string& startFolder = "/", const std::string& arguments = "") {
    const std::string command = "cd '" + startFolder + "' && " + HeadlessEnvironment + " '" +
                                (temp_.Path() / "main" / "tk00.exe").string() + "' " + arguments + " 2> '" +
                                (temp_.Path() / "stderr.txt").string() + "'";
    const vorn_test::ChildEnd end =
        vorn_test::RunShell(command, "configuration_game_no_end", temp_.Path() / "stderr.txt");
    return {end.Code(), temp_.ReadFile("stderr.txt")};
  }

  bool ConfigurationProgramRan() {
    // It may still be running: the game does not wait for it.
    const bool ran = vorn_test::WaitUntil([&] {
      return std::filesystem::exists(temp_.Path() / "main" / "setting-ran.txt") &&
             !temp_.ReadFile("main/setting-ran.txt").empty();
    });
    if (!ran) vorn_test::KeepWaitEvidence("configuration_program_never_ran", temp_.Path() / "stderr.txt");
    return ran;
  }

  vorn_test::TempDir temp_;
};

TEST_F(ConfigurationCheck, MissingFilesStartTheConfigurationProgram) {
  struct Case {
    bool input;
    bool setting;
  };
  const Case cases[] = {{false, false}, {true, false}, {false, true}};
  for (const auto& c : cases) {
    std::filesystem::remove(temp_.Path() / "main" / "input.ini");
    std::filesystem::remove(temp_.Path() / "main" / "setting.ini");
    std::filesystem::remove(temp_.Path() / "main" / "setting-ran.txt");
    if (c.input) temp_.WriteFile("main/input.ini", "");
    if (c.setting) temp_.WriteFile("main/setting.ini", "");
    WriteConfigurationProgram();
    const GameRun run = RunGame();
    EXPECT_EQ(run.exitCode, 255) << "the game answers -1";
    EXPECT_NE(run.messages.find(Utf8("起動設定ファイルが見つかりませんでした。")), std::string::npos) << run.messages;
    EXPECT_NE(run.messages.find(Utf8("Tolvek 起動時のお知らせ")), std::string::npos) << run.messages;
    EXPECT_EQ(run.messages.find(Utf8("環境設定アプリケーションの実行に失敗しました。")), std::string::npos);
    ASSERT_TRUE(ConfigurationProgramRan());
    // Started in the game's own folder.
    EXPECT_EQ(temp_.ReadFile("main/setting-ran.txt"),
              std::filesystem::canonical(temp_.Path() / "main").string() + "\n");
  }
}

TEST_F(ConfigurationCheck, ConfigurationProgramMissing) {
  const GameRun run = RunGame();
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_NE(run.messages.find(Utf8("起動設定ファイルが見つかりませんでした。")), std::string::npos) << run.messages;
  EXPECT_NE(run.messages.find(Utf8("環境設定アプリケーションの実行に失敗しました。")), std::string::npos) << run.messages;
}

TEST_F(ConfigurationCheck, BothFilesPresent) {
  temp_.WriteFile("main/input.ini", "[DeviceType]\r\n");
  temp_.WriteFile("main/setting.ini", "[CurrentSetting]\r\n");
  WriteConfigurationProgram();
  const GameRun run = RunGame();
  EXPECT_EQ(run.exitCode, 1) << "past the check, the start fails on the empty settings after its box";
  EXPECT_NE(run.messages.find(Utf8("初期化処理が失敗しました。")), std::string::npos) << run.messages;
  EXPECT_EQ(run.messages.find(Utf8("起動設定ファイル")), std::string::npos) << run.messages;
  EXPECT_FALSE(std::filesystem::exists(temp_.Path() / "main" / "setting-ran.txt"));
}

TEST_F(ConfigurationCheck, DevelopmentSwitchUsesTheStartFolder) {
  // The program folder lacks the configuration; the start folder holds it.
  std::filesystem::create_directories(temp_.Path() / "work");
  temp_.WriteFile("work/input.ini", "");
  temp_.WriteFile("work/setting.ini", "");
  const std::string work = (temp_.Path() / "work").string();
  // Past the check the start fails on the empty settings (1); the check's own end is -1.
  EXPECT_EQ(RunGame(work, "VORN_GETMODULEDIRECTORY_DEVELOPMODE").exitCode, 1);
  EXPECT_EQ(RunGame(work, "vorn_getmoduledirectory_developmode").exitCode, 255);
}

}  // namespace
