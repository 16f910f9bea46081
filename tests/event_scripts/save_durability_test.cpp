// The save point's save survives the process being killed at any step of it:
// a game process of its own (the headless game, forked from the test) runs to
// the save point and answers yes, and the save's test hook ends it by SIGKILL
// right after the step VORN_SAVE_KILL_STEP names (every step of the save file's
// backup, the save file and the enemy book, each through its temporary file:
// creation, every piece of the write, flush, close, rename). Each time the
// save file and its backup, and the book and its backup, are then each the
// old file or the new one, whole, and every such file loads.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "EnemyBookManager/TEnemyBookManager.h"
#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "GameData/SaveFile.h"
#include "Global/SaveFileIo.h"
#include "Loop/TTownLoop.h"
#include "field_steps.h"
#include "formats/save_file_writer.h"
#include "sample_world/sample_game_writer.h"
#include "support/game/headless_game.h"
#include "support/temp_dir.h"
#include "support/wait.h"

namespace {

namespace fs = std::filesystem;
using vorn_test::HeadlessGame;
using Bytes = std::string;

constexpr uint32_t Confirm = 0x10;
// The save's files, named as in the save folder.
const char* const Files[] = {"save00.dat", "save00.dat.bak", "saveeb.dat", "saveeb.dat.bak"};

Bytes Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& file, const Bytes& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// What the save folder holds of the save's files (a missing file is absent).
using Folder = std::map<std::string, Bytes>;

Folder ReadFolder(const fs::path& save) {
  Folder folder;
  for (const char* name : Files) {
    if (fs::exists(save / name)) folder[name] = Read(save / name);
  }
  return folder;
}

// The child: a new game in the town with the old files in its save folder, the
// save point's question answered yes. Exits 0 once the save is done (the step
// named was past its last), 3 when the town or the question did not come;
// the game folder's path goes to `report` before the game starts.
[[noreturn]] void RunSaveInChild(const Folder& old, const fs::path& report, long killStep) {
  if (killStep > 0) setenv("VORN_SAVE_KILL_STEP", std::to_string(killStep).c_str(), 1);
  HeadlessGame::Options options;
  options.prepare = [&](const fs::path& gameFolder) {
    fs::create_directories(gameFolder / "save");
    for (const auto& [name, bytes] : old) Write(gameFolder / "save" / name, bytes);
    Write(report, gameFolder.string());
  };
  HeadlessGame game(options);
  if (field_steps::NewGameIn<TTownLoop>(game, SceneTown, field_steps::TownMap) == nullptr) _exit(3);
  GetEventManager()->StartEvent("SavePoint", "");
  for (int frame = 0; frame < 200 && !GetMessageWindow()->cursorShown; ++frame) game.Step();
  if (!GetMessageWindow()->cursorShown) _exit(3);
  game.ScriptButtons({Confirm, 0});
  for (int frame = 0; frame < 400 && GetEventManager()->IsEventRunning(); ++frame) game.Step();
  _exit(GetEventManager()->IsEventRunning() ? 3 : 0);
}

struct ChildRun {
  vorn_test::ChildEnd end;
  Folder folder;  // the save folder after the child ended
};

ChildRun RunChild(const Folder& old, long killStep) {
  vorn_test::TempDir scratch;
  const fs::path report = scratch.Path() / "game_folder.txt";
  const pid_t child = fork();
  if (child == 0) RunSaveInChild(old, report, killStep);
  ChildRun run;
  run.end = vorn_test::WaitForExit(child, "save_durability_no_end_at_step_" + std::to_string(killStep));
  const fs::path gameFolder = Read(report);
  if (!gameFolder.empty()) {
    run.folder = ReadFolder(gameFolder / "save");
    // A killed game leaves its temporary copy of the sample game behind.
    std::error_code ignored;
    fs::remove_all(gameFolder.parent_path(), ignored);
  }
  return run;
}

// Killed by the save's hook (a child that hung, killed at the wait's
// deadline, is not).
bool Killed(const ChildRun& run) { return run.end.Code() == -1000 - SIGKILL; }
bool Finished(const ChildRun& run) { return run.end.Code() == 0; }

// A file the save wrote whole: its checksum matches and it inflates.
bool Whole(const Bytes& file) {
  const auto bytes = vornSDK::Common::NewByteBuffer(static_cast<uint32_t>(file.size()),
                                                     static_cast<uint32_t>(file.size()));
  std::copy(file.begin(), file.end(), bytes.get());
  vornSDK::Common::ByteBuffer payload;
  std::string fault;
  return !file.empty() && DecodeSavePayload(bytes, payload, fault);
}

// The file is the old one (absent where there was none), or a new one written
// whole, which joins `written` to be loaded.
::testing::AssertionResult OldOrNew(const Folder& after, const Folder& old, const std::string& name,
                                    std::set<Bytes>& written) {
  const auto now = after.find(name);
  const auto was = old.find(name);
  if (now == after.end()) {
    if (was == old.end()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << " is gone";
  }
  if (was != old.end() && now->second == was->second) return ::testing::AssertionSuccess();
  if (!Whole(now->second)) {
    return ::testing::AssertionFailure() << name << " is neither the old file nor a whole new one ("
                                         << now->second.size() << " bytes)";
  }
  written.insert(now->second);
  return ::testing::AssertionSuccess();
}

TEST(SaveDurability, ASaveKilledAtAnyStepLeavesEachFileTheOldOrTheNewOneAndEachLoads) {
  // The old files: the sample save with the backup of an earlier save, the
  // book of three records with the backup of an earlier book. The earlier
  // files come from an uninterrupted save, so that each backup's replacement
  // is seen too.
  Folder old;
  old["save00.dat"] =
      Read(vorn_tools::SampleSaveCopy(fs::path(VORN_SAMPLE_GAME_DIR) / "main" / "save" / "save00.dat"));
  const vorn_tools::Bytes book =
      vorn_tools::SaveFileBytes(vorn_tools::EnemyBookPayload({{1, 3, 1, 0, 1}, {2, 12, 0, 0, 0}, {900, 2, 0, 0, 0}}));
  old["saveeb.dat"] = Bytes(book.begin(), book.end());
  ASSERT_FALSE(old["save00.dat"].empty());
  const ChildRun earlier = RunChild(old, 0);
  ASSERT_TRUE(Finished(earlier)) << "the uninterrupted save: " << earlier.end;
  ASSERT_EQ(earlier.folder.size(), 4u);
  EXPECT_EQ(earlier.folder.at("save00.dat.bak"), old.at("save00.dat"));
  EXPECT_EQ(earlier.folder.at("saveeb.dat.bak"), old.at("saveeb.dat"));
  old["save00.dat.bak"] = earlier.folder.at("save00.dat");
  old["saveeb.dat.bak"] = earlier.folder.at("saveeb.dat");

  // Every step until the save ends before the step named.
  long kills = 0;
  std::set<Folder> outcomes;
  std::map<std::string, std::set<Bytes>> written;
  for (long step = 1; step < 200; ++step) {
    SCOPED_TRACE("killed after step " + std::to_string(step));
    const ChildRun run = RunChild(old, step);
    if (Finished(run)) break;
    ASSERT_TRUE(Killed(run)) << run.end;
    ++kills;
    for (const char* name : Files) EXPECT_TRUE(OldOrNew(run.folder, old, name, written[name]));
    outcomes.insert(run.folder);
  }
  std::printf("the save was killed after each of its %ld steps\n", kills);
  EXPECT_GE(kills, 20) << "the backup, the save and the book, each through five steps or more";
  EXPECT_GE(outcomes.size(), 5u) << "the kills fell before, between and after the files' replacements";
  EXPECT_FALSE(written["save00.dat"].empty()) << "some kills came after the save's rename";

  // Every file a kill may leave loads: the saves into a running game, the
  // books into a new book without a fault.
  std::set<Bytes> saves = written["save00.dat"], books = written["saveeb.dat"];
  saves.insert(written["save00.dat.bak"].begin(), written["save00.dat.bak"].end());
  books.insert(written["saveeb.dat.bak"].begin(), written["saveeb.dat.bak"].end());
  for (const char* name : Files) (std::string(name).rfind("save00", 0) == 0 ? saves : books).insert(old.at(name));
  HeadlessGame game;
  ASSERT_TRUE(game.Start());
  const fs::path folder = game.GameFolder() / "save";
  for (const Bytes& file : saves) {
    Write(folder / "save00.dat", file);
    EXPECT_TRUE(LoadGame()) << game.Log();
  }
  for (const Bytes& file : books) {
    Write(folder / "saveeb.dat", file);
    fs::remove(folder / "saveeb.dat.bak");
    const size_t boxes = game.Boxes().Boxes().size();
    TEnemyBookManager::Reset();
    EXPECT_EQ(game.Boxes().Boxes().size(), boxes) << game.Log();
  }
  EXPECT_EQ(game.Log().find("saveeb.dat:"), std::string::npos) << game.Log();
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
