// Reading the installer's archive and writing it into a game folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ArchiveExtractor.h"
#include "archive_fixture.h"

using mendkit::CArchiveExtractor;
using mendkit_test::ArchiveFixture;
using mendkit_test::Text;
using vorn_tools::Bytes;
using vorn_tools::MendkitArchiveWriter;

namespace {

// Records the read-only hook instead of asking.
class RecordingExtractor : public CArchiveExtractor {
 public:
  // Path and folder flag of each hook call, in the order the calls came.
  std::vector<std::pair<std::string, bool>> calls;

 protected:
  void HandleReadOnly(const std::string& path, bool isFolder) override {
    calls.emplace_back(path, isFolder);
    // Taking the attribute away lets the extractor write the target after the hook returns;
    // recording alone would leave it protected.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
};

// Lets the writer pack the text as the single file "x" and cuts off all that stands before the
// packed data. The offset, 4 + 4 + 4 + 3 + 4 = 19 bytes, holds only for this one-letter name and
// an archive without folders.
Bytes Deflated(const std::string& text) {
  MendkitArchiveWriter w;
  w.AddFile("x", Text(text));
  const Bytes body = w.Body();
  // magic, folder count, file count, name (1 + 2), packed size
  return Bytes(body.begin() + 4 + 4 + 4 + 3 + 4, body.end());
}

// Writes a correct magic and leaves the rest to the callback, so a case can stop early or hold an
// entry with a broken header.
Bytes RawBody(const std::function<void(Bytes&)>& fill) {
  Bytes out;
  vorn_tools::PutU32(out, vorn_tools::kMendkitMagic);
  fill(out);
  return out;
}

// One archive and what extracting it must leave behind. The body is a function, so each archive is
// built when its case runs; absent lists paths that must not exist afterwards.
struct ArchiveCase {
  const char* what;
  std::function<Bytes()> body;
  bool result;
  std::vector<std::pair<std::string, std::string>> files;  // relative path, contents ("" checks existence only)
  std::vector<std::string> absent;
};

const std::vector<ArchiveCase>& ArchiveCases() {
  static const std::vector<ArchiveCase> cases = {
      {"empty archive", [] { return MendkitArchiveWriter().Body(); }, true, {}, {}},
      {"bad magic",
       [] {
         Bytes b = MendkitArchiveWriter().Body();
         b[0] = 'X';
         return b;
       },
       false, {}, {}},
      {"parents created with their children",
       [] {
         MendkitArchiveWriter w;
         // Only the deepest folders are listed, one with backslashes and one with slashes, so
         // main, cr, vo and help have to be made on the way. The files then name their folders
         // with backslashes in both cases.
         w.AddFolder("main\\cr\\vo\\character00\\");
         w.AddFolder("help/pictures/");
         w.AddFile("main\\cr\\vo\\character00\\voice.tbl", Text("voices"));
         w.AddFile("help\\pictures\\a.png", Text("png"));
         return w.Body();
       },
       true, {{"main/cr/vo/character00/voice.tbl", "voices"}, {"help/pictures/a.png", "png"}}, {}},
      {"packed size 0 is an empty file",
       [] {
         MendkitArchiveWriter w;
         w.AddFile("empty.txt", Bytes());
         // The test puts old contents into existing.txt before each case, so this entry shows that
         // an empty file replaces one that is already there.
         w.AddFile("existing.txt", Bytes());
         return w.Body();
       },
       true, {{"empty.txt", ""}, {"existing.txt", ""}}, {}},
      {"a stream that inflates to nothing is an empty file",
       [] {
         MendkitArchiveWriter w;
         w.AddPackedFile("nothing.txt", Deflated(""));
         return w.Body();
       },
       true, {{"nothing.txt", ""}}, {}},
      {"corrupt entry in the middle stops with earlier files written",
       [] {
         MendkitArchiveWriter w;
         w.AddFile("first.txt", Text("one"));
         Bytes bad = Deflated("two");
         // Two bytes are inverted but the length stays right, so the entry can be read in full and
         // fails only when it is unpacked. The old existing.txt must survive, which means the
         // failure has to be noticed before that file is overwritten.
         bad[bad.size() / 2] ^= 0xFF;
         bad.back() ^= 0xFF;
         w.AddPackedFile("existing.txt", bad);
         w.AddFile("third.txt", Text("three"));
         return w.Body();
       },
       false, {{"first.txt", "one"}, {"existing.txt", "old contents"}}, {"third.txt"}},
      {"file in a missing folder fails after earlier files",
       [] {
         MendkitArchiveWriter w;
         w.AddFile("first.txt", Text("one"));
         // No folder entry names nowhere, and a file entry does not create its folder, unlike a
         // folder entry, which creates its parents. The first file stays: nothing is rolled back.
         w.AddFile("nowhere\\second.txt", Text("two"));
         return w.Body();
       },
       false, {{"first.txt", "one"}}, {"nowhere"}},
      {"missing file count",
       [] { return RawBody([](Bytes& b) { vorn_tools::PutU32(b, 0); }); }, false, {}, {}},
      {"name length 0",
       [] {
         return RawBody([](Bytes& b) {
           // Zero folders and one file, whose name has a length byte of 0; the entry is refused.
           vorn_tools::PutU32(b, 0);
           vorn_tools::PutU32(b, 1);
           vorn_tools::PutU8(b, 0);
         });
       },
       false, {}, {}},
      {"packed size beyond the body",
       [] {
         MendkitArchiveWriter w;
         // The third argument is written as the packed size in place of the real one. It is the
         // largest signed 32-bit value, far beyond the few bytes that follow.
         w.AddPackedFile("big.txt", Deflated("big"), 0x7FFFFFFFu);
         return w.Body();
       },
       false, {}, {"big.txt"}},
      {"packed size of 2^31 or more",
       [] {
         MendkitArchiveWriter w;
         // Read as a signed 32-bit number this size is negative, so a signed comparison with the
         // bytes left would let it pass.
         w.AddPackedFile("big.txt", Deflated("big"), 0x80000001u);
         return w.Body();
       },
       false, {}, {"big.txt"}},
      {"bytes after the last entry are ignored",
       [] {
         MendkitArchiveWriter w;
         w.AddFile("a.txt", Text("a"));
         Bytes b = w.Body();
         // The counts at the start decide when reading ends, so text behind the last entry is
         // never looked at.
         vorn_tools::PutText(b, "trailing junk");
         return b;
       },
       true, {{"a.txt", "a"}}, {}},
  };
  return cases;
}

TEST(ArchiveExtractor, ReadsAndWritesAsTheTableSays) {
  for (const auto& c : ArchiveCases()) {
    SCOPED_TRACE(c.what);
    ArchiveFixture fixture;
    fixture.Game().WriteFile("existing.txt", "old contents");
    RecordingExtractor extractor;
    EXPECT_EQ(extractor.ExtractArchive(fixture.Open(c.body()), fixture.GameFolder()), c.result);
    for (const auto& [path, contents] : c.files) {
      // A missing file ends the test here, before an attempt to read it.
      ASSERT_TRUE(fixture.Exists(path)) << path;
      EXPECT_EQ(fixture.Read(path), contents) << path;
    }
    for (const auto& path : c.absent) EXPECT_FALSE(fixture.Exists(path)) << path;
    // None of these targets is read-only, so the hook must not have been called.
    EXPECT_TRUE(extractor.calls.empty());
  }
}

TEST(ArchiveExtractor, RefusesNamesThatLeaveTheGameFolder) {
  const std::vector<std::pair<std::string, bool>> names = {
      {"..\\escaped.txt", false}, {"../escaped.txt", false},       {"\\escaped.txt", false},
      {"/escaped.txt", false},    {"C:escaped.txt", false},        {"C:\\escaped.txt", false},
      {"main\\..\\..\\escaped.txt", false}, {"..\\", true},        {"main\\..\\..\\", true},
  };
  for (const auto& [name, isFolder] : names) {
    SCOPED_TRACE(name);
    ArchiveFixture fixture;
    // The inner folder is made beforehand, so that a refusal cannot come from a missing target.
    std::filesystem::create_directories(fixture.GamePath("game"));
    MendkitArchiveWriter w;
    if (isFolder) {
      w.AddFolder(name);
    } else {
      w.AddFile(name, Text("x"));
    }
    RecordingExtractor extractor;
    // The game folder is one level down, so an escape would land in the fixture's folder.
    const std::string inner = fixture.GameFolder() + "game\\";
    EXPECT_FALSE(extractor.ExtractArchive(fixture.Open(w.Body()), inner));
    EXPECT_FALSE(fixture.Exists("escaped.txt"));
    // Nothing may be left inside either, such as a main folder made before the dots behind it were
    // noticed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(fixture.GamePath("game")),
                            std::filesystem::directory_iterator()),
              0);
  }
  // Names that merely contain dots stay allowed; so does a double-byte
  // character whose second byte is 0x5C next to dots.
  EXPECT_TRUE(mendkit::IsContainedEntryName("main\\..cr\\a..b.txt"));
  // Three dots are an ordinary name here, as are dots at the start or in the middle of a longer
  // one.
  EXPECT_TRUE(mendkit::IsContainedEntryName("main\\...\\x"));
  EXPECT_FALSE(mendkit::IsContainedEntryName("\x83\\..\\x"));  // ".." once the trail byte is a separator
}

