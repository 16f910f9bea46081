// The archive mounts: which file system serves a name, which archives are
// required, the loose voice folder and the music folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Common/vornByteStream.h"
#include "Global/SharedServices.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::AddToArchive;
using vorn_test::HeadlessGame;

// The parent folders are made first because an output stream does not create them. Binary mode
// keeps the text byte for byte, and the temporary stream closes the file at the end of its
// statement.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// The old file is removed first, so the archive holds just these entries. The tests call
// AddToArchive directly for main, se and vo, where the sample's own content has to stay.
void WriteArchive(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& entries) {
  std::filesystem::remove(file);
  AddToArchive(file, entries);
}

// The text of a resource as the game's file systems serve it ("" when none).
std::string Serve(const std::string& name) {
  // An absent resource and an empty one both come back as "", so a test that uses this must give
  // its resources some text.
  auto stream = ResourceFileSystems->OpenByName(name);
  if (!stream) return "";
  std::string text(stream->GetSize(), '\0');
  stream->Read(text.data(), static_cast<uint32_t>(text.size()));
  return text;
}

HeadlessGame::Options Prepared(std::function<void(const std::filesystem::path& cr)> prepare) {
  HeadlessGame::Options options;
  // The hook receives the game folder and hands on its "cr" folder. A test that needs a neighbour
  // of it, such as bgm, goes back through cr.parent_path().
  options.prepare = [prepare](const std::filesystem::path& folder) { prepare(folder / "cr"); };
  return options;
}

TEST(ResourceMounts, HigherPatchArchivesWinThenMainSeAndTheVoices) {
  // Each name lies in two neighbouring places of the search order, and its text tells which one
  // served it. For example, e.tbl is in ext01 and ext10, and "ext10" must come back.
  HeadlessGame game(Prepared([](const std::filesystem::path& cr) {
    AddToArchive(cr / "main.cr", {{"m.tbl", "main"}});
    AddToArchive(cr / "se.cr", {{"m.tbl", "se"}, {"s.tbl", "se"}});
    AddToArchive(cr / "vo.cr", {{"s.tbl", "vo"}, {"v.wav", "vo archive"}});
    WriteArchive(cr / "ext01.cr", {{"Demo.tbl", "ext01"}, {"e.tbl", "ext01"}});
    WriteArchive(cr / "ext10.cr", {{"e.tbl", "ext10"}});
    WriteFile(cr / "ext03.cr", "not an archive");
    WriteFile(cr / "vo" / "v.wav", "loose");
    WriteFile(cr.parent_path() / "bgm" / "extra.ogg", "music");
  }));
  ASSERT_TRUE(game.Start()) << game.Log();
  EXPECT_EQ(Serve("Demo.tbl"), "ext01") << "a patch archive wins over main";
  EXPECT_EQ(Serve("e.tbl"), "ext10") << "the higher number wins";
  EXPECT_EQ(Serve("m.tbl"), "main") << "main wins over se";
  EXPECT_EQ(Serve("s.tbl"), "se") << "se wins over the voices";
  EXPECT_EQ(Serve("v.wav"), "loose") << "the loose folder is before vo.cr";
  EXPECT_EQ(Serve("extra.ogg"), "music");
  // ext10, ext01, the sample's ext00, main, se, the loose folder, vo, bgm; the
  // damaged ext03 is skipped.
  EXPECT_EQ(ResourceFileSystems->GetFileSystems().size(), 8u);
  // Skipping the damaged ext03 must stay silent: the start succeeds and shows no message box.
  EXPECT_TRUE(game.Boxes().Boxes().empty());
}

TEST(ResourceMounts, TheSampleGamesPatchArchiveComesFirst) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start());
  const auto& systems = ResourceFileSystems->GetFileSystems();
  ASSERT_FALSE(systems.empty());
  const std::string first = systems.front()->GetArchiveName();
  // Only the last 8 characters, the length of "ext00.cr", are compared, so a path before the name
  // does not matter. A name shorter than that would make substr throw.
  EXPECT_EQ(first.substr(first.size() - 8), "ext00.cr");
  EXPECT_NE(Serve("patch_note.txt").find("ext00.cr"), std::string::npos);
  // Without it the game starts all the same.
}

TEST(ResourceMounts, ALooseVoiceFolderWithoutResourceFilesIsNotMounted) {
  HeadlessGame game(Prepared([](const std::filesystem::path& cr) {
    // The folder exists and is not empty, but its one file is of no resource type, so the count
    // below stays at five.
    WriteFile(cr / "vo" / "notes.xyz", "not a resource");
  }));
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(ResourceFileSystems->GetFileSystems().size(), 5u) << "ext00, main, se, vo, bgm";
}

TEST(ResourceMounts, EachRequiredArchiveStopsTheStart) {
  for (const char* missing : {"main", "se", "vo"}) {
    HeadlessGame game(Prepared([missing](const std::filesystem::path& cr) {
      std::filesystem::remove(cr / (std::string(missing) + ".cr"));
      // A loose voice file is there in every pass. In the "vo" pass it shows that the loose folder
      // cannot stand in for vo.cr: four systems are mounted by then (ext00, main, se and the loose
      // folder), and the start still fails.
      WriteFile(cr / "vo" / "x.wav", "loose");
    }));
    EXPECT_FALSE(game.Start()) << missing;
    // A start that fails still reports exit code 0, so the failure has to be read from Start, the
    // log and the box.
    EXPECT_EQ(game.ExitCode(), 0);
    const std::string log = game.Log();
    EXPECT_NE(log.find("ﾘｿｰｽの初期化に失敗しました"), std::string::npos) << log;
    EXPECT_NE(log.find("exception CatchHandler ResourceMounts.cpp("), std::string::npos) << log;
    const auto boxes = game.Boxes().Boxes();
    ASSERT_EQ(boxes.size(), 1u) << missing;
    EXPECT_NE(boxes[0].text.find("初期化処理が失敗しました。"), std::string::npos);
    // The loose voice folder is scanned before vo.cr is looked for.
    if (std::string(missing) == "vo") EXPECT_EQ(ResourceFileSystems->GetFileSystems().size(), 4u);
  }
}

}  // namespace
