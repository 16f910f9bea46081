// The enemy book: entries from the monster data, its own file with records
// this program has no monster for, the 9999 cap, damage, the backup and saves
// that fail.
#include <gtest/gtest.h>
#include <windows.h>

#include <platform/paths.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "EnemyBookManager/TEnemyBookManager.h"
#include "Global/SaveFileIo.h"
#include "Interface/TInterfaceManager.h"
#include "Status/TStatusManager.h"
#include "formats/save_file_writer.h"
#include "support/game/headless_game.h"

namespace {

using vorn_tools::Bytes;
using vorn_tools::EnemyBookRecord;

// Runs the enemy book inside a started game, with its real save folder, and checks what it loads,
// counts and writes. The first GetEnemyBookManager call builds the book from the monster table and
// then reads saveeb.dat, or its backup if that is damaged. Monsters and files must therefore be in
// place before that call. Reset drops the book, so the next call reads the disk again. Trouble
// shows up as message boxes and as notices on the banner.
class EnemyBookTest : public ::testing::Test {
 protected:
  // The book is built in the started game, whose folder is the current one.
  void SetUp() override {
    // A fatal failure here also keeps the test body from running, so no test works on a game that
    // didn't start.
    ASSERT_TRUE(game.Start());
    // The book of these monsters alone, not of the sample's.
    GetStatusManager()->GetMonsterDataTable().clear();
    // Five monsters make three entries, 5, 150 and 300: book number 0 gets none, and the second
    // monster with number 5 is passed over.
    AddMonster(10, 5, "スライム");
    AddMonster(11, 150, "ゴーレム");
    AddMonster(12, 0, "no page");
    AddMonster(13, 5, "a later monster with book number 5");
    AddMonster(14, 300, "ドラゴン");
  }
  // The table is keyed by monster id, so a repeated id replaces the monster, while a repeated book
  // number leaves both in the table.
  void AddMonster(uint32_t id, uint32_t bookNumber, const char* name) {
    vornSDK::VTL::smart_ptr<TMonsterData> monster(new TMonsterData);
    monster->MonsterId = id;
    monster->BookNumber = bookNumber;
    monster->Name = name;
    GetStatusManager()->GetMonsterDataTable()[id] = monster;
  }
  std::filesystem::path Book() const { return game.GameFolder() / "save" / "saveeb.dat"; }
  std::filesystem::path Backup() const { return game.GameFolder() / "save" / "saveeb.dat.bak"; }
  // The folder must exist already: opening a stream creates the file but not its directory.
  void Write(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  // A file that doesn't exist reads as empty bytes.
  Bytes Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  Bytes BookFile(const std::vector<EnemyBookRecord>& records) {
    return vorn_tools::SaveFileBytes(vorn_tools::EnemyBookPayload(records));
  }
  // What the game's reader makes of a file's bytes.
  Bytes Payload(const Bytes& file) {
    const vornSDK::Common::ByteBuffer buffer = vornSDK::Common::NewByteBuffer(
        static_cast<uint32_t>(file.size()), static_cast<uint32_t>(file.size()));
    std::copy(file.begin(), file.end(), buffer.get());
    vornSDK::Common::ByteBuffer payload;
    std::string fault;
    // A file the reader rejects gives an empty payload, which can't equal the records a test
    // expects.
    if (!DecodeSavePayload(buffer, payload, fault)) return {};
    return Bytes(payload.get(), payload.get() + payload.size());
  }
  // The notices waiting on the banner, the first of them as it comes up.
  size_t NoticeCount() { return GetInterfaceManager()->GetNoticeBanner().GetWaitingCount(); }
  // The update takes the notice off the waiting list, so the count has to be checked before this
  // is called.
  std::string FirstNotice() {
    TNoticeBanner& banner = GetInterfaceManager()->GetNoticeBanner();
    banner.Update();
    return banner.GetCurrentText();
  }
  // The boxes add up over the whole test, so later checks compare totals, not new boxes.
  std::vector<platform::ScriptedMessageBoxBackend::Box> Boxes() { return game.Boxes().Boxes(); }

  vorn_test::HeadlessGame game;
};

TEST_F(EnemyBookTest, EntriesComeFromTheMonsterData) {
  TEnemyBookManager* book = GetEnemyBookManager();
  ASSERT_EQ(book->GetAllEntries().size(), 3u);
  EXPECT_EQ(book->GetEntry(5)->GetMonster()->MonsterId, 10u) << "the earlier monster keeps the number";
  EXPECT_EQ(book->GetEntry(150)->GetDefeatCount(), 0);
  EXPECT_EQ(book->GetEntry(1), nullptr);
  // A book file that isn't there is no fault and raises no box.
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(EnemyBookTest, DefeatsStopAt9999) {
  TEnemyBookEntry* entry = GetEnemyBookManager()->GetEntry(5);
  entry->SetDefeatCount(9998);
  EXPECT_EQ(entry->AddDefeat(), 9999);
  EXPECT_EQ(entry->AddDefeat(), 9999);
  EXPECT_EQ(entry->GetDefeatCount(), 9999);
}

TEST_F(EnemyBookTest, RangesPagesAndCounts) {
  // 99 and 100, and 205 and 206, lie on either side of the range borders. Range 0 gets 1, 5 and
  // 99, range 1 gets 100, 150 and 205, and range 2 gets 206 and 300.
  AddMonster(20, 99, "a");
  AddMonster(21, 100, "b");
  AddMonster(22, 205, "c");
  AddMonster(23, 206, "d");
  AddMonster(24, 1, "e");
  TEnemyBookManager* book = GetEnemyBookManager();
  TEnemyBookManager::EntryView view;
  EXPECT_EQ(book->GetEntries(view, 0, 0, 0), 3u);
  EXPECT_EQ(view.begin()->first, 1u);
  EXPECT_EQ(book->GetEntries(view, 1, 0, 0), 3u);
  // One entry, the second of 100, 150 and 205. A last argument of 0, as above, sets no limit.
  EXPECT_EQ(book->GetEntries(view, 1, 1, 1), 1u);
  EXPECT_EQ(view.begin()->first, 150u);
  EXPECT_EQ(book->GetEntries(view, 2, 0, 5), 2u);
  // Starting beyond the last entry empties the view, which still held entries from the call
  // before.
  EXPECT_EQ(book->GetEntries(view, 0, 5, 0), 0u);
  EXPECT_TRUE(view.empty());
  EXPECT_EQ(book->GetEntries(view, 3, 0, 0), 0u);
}

TEST_F(EnemyBookTest, FileRecordsApplyAndForeignOnesStayInOrder) {
  // No monster here has number 400 or 2. Those records are kept aside, so saving doesn't lose
  // them, and the second 400 is ignored.
  Write(Book(), BookFile({{400, 7, 1, 0, 1}, {150, 12, 0, 1, 0}, {2, 3, 0, 0, 0}, {400, 9, 0, 0, 0}}));
  TEnemyBookManager* book = GetEnemyBookManager();
  EXPECT_EQ(book->GetEntry(150)->GetDefeatCount(), 12);
  EXPECT_EQ(book->GetEntry(150)->drop2, 1);
  ASSERT_EQ(book->GetForeignRecords().size(), 2u);
  EXPECT_EQ(book->GetForeignRecords().at(400)->defeatCount, 7) << "the first record of a number stays";
  book->GetEntry(300)->AddDefeat();
  book->Save();
  // Own entries first in ascending number, then the foreign records.
  const Bytes expected = vorn_tools::EnemyBookPayload(
      {{5, 0, 0, 0, 0}, {150, 12, 0, 1, 0}, {300, 1, 0, 0, 0}, {2, 3, 0, 0, 0}, {400, 7, 1, 0, 1}});
  EXPECT_EQ(Payload(Read(Book())), expected);
  TEnemyBookManager::Reset();
  EXPECT_EQ(GetEnemyBookManager()->GetEntry(300)->GetDefeatCount(), 1) << "the new file reads back";
  EXPECT_EQ(Read(Backup()), BookFile({{400, 7, 1, 0, 1}, {150, 12, 0, 1, 0}, {2, 3, 0, 0, 0}, {400, 9, 0, 0, 0}}))
      << "the old file became the backup";
}

TEST_F(EnemyBookTest, NoFileMeansAnEmptyBookAndNoBackupOnTheFirstSave) {
  GetEnemyBookManager()->GetEntry(5)->AddDefeat();
  GetEnemyBookManager()->Save();
  EXPECT_TRUE(std::filesystem::exists(Book()));
  EXPECT_FALSE(std::filesystem::exists(Backup()));
  // The temporary file must not be left behind after a save.
  EXPECT_FALSE(std::filesystem::exists(game.GameFolder() / "save" / "saveeb.dat.tmp"));
  EXPECT_EQ(NoticeCount(), 0u);
}

TEST_F(EnemyBookTest, DamagedBookIsReadFromItsBackup) {
  const Bytes good = BookFile({{5, 40, 1, 1, 0}});
  Write(Backup(), good);
  // The counts differ, 41 here and 40 in the backup, so the result shows which file was read.
  // Falling back to a whole backup is silent.
  Write(Book(), vorn_tools::FlipByte(BookFile({{5, 41, 1, 1, 1}}), 9));
  EXPECT_EQ(GetEnemyBookManager()->GetEntry(5)->GetDefeatCount(), 40);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(EnemyBookTest, DamageWithoutAWholeBackupKeepsWhatWasReadAndSaysSo) {
  // The payload ends inside its third record.
  const Bytes payload = vorn_tools::EnemyBookPayload({{5, 40, 1, 0, 0}, {150, 8, 0, 0, 0}, {300, 2, 0, 0, 0}});
  // The payload is cut before it is wrapped, so the wrapper fits the shortened bytes and the fault
  // appears only while the records are read. By then 5 and 150 have been applied, and 300 keeps 0.
  Write(Book(), vorn_tools::SaveFileBytes(vorn_tools::CutBytes(payload, payload.size() - 4)));
  TEnemyBookManager* book = GetEnemyBookManager();
  EXPECT_EQ(book->GetEntry(5)->GetDefeatCount(), 40);
  EXPECT_EQ(book->GetEntry(150)->GetDefeatCount(), 8);
  EXPECT_EQ(book->GetEntry(300)->GetDefeatCount(), 0);
  const auto shown = Boxes();
  ASSERT_EQ(shown.size(), 2u);
  // Only the start of the caption is compared; what follows the bracket is left open.
  EXPECT_EQ(shown[0].caption.rfind("exception CatchHandler TEnemyBookManager.cpp(", 0), 0u) << shown[0].caption;
  EXPECT_EQ(shown[1].text, "ﾓﾝｽﾀｰ辞典のﾛｰﾄﾞに失敗しました");
  EXPECT_EQ(shown[1].caption, "Tolvek");
  EXPECT_EQ(shown[1].style, static_cast<UINT>(MB_ICONERROR | MB_SYSTEMMODAL | MB_TOPMOST));
  // The next save replaces the damaged file, which becomes the backup.
  const Bytes damaged = Read(Book());
  book->Save();
  EXPECT_EQ(Read(Backup()), damaged);
  TEnemyBookManager::Reset();
  EXPECT_EQ(GetEnemyBookManager()->GetEntry(150)->GetDefeatCount(), 8);
}

TEST_F(EnemyBookTest, AnEmptyBookFileNoLongerBlocksSaving) {
  Write(Book(), {});
  TEnemyBookManager* book = GetEnemyBookManager();
  // There is no backup to turn to, so the same two boxes appear as for a cut file. The book still
  // starts, and the save below replaces the empty file.
  EXPECT_EQ(Boxes().size(), 2u) << "an empty file is damage";
  book->GetEntry(5)->AddDefeat();
  book->Save();
  EXPECT_EQ(NoticeCount(), 0u);
  TEnemyBookManager::Reset();
  EXPECT_EQ(GetEnemyBookManager()->GetEntry(5)->GetDefeatCount(), 1);
}

TEST_F(EnemyBookTest, FailedSavesLoseNothing) {
  Write(Book(), BookFile({{5, 3, 0, 0, 0}}));
  // A read-only book file cannot be replaced: the box, the notice, the old
  // file as it was.
  std::filesystem::permissions(Book(), std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
  TEnemyBookManager* book = GetEnemyBookManager();
  EXPECT_EQ(book->GetEntry(5)->GetDefeatCount(), 3) << "a read-only book still reads";
  book->GetEntry(5)->AddDefeat();
  // The count in memory is now 4 while the file says 3, so a save that got through would change
  // these bytes.
  const Bytes old = Read(Book());
  book->Save();
  EXPECT_EQ(Read(Book()), old);
  ASSERT_EQ(Boxes().size(), 1u);
  ASSERT_EQ(NoticeCount(), 1u);
  EXPECT_EQ(FirstNotice(), "モンスター辞典のｾｰﾌﾞに失敗");
  EXPECT_FALSE(std::filesystem::exists(game.GameFolder() / "save" / "saveeb.dat.tmp"));

  // A backup that cannot be written: only the notice, nothing written.
  std::filesystem::permissions(Book(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  // The backup exists by now because the first failed save made it before trying to replace the
  // book; on a missing file this call would throw.
  std::filesystem::permissions(Backup(), std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
  const Bytes backup = Read(Backup());
  book->Save();
  EXPECT_EQ(Read(Book()), old);
  EXPECT_EQ(Read(Backup()), backup);
  // Still the one box of the first failure: a backup that can't be written raises only a notice.
  EXPECT_EQ(Boxes().size(), 1u);
  // The first notice left the waiting list when its text was read, so this one comes from the
  // second save.
  EXPECT_EQ(NoticeCount(), 1u) << "one more forced notice";
}

}  // namespace