TEST(ArchiveExtractor, StopsReadingAtTheBodyLength) {
  ArchiveFixture fixture;
  MendkitArchiveWriter w;
  w.AddFile("a.txt", Text("contents"));
  Bytes body = w.Body();
  // The whole entry is in the file, but its last three bytes lie past the length passed in; a
  // reader that trusted the file's end would succeed.
  const uint32_t bodyLength = static_cast<uint32_t>(body.size()) - 3;  // the entry crosses the body's end
  RecordingExtractor extractor;
  EXPECT_FALSE(extractor.ExtractArchive(fixture.Open(body), fixture.GameFolder(), bodyLength));
  EXPECT_FALSE(fixture.Exists("a.txt"));
}

TEST(ArchiveExtractor, CallsTheHookForReadOnlyTargetsBeforeUsingThem) {
  ArchiveFixture fixture;
  fixture.Game().WriteFile("Main/old.txt", "old");
  fixture.Game().WriteFile("Main/plain.txt", "plain");
  ArchiveFixture::SetReadOnly(fixture.GamePath("Main/old.txt"), true);
  ArchiveFixture::SetReadOnly(fixture.GamePath("Main"), true);
  MendkitArchiveWriter w;
  w.AddFolder("main\\");  // the same folder in another letter case
  w.AddFile("main\\old.txt", Text("new"));
  w.AddFile("main\\plain.txt", Text("replaced"));
  RecordingExtractor extractor;
  ASSERT_TRUE(extractor.ExtractArchive(fixture.Open(w.Body()), fixture.GameFolder()));
  const std::string game = fixture.GameFolder();
  // Three entries give two calls, because plain.txt is writable. The paths carry the archive's
  // spelling, main, although the folder on disk is called Main.
  ASSERT_EQ(extractor.calls.size(), 2u);
  EXPECT_EQ(extractor.calls[0], std::make_pair(game + "main\\", true));
  EXPECT_EQ(extractor.calls[1], std::make_pair(game + "main\\old.txt", false));
  EXPECT_EQ(fixture.Read("Main/old.txt"), "new");
  EXPECT_EQ(fixture.Read("Main/plain.txt"), "replaced");
}

TEST(ArchiveExtractor, FolderThatCannotBeMadeIsReportedByName) {
  ArchiveFixture fixture;
  fixture.Game().WriteFile("blocker", "a file where a folder should be");
  MendkitArchiveWriter w;
  // A file already has the name of the parent, so neither the parent nor sub can be made.
  w.AddFolder("blocker\\sub\\");
  RecordingExtractor extractor;
  try {
    extractor.ExtractArchive(fixture.Open(w.Body()), fixture.GameFolder());
    FAIL() << "no text thrown";
  } catch (const std::string& text) {
    // This failure arrives as a thrown text and not as a false result, and it names the whole
    // folder asked for, not the parent that stood in the way.
    EXPECT_EQ(text, "コピー先フォルダ " + fixture.GameFolder() + "blocker\\sub\\ の作成に失敗しました。");
  }
}

}  // namespace
