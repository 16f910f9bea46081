// CRFS archives written by the packer and read by the archive file system:
// decode types, name lookup, damaged entries and damaged archives.
#include <gtest/gtest.h>
#include <windows.h>
#include <zlib.h>

#include <cstdio>
#include <optional>

#include "Common/vornException.h"
#include "Utility/vornCRFileSystem.h"
#include "formats/save_block_writer.h"
#include "formats/scrambled_values.h"
#include "resource_helpers.h"

using resources_test::B;
using resources_test::ReadAll;
using resources_test::StreamPtr;
using resources_test::WriteArchive;
using vornSDK::Common::CException;
using vornSDK::Utility::CRFileSystem;
using vorn_tools::Bytes;
using vorn_tools::CrfsWriter;

namespace {

// Packs a set of entries into an archive on disk and opens them by name through CRFileSystem. The
// fixture writes one archive with sound, empty and deliberately broken entries; most of its tests
// list names with the answer they expect and pass each to Check. The tests outside the fixture
// alter the archive image itself, in its header or its index, and look at whether Open accepts it.
// Entries made with AddFile get plain content that the packer encodes, while AddRaw takes bytes
// already in their stored form.
const std::string kText = "The quick brown fox jumps over the lazy dog. 0123456789 ベル ";

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Compresses in one call, which Z_FINISH can complete only if the output holds everything, hence
// the deflateBound size. The window bits choose the wrapper: 31 is 15 plus 16 and gives gzip, and
// -15 gives raw deflate with no header.
Bytes OtherDeflate(const Bytes& data, int windowBits) {
  z_stream s{};
  deflateInit2(&s, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  Bytes out(deflateBound(&s, data.size()) + 32);
  s.next_in = const_cast<uint8_t*>(data.data());
  s.avail_in = static_cast<uInt>(data.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

// Empty means a null stream pointer, not an entry without bytes: an entry of length zero is Bytes
// with empty content. Invalid is a stream that exists but refuses reads, and Raises is a
// CException.
enum class Answer { Bytes, Empty, Invalid, Raises };

// Content and stream type are compared only for Answer::Bytes. The cases expect type 3 for entries
// stored as they are, 2 for decoded ones and 1 for loose files from a folder.
struct EntryCase {
  const char* name;
  Answer answer;
  std::string content;
  uint32_t streamType;
};

class CrfsArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string big = Repeat(kText, 500);
    // The first two options come back as GetHeaderA and GetHeaderB, which
    // HeaderIndexAndStoredBytes compares with 7 and 9.
    CrfsWriter w(CrfsWriter::Options{7, 9, 0x21, 0x42, 9});
    w.AddFile("bg02.ptx", B("texture bytes"), vorn_tools::kCrfsStored);
    w.AddFile("block.tbl", B(big), vorn_tools::kCrfsSaveBlock);
    w.AddFile("zlib.msh", B(big), vorn_tools::kCrfsZlib);
    w.AddFile("readme", B("no extension"), vorn_tools::kCrfsZlib);
    w.AddFile("empty.wav", {}, vorn_tools::kCrfsZlib);  // stored as is: empty
    w.AddRaw("empty1.dat", {}, vorn_tools::kCrfsSaveBlock);
    w.AddRaw("empty2.dat", {}, vorn_tools::kCrfsZlib);
    // A save block around no bytes: it has its header but no payload, unlike empty1.dat, which
    // lacks even the header.
    w.AddRaw("head.dat", vorn_tools::WrapSaveBlock({}, 3), vorn_tools::kCrfsSaveBlock);
    Bytes badBlock = vorn_tools::WrapSaveBlock(B(kText), 5);
    // The block's header takes 5 bytes, so this flips one bit in payload byte 5 and leaves the
    // recorded check as it was.
    badBlock[10] ^= 0x10;
    w.AddRaw("badcrc.dat", badBlock, vorn_tools::kCrfsSaveBlock);
    Bytes badZlib = vorn_tools::ZlibCompress(B(big));
    badZlib[badZlib.size() / 2] ^= 0xFF;
    w.AddRaw("badzlib.dat", badZlib, vorn_tools::kCrfsZlib);
    // Only the first 20 bytes are kept, so the stream stops before its end marker and checksum.
    w.AddRaw("cutzlib.dat", Bytes(badZlib.begin(), badZlib.begin() + 20), vorn_tools::kCrfsZlib);
    w.AddRaw("gzip.dat", OtherDeflate(B(big), 31), vorn_tools::kCrfsZlib);
    w.AddRaw("raw.dat", OtherDeflate(B(big), -15), vorn_tools::kCrfsZlib);
    w.AddRaw("seven.dat", B("x"), 7);
    w.AddRaw("seven0.dat", {}, 7);
    // AddRaw takes a repeated name, where AddFile would throw. The reader is expected to give the
    // later entry, "second".
    w.AddRaw("twice.dat", B("first"), vorn_tools::kCrfsStored);
    w.AddRaw("twice.dat", B("second"), vorn_tools::kCrfsStored);
    w.AddRaw("past0.dat", B("abc"), vorn_tools::kCrfsStored);
    // Overrides go to the last entry of the last group, so each must directly follow its AddRaw,
    // and .dat must stay the newest group. This offset is 256 MiB, far past the end of the file.
    w.Groups().back().entries.back().offsetOverride = 0x10000000u;
    w.AddRaw("long0.dat", B("abc"), vorn_tools::kCrfsStored);
    w.Groups().back().entries.back().storedSizeOverride = 0x100000u;
    w.AddRaw("past2.dat", vorn_tools::ZlibCompress(B(big)), vorn_tools::kCrfsZlib);
    w.Groups().back().entries.back().storedSizeOverride = 0x7FFFFFF0u;
    path = WriteArchive(dir, "main.cr", w);
    big_ = big;
    ASSERT_TRUE(fs.Open(path));
  }

  // The ASSERT macros leave only this function, so a failing case does not keep the caller's loop
  // from trying the rest. The throwing case is handled first because it yields no stream to look
  // at.
  void Check(const EntryCase& c) {
    SCOPED_TRACE(c.name);
    StreamPtr s;
    if (c.answer == Answer::Raises) {
      EXPECT_THROW(fs.OpenFile(c.name), CException);
      return;
    }
    ASSERT_NO_THROW(s = fs.OpenFile(c.name));
    if (c.answer == Answer::Empty) {
      EXPECT_FALSE(s);
      return;
    }
    ASSERT_TRUE(s);
    if (c.answer == Answer::Invalid) {
      EXPECT_TRUE(s->IsInvalid());
      char b;
      EXPECT_FALSE(s->Read(&b, 1));
      return;
    }
    EXPECT_FALSE(s->IsInvalid());
    EXPECT_EQ(s->GetStreamType(), c.streamType);
    EXPECT_EQ(s->GetSize(), c.content.size());
    EXPECT_EQ(ReadAll(s), c.content);
  }

  // Members are destroyed in reverse order, so fs goes before the folder that holds its archive.
  // Keep dir declared ahead of fs.
  vorn_test::TempDir dir;
  std::string path;
  std::string big_;
  CRFileSystem fs;
};

// A path before the name is dropped, with either slash: "image00/bg02.ptx" and "x\bg02.ptx" both
// reach bg02.ptx. Case counts in both the base name and the extension, and "bg02" alone does not
// find the entry with an extension.
TEST_F(CrfsArchive, EveryDecodeTypeAndName) {
  const EntryCase cases[] = {
      {"bg02.ptx", Answer::Bytes, "texture bytes", 3},
      {"image00/bg02.ptx", Answer::Bytes, "texture bytes", 3},
      {"x\\bg02.ptx", Answer::Bytes, "texture bytes", 3},
      {"BG02.ptx", Answer::Empty, "", 0},
      {"bg02.PTX", Answer::Empty, "", 0},
      {"bg02", Answer::Empty, "", 0},
      {"block.tbl", Answer::Bytes, big_, 2},
      {"zlib.msh", Answer::Bytes, big_, 2},
      {"readme", Answer::Bytes, "no extension", 2},
      {"twice.dat", Answer::Bytes, "second", 3},
      {"missing.dat", Answer::Empty, "", 0},
  };
  for (const auto& c : cases) Check(c);
}

TEST_F(CrfsArchive, ADecodedEntryOpenedAgainIsTheSameAndIndependent) {
  // A pack's textures open it one after another: the decoded bytes are kept.
  StreamPtr first = fs.OpenFile("zlib.msh");
  StreamPtr second = fs.OpenFile("zlib.msh");
  ASSERT_TRUE(first && second);
  // Moves the first stream to position 4. If the two shared a position, the second would tell 4
  // and lose its first four bytes.
  char head[4] = {};
  ASSERT_TRUE(first->Read(head, 4));
  EXPECT_EQ(second->Tell(), 0u) << "each stream has its own position";
  EXPECT_EQ(ReadAll(second), big_);
  EXPECT_EQ(ReadAll(fs.OpenFile("readme")), "no extension");
  EXPECT_EQ(ReadAll(fs.OpenFile("zlib.msh")), big_) << "and after another entry";
}

// Each of these must give a usable stream of size 0, not a null pointer. The type follows how the
// entry was stored: the packer kept empty.wav as is, so it reports 3, while the raw entries keep
// their decode type and report 2.
TEST_F(CrfsArchive, EmptyEntriesOpenAsEmptyStreams) {
  const EntryCase cases[] = {
      {"empty.wav", Answer::Bytes, "", 3},
      {"empty1.dat", Answer::Bytes, "", 2},
      {"empty2.dat", Answer::Bytes, "", 2},
      {"head.dat", Answer::Bytes, "", 2},
  };
  for (const auto& c : cases) Check(c);
}

// The answer depends on the kind of damage. Data that cannot be decoded gives null, a stored range
// outside the file gives an invalid stream, and an unknown decode type throws, even for
// seven0.dat, which has no bytes. past2.dat also has a range that does not fit, but as a zlib
// entry it gives null.
TEST_F(CrfsArchive, DamagedEntries) {
  const EntryCase cases[] = {
      {"badcrc.dat", Answer::Empty, "", 0},
      {"badzlib.dat", Answer::Empty, "", 0},
      {"cutzlib.dat", Answer::Empty, "", 0},
      {"gzip.dat", Answer::Empty, "", 0},
      {"raw.dat", Answer::Empty, "", 0},
      {"past0.dat", Answer::Invalid, "", 0},
      {"long0.dat", Answer::Invalid, "", 0},
      {"past2.dat", Answer::Empty, "", 0},  // refused before any buffer is made
      {"seven.dat", Answer::Raises, "", 0},
      {"seven0.dat", Answer::Raises, "", 0},
  };
  for (const auto& c : cases) Check(c);
  // The table has already required the throw; this second open only looks at the message text.
  try {
    fs.OpenFile("seven.dat");
  } catch (const CException& e) {
    EXPECT_NE(std::string(e.what()).find("unknown DecodeType"), std::string::npos);
  }
}

TEST_F(CrfsArchive, DamagedEntryFallsThroughToTheFolders) {
  dir.WriteFile("loose/badcrc.dat", "loose copy");
  dir.WriteFile("loose/bg02.ptx", "loose texture");
  // One folder under two extensions makes two registrations.
  ASSERT_EQ(fs.GetFolderTable().AddFolderFiles(dir.Native() + "loose", ".dat;.ptx"), 2);
  Check({"badcrc.dat", Answer::Bytes, "loose copy", 1});
  Check({"bg02.ptx", Answer::Bytes, "texture bytes", 3});  // the archive comes first
}

TEST_F(CrfsArchive, HeaderIndexAndStoredBytes) {
  EXPECT_EQ(fs.GetHeaderA(), 7u);
  EXPECT_EQ(fs.GetHeaderB(), 9u);
  const auto& index = fs.GetIndex();
  ASSERT_TRUE(index.count("."));
  // Names without an extension are indexed under ".", and other extensions keep their dot in the
  // key.
  EXPECT_TRUE(index.at(".").count("readme"));
  EXPECT_EQ(index.at(".msh").at("zlib").decodeType, 2u);
  // For an entry the packer compressed, field2 holds the size of the plain content.
  EXPECT_EQ(index.at(".msh").at("zlib").field2, big_.size());

  // OpenStored takes the two index keys and returns the bytes undecoded, so the result is compared
  // with compressed data. The extension needs its dot: "msh" finds nothing.
  const StreamPtr stored = fs.OpenStored(".msh", "zlib");
  ASSERT_TRUE(stored);
  const Bytes expected = vorn_tools::ZlibCompress(B(big_), 9);
  EXPECT_EQ(ReadAll(stored), std::string(expected.begin(), expected.end()));
  EXPECT_FALSE(fs.OpenStored(".msh", "none"));
  EXPECT_FALSE(fs.OpenStored("msh", "zlib"));

  // Registers a folder first, so that the empty table after Close shows that Close cleared it.
  fs.GetFolderTable().AddFolderFiles("x", ".y");
  fs.Close();
  EXPECT_EQ(fs.GetHeaderA(), 0x10000u);
  EXPECT_TRUE(fs.GetIndex().empty());
  EXPECT_TRUE(fs.GetFolderTable().GetRegistrations().empty());
  EXPECT_FALSE(fs.OpenFile("bg02.ptx"));
}

TEST_F(CrfsArchive, StoredEntriesHoldTheirOwnHandle) {
  const StreamPtr a = fs.OpenFile("bg02.ptx");
  const StreamPtr b = fs.OpenFile("zlib.msh");  // moves the archive's own handle
  ASSERT_TRUE(a && b);
  EXPECT_EQ(ReadAll(a), "texture bytes");
  // "texture " is 8 characters long, so reading from there leaves "bytes".
  ASSERT_TRUE(a->Seek(8, FILE_BEGIN));
  EXPECT_EQ(ReadAll(a), "bytes");
}

TEST(CrfsOpen, DamagedArchivesAreRefused) {
  vorn_test::TempDir dir;
  CrfsWriter w;
  w.AddFile("a.txt", B("alpha"), vorn_tools::kCrfsZlib);
  w.AddFile("b.txt", B("beta"), vorn_tools::kCrfsStored);
  const Bytes good = w.Build();
  // Works on a copy, so every case starts from the same sound image with a single byte changed.
  auto patched = [&](size_t at, uint8_t x) {
    Bytes b = good;
    b[at] ^= x;
    return b;
  };
  // The index size is a little-endian number in bytes 12 to 15: 0xFFFFFF00 is written as 00 FF FF
  // FF. The index block itself starts at byte 16.
  auto withIndexSize = [&](uint32_t n) {
    Bytes b = good;
    for (int i = 0; i < 4; ++i) b[12 + i] = static_cast<uint8_t>(n >> (8 * i));
    return b;
  };
  const struct {
    const char* what;
    std::optional<Bytes> image;  // none: no file at all
  } cases[] = {
      {"missing file", std::nullopt},
      {"empty file", Bytes{}},
      {"wrong magic", patched(0, 0x20)},
      {"short header", Bytes(good.begin(), good.begin() + 10)},
      {"ends inside the index", Bytes(good.begin(), good.begin() + 30)},
      {"index CRC broken", patched(16, 1)},
      {"index byte changed", patched(24, 0x80)},
      {"index size 0", withIndexSize(0)},
      {"index size past the end", withIndexSize(0xFFFFFF00u)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CRFileSystem fs;
    fs.GetFolderTable().AddFolderFiles("x", ".y");
    const std::string path = dir.Native() + "bad.cr";
    // Every case uses the same file name, so the previous image has to go or the case without a
    // file would depend on its place in the table.
    std::remove(path.c_str());
    if (c.image) dir.WriteFile("bad.cr", std::string(c.image->begin(), c.image->end()));
    EXPECT_FALSE(fs.Open(path));
    EXPECT_FALSE(fs.IsArchiveOpen());
    EXPECT_TRUE(fs.GetFolderTable().GetRegistrations().empty());
    // The same object opens a good archive afterwards.
    const std::string goodPath = dir.WriteFile("good.cr", std::string(good.begin(), good.end())).string();
    ASSERT_TRUE(fs.Open(goodPath));
    EXPECT_EQ(ReadAll(fs.OpenFile("a.txt")), "alpha");
  }
}

// The reader replaces the whole earlier group and does not merge the two: only.ptx is gone,
// later.ptx is found, and the .msh group between them is untouched.
TEST(CrfsOpen, RepeatedGroupReplacesTheEarlierOne) {
  vorn_test::TempDir dir;
  CrfsWriter w;
  w.AddFile("only.ptx", B("in the first group"), vorn_tools::kCrfsStored);
  w.AddFile("x.msh", B("mesh"), vorn_tools::kCrfsStored);
  vorn_tools::CrfsGroup again{".ptx", {}};
  again.entries.emplace_back();
  again.entries.back().name = "later";
  again.entries.back().stored = B("in the second group");
  w.Groups().push_back(again);
  CRFileSystem fs;
  ASSERT_TRUE(fs.Open(WriteArchive(dir, "g.cr", w)));
  EXPECT_FALSE(fs.OpenFile("only.ptx"));
  EXPECT_EQ(ReadAll(fs.OpenFile("later.ptx")), "in the second group");
  EXPECT_EQ(ReadAll(fs.OpenFile("x.msh")), "mesh");
}

TEST(CrfsOpen, IndexClaimingMoreGroupsThanItHolds) {
  vorn_test::TempDir dir;
  CrfsWriter w;
  w.AddFile("a.txt", B("alpha"), vorn_tools::kCrfsStored);
  // Rewrite the index with a group count of 0xFFFFFFFF.
  Bytes image = w.Build();
  const uint32_t indexSize = image[12] | (image[13] << 8) | (image[14] << 16) | (image[15] << 24);
  Bytes index;
  // Skips the 5-byte block header and undoes the scrambling, whose pattern repeats every 8 payload
  // bytes: i = 13 is payload byte 8 and uses position 0 again.
  for (uint32_t i = 5; i < indexSize; ++i) index.push_back(vorn_tools::UnscrambleByte(image[16 + i], (i - 5) & 7));
  index[0] = index[1] = index[2] = index[3] = 0xFF;
  // Wrapping again gives the changed index a matching check; without it Open would refuse the
  // archive. The payload keeps its length, so the block fits the same place and the size field and
  // entry offsets still hold.
  const Bytes block = vorn_tools::WrapSaveBlock(index, 0);
  std::copy(block.begin(), block.end(), image.begin() + 16);
  dir.WriteFile("many.cr", std::string(image.begin(), image.end()));
  CRFileSystem fs;
  // Open must succeed with the one group that is there, so the claimed count alone may not decide
  // the outcome.
  ASSERT_TRUE(fs.Open(dir.Native() + "many.cr"));
  EXPECT_EQ(ReadAll(fs.OpenFile("a.txt")), "alpha");
}

}  // namespace
