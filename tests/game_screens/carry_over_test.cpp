// The chapter carry-over: the other chapter's program read as data for its
// version, its save read (never written) up to its event flags, and the flags
// every load of this chapter's save works out from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "Event/TEventManager.h"
#include "GameData/ChapterCarryOver.h"
#include "GameData/SaveFile.h"
#include "formats/chapter_save_writer.h"
#include "formats/pe_resource_writer.h"
#include "formats/save_file_writer.h"
#include "screen_steps.h"

namespace {

using vorn_test::HeadlessGame;
using vorn_tools::Bytes;

// The version is the text of string 1, so a case can give it in any spelling, even one that is no
// number.
Bytes Program(const std::string& version) { return vorn_tools::ResourceOnlyPe({{1, version}, {2, "第一章"}}); }

Bytes ChapterSave(const vorn_tools::ChapterSaveContents& contents) {
  return vorn_tools::SaveFileBytes(vorn_tools::ChapterSavePayload(contents));
}

// Contents that differ only in flag 11999, the mark of a cleared chapter. The best of the class
// levels is 7, the value later expected in flag 4004. Flag 20 is listed twice on purpose, to show
// that the later value, 6, is kept.
vorn_tools::ChapterSaveContents Cleared(bool cleared) {
  vorn_tools::ChapterSaveContents contents;
  contents.classLevels = {3, 1, 7, 2};
  contents.boxes = {{4, 1}};
  contents.companions = 1;
  contents.flags = {{11999, cleared ? 1u : 0u}, {20, 5}, {20, 6}};
  return contents;
}

// What a case puts into the game folder; a null pointer means that the file is not written. The
// bytes are only pointed to, so they must outlive the preparing of the folder.
struct Folder {
  const Bytes* program;
  const Bytes* save;
  bool readOnly = false;
};

void Prepare(const std::filesystem::path& folder, const Folder& files) {
  // The sample game holds the other chapter's program: a case without one
  // takes it away.
  std::filesystem::remove(folder / "tk01.exe");
  if (files.program) screen_steps::WriteFile(folder / "tk01.exe", *files.program);
  // This chapter's own save is written in every case, so that LoadGame has something to load
  // whatever becomes of the other chapter's files.
  screen_steps::WriteFile(folder / "save" / "save00.dat",
                          vorn_tools::SaveFileBytes(vorn_tools::SaveGamePayload({})));
  if (files.save) {
    const auto save = folder / "save" / "save01.dat";
    screen_steps::WriteFile(save, *files.save);
    if (files.readOnly) {
      // Write permission is taken away only after the bytes are stored, since the file could not
      // be opened for writing afterwards.
      std::filesystem::permissions(save, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    }
  }
}

TEST(ChapterCarryOver, ReadsTheOtherProgramsVersionAsData) {
  // 0x2AF9 is 11001 in hexadecimal, so the first two programs name the same version in two
  // spellings.
  const Bytes decimal = Program("11001"), hex = Program("0x2AF9"), other = Program("11002"),
              large = Program("70000"), text = Program("一");
  vorn_tools::PeOffsets offsets;
  const Bytes good = vorn_tools::ResourceOnlyPe({{1, "11001"}}, &offsets);
  Bytes badCount = good, badOffset = good;
  // The count now claims at least 255 entries in a directory that holds far fewer, so a reader
  // that trusted it would run off the data.
  badCount[offsets.rootEntryCount] = 0xFF;
  badOffset[offsets.firstDataEntry + 1] = 0x7F;  // the block's address far beyond the file
  const Bytes cut = vorn_tools::CutBytes(good, good.size() / 2 + 40);
  struct Case {
    const char* what;
    const Bytes* program;
    bool expected;
  };
  const Case cases[] = {
      {"missing", nullptr, false},           {"11001", &decimal, true},
      {"0x2AF9", &hex, true},                {"11002", &other, false},
      {"above 65535", &large, false},        {"not a number", &text, false},
      {"a count beyond the file", &badCount, false}, {"an address beyond the file", &badOffset, false},
      {"cut", &cut, false},
  };
  for (const Case& c : cases) {
    // Each case starts a game of its own, so neither files nor flags are left over from the case
    // before.
    HeadlessGame game({[&](const std::filesystem::path& folder) { Prepare(folder, {c.program, nullptr}); }});
    ASSERT_TRUE(game.Start()) << c.what;
    EXPECT_EQ(CheckChapterVersion("01", 11001), c.expected) << c.what;
  }
}

TEST(ChapterCarryOver, EveryLoadSetsTheFlagsTheOtherSaveGives) {
  const Bytes program = Program("11001"), wrongProgram = Program("11002");
  const Bytes cleared = ChapterSave(Cleared(true)), notCleared = ChapterSave(Cleared(false));
  vorn_tools::ChapterSaveContents otherVersion = Cleared(true);
  // Only the version inside the save differs here; the program beside it is the right one, so the
  // save's own version check is what this case reaches.
  otherVersion.version = 11002;
  const Bytes otherSave = ChapterSave(otherVersion);
  std::vector<size_t> ends;
  const Bytes payload = vorn_tools::ChapterSavePayload(Cleared(true), &ends);
  // The payload is cut three bytes before its last block ends and only then wrapped, so the file
  // around it is whole and the fault shows up while the flags are read. The flipped byte below
  // damages a finished file instead.
  const Bytes cutInFlags = vorn_tools::SaveFileBytes(vorn_tools::CutBytes(payload, ends.back() - 3));
  const Bytes flipped = vorn_tools::FlipByte(cleared, cleared.size() / 2), empty;
  struct Case {
    const char* what;
    Folder files;
    // The flags expected after the load. A cleared save gives 1, the best class level and 0; one
    // not cleared gives 0, 0 and 1. When the other save cannot be used all three stay 0, which
    // keeps "not cleared" apart from "nothing to read".
    uint16_t f10000, f4004, f11998;
  };
  const Case cases[] = {
      {"cleared: the best class level", {&program, &cleared}, 1, 7, 0},
      {"read-only still carries over", {&program, &cleared, true}, 1, 7, 0},
      {"not cleared", {&program, &notCleared}, 0, 0, 1},
      {"no program: the save is not opened", {nullptr, &cleared}, 0, 0, 0},
      {"a program of another version", {&wrongProgram, &cleared}, 0, 0, 0},
      {"a save of another version", {&program, &otherSave}, 0, 0, 0},
      {"cut in its flag block", {&program, &cutInFlags}, 0, 0, 0},
      {"damaged", {&program, &flipped}, 0, 0, 0},
      {"empty", {&program, &empty}, 0, 0, 0},
      {"no save", {&program, nullptr}, 0, 0, 0},
  };
  // The other chapter's files decide only the three flags: a missing, damaged or foreign save must
  // not make this chapter's load fail.
  for (const Case& c : cases) {
    HeadlessGame game({[&](const std::filesystem::path& folder) { Prepare(folder, c.files); }});
    ASSERT_TRUE(game.Start()) << c.what;
    ASSERT_TRUE(LoadGame()) << c.what << ": this chapter's load succeeds whatever the other's";
    TEventManager* events = GetEventManager();
    EXPECT_EQ(events->GetGlobalFlag(10000), c.f10000) << c.what;
    EXPECT_EQ(events->GetGlobalFlag(4004), c.f4004) << c.what;
    EXPECT_EQ(events->GetGlobalFlag(11998), c.f11998) << c.what;
    // The read-only save must still have its full length after the load, as it was only to be
    // read.
    if (c.files.save && c.files.readOnly) {
      EXPECT_EQ(std::filesystem::file_size(game.GameFolder() / "save" / "save01.dat"), c.files.save->size());
    }
  }
}

TEST(ChapterCarryOver, HandsOverTheOtherChaptersFlagsAndHero) {
  const Bytes program = Program("11001"), save = ChapterSave(Cleared(true));
  HeadlessGame game({[&](const std::filesystem::path& folder) { Prepare(folder, {&program, &save}); }});
  ASSERT_TRUE(game.Start());
  TItemImageMap all, top;
  // Starts with an entry that the save does not hold, so the comparison below fails if the import
  // adds to the map without emptying it.
  std::map<uint32_t, uint32_t> flags{{1, 1}};
  vornSDK::VTL::smart_ptr<THeroStatusSummary> hero;
  ASSERT_TRUE(ImportChapterSave("01", 11001, all, top, flags, hero));
  EXPECT_EQ(flags, (std::map<uint32_t, uint32_t>{{20, 6}, {11999, 1}})) << "emptied first; the last value wins";
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->money, 500u);
  // The highest of the levels 3, 1, 7 and 2.
  EXPECT_EQ(hero->GetHighestClassLevel(), 7u);
  // The save was written without items, so none may appear here.
  EXPECT_TRUE(all.empty());
}

}  // namespace
