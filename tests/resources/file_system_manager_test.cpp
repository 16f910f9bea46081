// Mount order: the first file system that yields a name wins, and a damaged
// entry does not hide the name in the file systems behind it.
#include <gtest/gtest.h>

#include "Common/vornException.h"
#include "Utility/vornFileSystemManager.h"
#include "formats/hostile_files.h"
#include "formats/save_block_writer.h"
#include "resource_helpers.h"

using resources_test::B;
using resources_test::ReadAll;
using resources_test::StreamPtr;
using resources_test::WriteArchive;
using vornSDK::Common::CException;
using vornSDK::Utility::CFileSystemManager;
using vornSDK::Utility::CRFileSystem;
using vornSDK::VTL::smart_ptr;
using vorn_tools::CrfsWriter;

namespace {

// Mounts several file systems in one manager and asks for names that exist in one, several or none
// of them. Mount opens an archive, the manager asks its file systems in the order they were added,
// and the content that comes back shows which one answered. To make that visible, a name that is
// present more than once has different content in each place. Damaged entries in the first archive
// show when the search goes on to the next one and what is returned when nothing else has the
// name.
smart_ptr<CRFileSystem> Mount(const std::string& path) {
  smart_ptr<CRFileSystem> fs(new CRFileSystem);
  EXPECT_TRUE(fs->Open(path)) << path;
  return fs;
}

TEST(FileSystemManager, EmptyAndDuplicateMounts) {
  CFileSystemManager manager;
  EXPECT_FALSE(manager.OpenByName("bg02.ptx"));
  smart_ptr<CRFileSystem> fs(new CRFileSystem);
  // A file system with no archive open can be mounted. The same pointer a second time and a null
  // pointer are both refused and leave the list as it was.
  EXPECT_TRUE(manager.AddFileSystem(fs));
  EXPECT_FALSE(manager.AddFileSystem(fs));
  EXPECT_FALSE(manager.AddFileSystem(smart_ptr<CRFileSystem>()));
  EXPECT_EQ(manager.GetFileSystems().size(), 1u);
}

// bg02.ptx is in both archives and in the loose folder, so "from ext" can come only from the first
// mount. The other names are in one place each and show that a miss passes the search on.
TEST(FileSystemManager, FirstMountedWins) {
  vorn_test::TempDir dir;
  CrfsWriter ext, main;
  ext.AddFile("bg02.ptx", B("from ext"), vorn_tools::kCrfsZlib);
  main.AddFile("bg02.ptx", B("from main"), vorn_tools::kCrfsStored);
  main.AddFile("only_main.tbl", B("main table"), vorn_tools::kCrfsSaveBlock);
  dir.WriteFile("vo/voice.wav", "loose voice");
  dir.WriteFile("vo/bg02.ptx", "loose texture");

  CFileSystemManager manager;
  ASSERT_TRUE(manager.AddFileSystem(Mount(WriteArchive(dir, "ext00.cr", ext))));
  ASSERT_TRUE(manager.AddFileSystem(Mount(WriteArchive(dir, "main.cr", main))));
  smart_ptr<CRFileSystem> loose(new CRFileSystem);
  // The count returned is of registrations, one per folder and extension. The all-ones depth sets
  // no limit.
  ASSERT_GE(loose->GetFolderTable().OpenFolder(dir.Native() + "vo", ".ptx;.wav;", 0xFFFFFFFFu), 1);
  ASSERT_TRUE(manager.AddFileSystem(loose));

  const struct {
    const char* name;
    const char* content;  // null: not found
  } cases[] = {
      {"bg02.ptx", "from ext"},
      {"only_main.tbl", "main table"},
      {"voice.wav", "loose voice"},
      {"absent.wav", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const StreamPtr s = manager.OpenByName(c.name);
    if (!c.content) {
      EXPECT_FALSE(s);
      continue;
    }
    ASSERT_TRUE(s);
    EXPECT_EQ(ReadAll(s), c.content);
  }
}

// The first three names are each damaged in another way, and a good copy lies in the archive
// behind. Opened directly, such entries give null, an exception and an invalid stream, and the
// manager has to get past all three.
TEST(FileSystemManager, DamagedEntryDoesNotStopTheLookup) {
  vorn_test::TempDir dir;
  CrfsWriter broken, good;
  vorn_tools::Bytes block = vorn_tools::WrapSaveBlock(B("old"), 1);
  // Byte 6 lies behind the 5-byte block header, so one payload bit changes and the check no longer
  // matches.
  block[6] ^= 1;
  broken.AddRaw("crc.tbl", block, vorn_tools::kCrfsSaveBlock);
  broken.AddRaw("type.tbl", B("x"), 7);
  broken.AddRaw("past.tbl", B("abc"), vorn_tools::kCrfsStored);
  broken.Groups().back().entries.back().offsetOverride = 0x01000000u;
  // The two "lone" names are left out of the good archive on purpose, so no later file system can
  // answer for them.
  broken.AddRaw("lonely.tbl", B("x"), 9);
  broken.AddRaw("lonepast.tbl", B("abc"), vorn_tools::kCrfsStored);
  broken.Groups().back().entries.back().storedSizeOverride = 0x01000000u;
  for (const char* name : {"crc.tbl", "type.tbl", "past.tbl"}) good.AddFile(name, B(std::string("good ") + name));

  CFileSystemManager manager;
  ASSERT_TRUE(manager.AddFileSystem(Mount(WriteArchive(dir, "ext01.cr", broken))));
  ASSERT_TRUE(manager.AddFileSystem(Mount(WriteArchive(dir, "main.cr", good))));
  for (const char* name : {"crc.tbl", "type.tbl", "past.tbl"}) {
    SCOPED_TRACE(name);
    StreamPtr s;
    ASSERT_NO_THROW(s = manager.OpenByName(name));
    ASSERT_TRUE(s);
    EXPECT_EQ(ReadAll(s), std::string("good ") + name);
  }
  // Found nowhere else: the damage itself is the answer.
  EXPECT_THROW(manager.OpenByName("lonely.tbl"), CException);
  // The invalid stream itself is returned here; a null pointer would say that the name is unknown.
  const StreamPtr invalid = manager.OpenByName("lonepast.tbl");
  ASSERT_TRUE(invalid);
  EXPECT_TRUE(invalid->IsInvalid());
}

TEST(FileSystemManager, ZlibEntriesInflateToWhatTheyHoldUpToTheArchivesCeiling) {
  // 1.5 GiB of zeros in a 1.5 MB stream: refused at the ceiling, and the next
  // archive is asked. The recorded size is another packer's business: 0 or
  // below the inflated size, the entry still opens.
  vorn_test::TempDir dir;
  CrfsWriter bomb, good;
  // 1536 shifted left by 20 is 1,610,612,736 bytes, which still fits in 32 bits, so it is the
  // ceiling that refuses it and not an overflowing size.
  bomb.AddRaw("zeros.tbl", vorn_tools::ZerosZlibStream(1536ull << 20), vorn_tools::kCrfsZlib);
  bomb.AddRaw("unsized.tbl", vorn_tools::ZlibCompress(vorn_tools::Bytes(100, 7)), vorn_tools::kCrfsZlib);
  bomb.Groups().back().entries.back().field2 = 0;
  bomb.AddRaw("under.tbl", vorn_tools::ZlibCompress(vorn_tools::Bytes(101, 7)), vorn_tools::kCrfsZlib);
  // Records 100 for content of 101 bytes. The good archive also has this name, so getting the 101
  // bytes back proves that the first archive answered.
  bomb.Groups().back().entries.back().field2 = 100;
  good.AddFile("zeros.tbl", B("good zeros"));
  good.AddFile("under.tbl", B("good under"));

  CFileSystemManager manager;
  ASSERT_TRUE(manager.AddFileSystem(Mount(WriteArchive(dir, "ext01.cr", bomb))));
  ASSERT_TRUE(manager.AddFileSystem(Mount(WriteArchive(dir, "main.cr", good))));
  const struct {
    const char* name;
    std::string content;
  } cases[] = {{"zeros.tbl", "good zeros"}, {"unsized.tbl", std::string(100, 7)}, {"under.tbl", std::string(101, 7)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const StreamPtr s = manager.OpenByName(c.name);
    ASSERT_TRUE(s);
    EXPECT_EQ(ReadAll(s), c.content);
  }
}

}  // namespace
