// Faults in manifests and table sources are refused with the file and line
// that hold them, before anything is written.
#include <gtest/gtest.h>

#include "sample_fixture.h"

using sample_data_test::SampleFolder;

namespace {

// Faulty manifests and tables are written to a fresh sample folder, and the error text is compared
// with the place and message expected. The first test takes faults found in loading, and the
// second lets either loading or writing the game raise them. The last one loads a manifest split
// over included files and then adds a file that breaks it. Line numbers count from 1 and include
// blank lines and comments, so a line added to a case's text moves the number it expects.
TEST(ManifestErrors, NameTheFileAndLine) {
  struct Case {
    const char* what;
    std::u8string manifest;
    std::u8string table;  // tables/T.tsv when not empty
    std::string expected;
  };
  // The entry names no source; the rows for T.tbl come from tables/T.tsv, which is why the faults
  // below are placed in that file.
  const std::u8string tableEntry = u8"[archive main.cr]\ntable T.tbl\n";
  const Case cases[] = {
      {"unknown kind", u8"[archive main.cr]\n\nsprite a.png\n", u8"", "sample/game.manifest:3: unknown entry kind sprite"},
      {"entry outside a section", u8"# start\nraw a source=a\n", u8"", "sample/game.manifest:2: an entry before any [section]"},
      {"unknown section", u8"[archives main.cr]\n", u8"", "sample/game.manifest:1: unknown section"},
      {"misspelt option", u8"[archive main.cr]\ntexture p.ptx/a fill=flat size=2x2 color=#ffffff\n", u8"",
       "sample/game.manifest:2: texture p.ptx/a: unknown option color="},
      {"unclosed quote", u8"[main]\n\n\ntexture p.ptx/a text=\"abc\n", u8"", "sample/game.manifest:4: a double quote is not closed"},
      {"twice in one archive", u8"[archive main.cr]\nraw a source=x\nraw b source=x\nraw a source=x\n", u8"",
       "sample/game.manifest:4: a is already given at sample/game.manifest:2"},
      {"missing source file", u8"[archive main.cr]\ntable Missing.tbl\n", u8"",
       "sample/game.manifest:2: cannot open the table source"},
      {"texture without pack", u8"[archive main.cr]\ntexture white fill=flat size=2x2\n", u8"",
       "sample/game.manifest:2: a texture is named <pack>.ptx/<image>"},
      {"unknown type", tableEntry, u8"# c\nID:u33\n", "sample/tables/T.tsv:2: column ID: unknown type u33"},
      {"value out of range", tableEntry, u8"ID:u8\tName:text\n1\ta\n256\tb\n",
       "sample/tables/T.tsv:3: column ID: \"256\" is not a u8 (0 to 255)"},
      {"not a number", tableEntry, u8"ID:i16\n-0x10\n12a\n", "sample/tables/T.tsv:3: column ID: \"12a\" is not a i16"},
      {"cells short", tableEntry, u8"ID:u32\tName:text\n\n1\n", "sample/tables/T.tsv:3: a row of 1 cells in a table of 2 columns"},
      {"count of values", tableEntry, u8"P:u16[3]\n1 2\n", "sample/tables/T.tsv:2: column P: 3 values wanted, 2 given"},
      {"no Shift_JIS form", tableEntry, u8"Name:text\n한국어\n", sample_data_test::Utf8(u8"sample/tables/T.tsv:2: \"한국어\" has characters without a Shift_JIS form")},
      {"unknown column option", tableEntry, u8"ID:u32:keys=item\n", "sample/tables/T.tsv:1: column ID: unknown option keys="},
      {"bad escape", tableEntry, u8"Name:text\na\\qb\n", "sample/tables/T.tsv:2: unknown escape \\q"},
  };
  for (const Case& c : cases) {
    SampleFolder sample;
    sample.Write("game.manifest", c.manifest);
    // Without a table text no file is made.
    if (!c.table.empty()) sample.Write("tables/T.tsv", c.table);
    const std::string error = sample.LoadError();
    // Only the front of the error is compared, so a message may go on after the expected text. An
    // empty error fails too, since it is shorter than what is expected.
    EXPECT_EQ(error.substr(0, c.expected.size()), c.expected) << c.what << ": " << error;
  }
}

TEST(ManifestErrors, GeneratedContentRefusesBadOptionsWithItsLine) {
  struct Case {
    std::u8string entry;
    std::string expected;
  };
  const Case cases[] = {
      {u8"texture p.ptx/a fill=flat size=0x4", "sample/game.manifest:2: p.ptx/a: size=0x4 is not WxH"},
      {u8"texture p.ptx/a fill=flat size=4x4 colour=red", "sample/game.manifest:2: p.ptx/a: colour=red is not a colour"},
      {u8"texture p.ptx/a fill=plaid size=4x4", "sample/game.manifest:2: p.ptx/a: fill=plaid is not"},
      {u8"sound a.wav tone=440 length=-1", "sample/game.manifest:2: a.wav: length=-1 is not a number"},
      {u8"sound a.wav notes=440,,220", "sample/game.manifest:2: a.wav: notes= is a list"},
      {u8"mesh m.msh shape=cube texture=p.ptx/a", "sample/game.manifest:2: m.msh: shape= is quad"},
  };
  for (const Case& c : cases) {
    SampleFolder sample;
    sample.Write("game.manifest", u8"[archive main.cr]\n" + c.entry + u8"\n");
    std::string error;
    try {
      // Loading and writing share one try block, so the case holds whichever of them finds the
      // fault.
      vorn_tools::WriteSampleGame(sample.Load(), sample.Game());
    } catch (const vorn_tools::ManifestError& e) {
      error = e.what();
    }
    // If nothing was thrown, error is still empty and this comparison fails.
    EXPECT_EQ(error.substr(0, c.expected.size()), c.expected) << error;
    // Nothing was written.
    EXPECT_FALSE(std::filesystem::exists(sample.Game()));
  }
}

// The same [archive main.cr] header in three files has to give one container, with the entries in
// the order of the including file, then 10-items, then 20-maps. All three entries read a.txt,
// which is allowed because only the names must differ.
TEST(ManifestErrors, IncludesMergeSectionsAndNameTheirOwnLines) {
  SampleFolder sample;
  sample.Write("game.manifest", u8"[archive main.cr]\nraw a.txt source=a.txt\ninclude manifests/*.manifest\n");
  sample.Write("a.txt", u8"a");
  sample.Write("manifests/10-items.manifest", u8"[archive main.cr]\nraw b.txt source=a.txt\n");
  sample.Write("manifests/20-maps.manifest", u8"# maps\n[archive main.cr]\nraw c.txt source=a.txt\n[names script]\nOpening\n");
  const auto sources = sample.Load();
  ASSERT_EQ(sources.manifest.containers.size(), 1u);
  const auto& entries = sources.manifest.containers[0].entries;
  // The count is asserted before entries[2] is read.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[2].name, "c.txt");
  EXPECT_EQ(vorn_tools::Describe(entries[2].place), "sample/manifests/20-maps.manifest:3");
  ASSERT_EQ(sources.manifest.nameLists.at("script").size(), 1u);

  // This file is written only after the good load, because the include pattern picks up whatever
  // matches. It repeats a.txt from another file, and the error has to name both places.
  sample.Write("manifests/30-bad.manifest", u8"[archive main.cr]\nraw a.txt source=a.txt\n");
  EXPECT_EQ(sample.LoadError(), "sample/manifests/30-bad.manifest:2: a.txt is already given at sample/game.manifest:2");
}

}  // namespace
