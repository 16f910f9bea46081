// The save file: save and load round trips, the backup, the layout, saves that
// fail without losing the old one, loads of missing, read-only, damaged and
// cut files that leave the game as it was; the new-game reset and the rest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "Common/vornMemoryStream.h"
#include "EnemyBookManager/TEnemyBookManager.h"
#include "Event/TEventManager.h"
#include "GameData/NewGameReset.h"
#include "GameData/SaveFile.h"
#include "Global/FieldClock.h"
#include "Global/GameState.h"
#include "Global/SaveFileIo.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "NightRest.h"
#include "Quest/TQuestManager.h"
#include "Shop/TShopManager.h"
#include "Status/TStatusManager.h"
#include "formats/save_file_writer.h"
#include "support/game/headless_game.h"

namespace {

using vorn_tools::Bytes;

// Every test gets its own fixture object and with it a freshly started game and game folder state.
// The helpers work on the raw files in the save folder, while SaveGame and LoadGame work on the
// global state. A typical test sets the state, saves, disturbs either the file or the state, and
// then compares.
class SaveFileTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the framework skip the test body, so no test runs on a game that
  // did not start.
  void SetUp() override { ASSERT_TRUE(game.Start()); }

  std::filesystem::path File(const char* name = "save00.dat") const { return game.GameFolder() / "save" / name; }
  // A missing file reads as no bytes, just like an empty one. Tests that care about the difference
  // ask std::filesystem::exists.
  static Bytes Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  // Takes the whole file as stored and returns the decoded payload. A file that cannot be decoded
  // gives an empty result, so callers check for that before they compare two payloads.
  static Bytes Payload(const Bytes& file) {
    const auto buffer = vornSDK::Common::NewByteBuffer(static_cast<uint32_t>(file.size()),
                                                        static_cast<uint32_t>(file.size()));
    std::copy(file.begin(), file.end(), buffer.get());
    vornSDK::Common::ByteBuffer payload;
    std::string fault;
    if (!DecodeSavePayload(buffer, payload, fault)) return {};
    return Bytes(payload.get(), payload.get() + payload.size());
  }
  // Only the owner's write permission is taken away or given back. Tests that set it around a save
  // lift it again before they go on, so that the file can be replaced afterwards.
  static void SetReadOnly(const std::filesystem::path& file, bool readOnly) {
    std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                                 readOnly ? std::filesystem::perm_options::remove : std::filesystem::perm_options::add);
  }

  // A state to save: the shell's values and something in each manager that
  // keeps state so far.
  void MakeState() {
    // The values differ from those of a new game (day 0, help flag 1, shop level 1, money 200), so
    // a load that restored nothing would be noticed. A value changed here must be changed in
    // ExpectState and in the layout test too.
    DayCounter = 12;
    MinimapMode = 2;
    HelpFlag = 0;
    GetEventManager()->SetGlobalFlag(3, 7);
    // ExpectState does not look at this flag. The layout test finds it in the event block.
    GetEventManager()->SetGlobalFlag(9006, 2);
    GetShopManager()->SetExperience(345);
    GetShopManager()->SetLevel(3);
    GetQuestManager()->acceptedId = 8;
    GetQuestManager()->board = {2, 5};
    GetStatusManager()->GetHeroStatus()->SetMoney(4321);
  }
  void ExpectState() {
    EXPECT_EQ(DayCounter, 12u);
    EXPECT_EQ(MinimapMode, 2);
    EXPECT_EQ(HelpFlag, 0);
    EXPECT_EQ(GetEventManager()->GetGlobalFlag(3), 7);
    EXPECT_EQ(GetShopManager()->GetExperience(), 345u);
    EXPECT_EQ(GetShopManager()->GetLevel(), 3);
    EXPECT_EQ(GetQuestManager()->acceptedId, 8u);
    EXPECT_EQ(GetQuestManager()->board, (std::set<uint32_t>{2, 5}));
    EXPECT_EQ(GetStatusManager()->GetHeroStatus()->GetMoney(), 4321u);
  }
  // Notices waiting on the banner, and the first of them as it comes up.
  size_t NoticeCount() { return GetInterfaceManager()->GetNoticeBanner().GetWaitingCount(); }
  // The update moves the banner on and brings up the first waiting notice. Tests therefore take
  // NoticeCount before they call this.
  std::string FirstNotice() {
    TNoticeBanner& banner = GetInterfaceManager()->GetNoticeBanner();
    banner.Update();
    return banner.GetCurrentText();
  }

  vorn_test::HeadlessGame game;
};

TEST_F(SaveFileTest, SaveThenLoadGivesTheStateBack) {
  MakeState();
  // At 25 milliseconds a frame, 40 frames make the 1000 expected of PlayTime below.
  game.Step(40);  // a second of play
  SaveGame();
  ASSERT_TRUE(std::filesystem::exists(File()));
  EXPECT_FALSE(std::filesystem::exists(File("save00.dat.bak"))) << "nothing to back up the first time";
  EXPECT_FALSE(std::filesystem::exists(File("save00.dat.tmp")));
  EXPECT_TRUE(std::filesystem::exists(File("saveeb.dat"))) << "the enemy book saves after it";
  EXPECT_EQ(PlayTime, 1000u);
  EXPECT_EQ(NoticeCount(), 0u);

  // The reset wipes the state, so that whatever ExpectState finds afterwards can only have come
  // from the file.
  ResetGameData();
  EXPECT_EQ(DayCounter, 0u);
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(3), 0);
  // These 500 milliseconds pass between the save and the load. They must not count: PlayTime is
  // still 1000 after the load.
  game.Step(20);
  ASSERT_TRUE(LoadGame()) << game.Log();
  ExpectState();
  EXPECT_EQ(PlayTime, 1000u);
  EXPECT_EQ(PlayTimeStart, game.Clock()) << "the play time counts on from the load";
  EXPECT_EQ(GetCurrentPlayTime(), 1000u);
  // Four more frames add 100 milliseconds to the 1000 that were loaded.
  game.Step(4);
  EXPECT_EQ(GetCurrentPlayTime(), 1100u);
  EXPECT_TRUE(ProbeSaveFile());
}

// The transporter's way back is kept for the session only: a save leaves it
// out, and a load, like a night's rest, forgets it.
TEST_F(SaveFileTest, TheTransportersReturnPointIsNotSavedAndALoadForgetsIt) {
  MakeState();
  SaveGame();
  // No frame is stepped between the two saves, so the play time in both payloads is the same and
  // the return point is the only thing that could make them differ.
  const Bytes without = Payload(Read(File()));
  ReturnPointMapName = "dun01_01_00.bmap";
  SaveGame();
  // Without this check two payloads that both failed to decode would be empty and compare as
  // equal.
  ASSERT_FALSE(without.empty());
  EXPECT_EQ(Payload(Read(File())), without);
  EXPECT_EQ(ReturnPointMapName, "dun01_01_00.bmap") << "the save changes nothing of the session";
  ASSERT_TRUE(LoadGame()) << game.Log();
  ExpectState();
  EXPECT_TRUE(ReturnPointMapName.empty());
}

TEST_F(SaveFileTest, TheFileHasTheLayoutOfItsWriter) {
  MakeState();
  SaveGame();
  const Bytes payload = Payload(Read(File()));
  // 38 is the 24 bytes of the header plus the 14 of the tail. The iterator arithmetic below would
  // leave the payload if it were shorter.
  ASSERT_GE(payload.size(), 38u);
  // Header: version 1, 1, 20 reserved zeros.
  EXPECT_EQ(Bytes(payload.begin(), payload.begin() + 24),
            (Bytes{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // Then the item manager's block (the new game's items) and the hero status.
  vornSDK::Common::CMemoryStream items(64, GENERIC_READ | GENERIC_WRITE, vornSDK::Common::CMemoryStream::GrowDouble);
  // The item block has no fixed size, so the manager writes it once more into memory. Its length
  // tells where the hero status begins: 24 bytes of header plus the block.
  GetItemManager()->Save(items);
  const Bytes itemBlock(items.GetBuffer().get(), items.GetBuffer().get() + items.GetSize());
  // The new game's items must really be in the block. With an empty one the comparison below would
  // prove little.
  ASSERT_GT(itemBlock.size(), vorn_tools::EmptyItemBlock().size());
  const auto hero = payload.begin() + 24 + static_cast<std::ptrdiff_t>(itemBlock.size());
  EXPECT_EQ(Bytes(payload.begin() + 24, hero), itemBlock);
  EXPECT_EQ(Bytes(hero, hero + 192), vorn_tools::HeroStatusBlock(4321, 28, 0x1));
  // The tail: day counter, minimap mode, help flag, play time, end words.
  const Bytes tail(payload.end() - 14, payload.end());
  // Least significant byte first: day 12 in four bytes, minimap mode 2 and help flag 0 in one
  // each, play time 0 in four because no frame was stepped, then two end words of 1 in two bytes
  // each, 14 in all.
  EXPECT_EQ(tail, (Bytes{12, 0, 0, 0, 2, 0, 0, 0, 0, 0, 1, 0, 1, 0}));
  // The shop, event, request and map window blocks come in their order before it.
  Bytes blocks;
  vorn_tools::PutBytes(blocks, vorn_tools::ShopBlock(345, 3));
  vorn_tools::PutBytes(blocks, vorn_tools::EventFlagBlock({{3, 7}, {9006, 2}}));
  vorn_tools::PutBytes(blocks, vorn_tools::QuestBlock(8, 1, {2, 5}, 0));
  // The sample's listed maps, not yet walked, by area: the tower's five
  // floors (one cell per 32 texels of their plans), then the well's two.
  vorn_tools::PutBytes(blocks, vorn_tools::MapWindowBlock({{"dun03_00_01.bmap", Bytes(12 * 23, 0)},
                                                           {"dun03_00_02.bmap", Bytes(30 * 27, 0)},
                                                           {"dun03_02_00.bmap", Bytes(24 * 32, 0)},
                                                           {"dun03_03_00.bmap", Bytes(25 * 37, 0)},
                                                           {"dun03_04_00.bmap", Bytes(17 * 14, 0)},
                                                           {"dun01_01_00.bmap", Bytes(16, 0)},
                                                           {"dun01_02_00.bmap", Bytes(16, 0)}}));
  // The place is counted back from the tail, so the blocks must end exactly where the tail begins.
  // Bytes between the hero status and the shop block are not compared here.
  EXPECT_EQ(Bytes(payload.end() - 14 - static_cast<std::ptrdiff_t>(blocks.size()), payload.end() - 14), blocks);
}

TEST_F(SaveFileTest, AFileMadeByTheWriterLoads) {
  vorn_tools::SaveGameContents contents;
  contents.shopBlock = vorn_tools::ShopBlock(77, 2);
  // Flag 40 is listed twice, with 2 and then with 5, to show which entry counts when an id is
  // repeated.
  contents.eventBlock = vorn_tools::EventFlagBlock({{40, 2}, {40, 5}, {10000, 1}});
  contents.heroStatusBlock = vorn_tools::HeroStatusBlock(999, 0, 0x1);
  contents.dayCounter = 4;
  contents.helpFlag = 0;
  contents.playTime = 123456;
  // The load and the probe differ here: LoadGame accepts this file, while ProbeSaveFile turns it
  // down at the end of the test.
  contents.version = 7;  // not checked by the load
  Write(File(), vorn_tools::SaveFileBytes(vorn_tools::SaveGamePayload(contents)));
  ASSERT_TRUE(LoadGame()) << game.Log();
  EXPECT_EQ(GetShopManager()->GetExperience(), 77u);
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(40), 5) << "a later entry of an id wins";
  EXPECT_EQ(GetStatusManager()->GetHeroStatus()->GetMoney(), 999u);
  EXPECT_EQ(DayCounter, 4u);
  EXPECT_EQ(HelpFlag, 0);
  EXPECT_EQ(PlayTime, 123456u);
  EXPECT_FALSE(ProbeSaveFile()) << "the title offers only version 1";
}

TEST_F(SaveFileTest, TheOldSaveBecomesTheBackupAndAnEmptyOneDoesNotBlock) {
  DayCounter = 1;
  SaveGame();
  // The bytes are kept from before the second save, because that save must move them unchanged
  // into the backup.
  const Bytes first = Read(File());
  DayCounter = 2;
  SaveGame();
  EXPECT_EQ(Read(File("save00.dat.bak")), first);
  // A save file of 0 bytes is no longer kept: the next save writes a new one.
  Write(File(), {});
  // Both the probe and the load must turn down an empty file, yet the save that follows replaces
  // it without any notice.
  EXPECT_FALSE(ProbeSaveFile());
  EXPECT_FALSE(LoadGame());
  DayCounter = 3;
  SaveGame();
  EXPECT_EQ(NoticeCount(), 0u);
  ResetGameData();
  ASSERT_TRUE(LoadGame());
  EXPECT_EQ(DayCounter, 3u);
}

TEST_F(SaveFileTest, ASaveThatCannotReplaceTheOldFileLosesNothing) {
  DayCounter = 5;
  SaveGame();
  const Bytes old = Read(File());
  // The save file itself is now read-only, so the backup can still be made from it but the new
  // file cannot take its place.
  SetReadOnly(File(), true);
  DayCounter = 6;
  GetEnemyBookManager();  // the book saves all the same
  // With the book's file gone, finding it again after the save proves that this very save wrote
  // it.
  std::filesystem::remove(File("saveeb.dat"));
  SaveGame();
  SetReadOnly(File(), false);
  EXPECT_EQ(Read(File()), old) << "the old save is whole";
  // The backup was made before the replacement failed, so day 5 now exists twice and day 6 is in
  // neither file.
  EXPECT_EQ(Read(File("save00.dat.bak")), old);
  const auto boxes = game.Boxes().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  // A result of 0 from rfind with start position 0 means that the caption begins with this text.
  // The line number after the bracket is left open.
  EXPECT_EQ(boxes[0].caption.rfind("exception CatchHandler SaveFile.cpp(", 0), 0u) << boxes[0].caption;
  ASSERT_EQ(NoticeCount(), 1u);
  EXPECT_EQ(FirstNotice(), "セーブ出来ませんでした");
  EXPECT_TRUE(std::filesystem::exists(File("saveeb.dat")));
  EXPECT_NE(game.Log().find("save00.dat: the file cannot be replaced"), std::string::npos) << game.Log();
}

TEST_F(SaveFileTest, AFailedBackupSavesNothing) {
  DayCounter = 5;
  SaveGame();
  // The first save makes no backup, so a second one is needed before there is a file to protect.
  SaveGame();  // makes the backup
  const Bytes old = Read(File());
  // This time it is the backup that cannot be written. The save must stop at that step, before it
  // touches save00.dat or the enemy book.
  SetReadOnly(File("save00.dat.bak"), true);
  DayCounter = 9;
  std::filesystem::remove(File("saveeb.dat"));
  SaveGame();
  SetReadOnly(File("save00.dat.bak"), false);
  EXPECT_EQ(Read(File()), old);
  EXPECT_EQ(NoticeCount(), 2u) << "two forced notices";
  EXPECT_EQ(FirstNotice(), "ﾊﾞｯｸｱｯﾌﾟﾌｧｲﾙの生成に失敗");
  EXPECT_FALSE(std::filesystem::exists(File("saveeb.dat"))) << "not even the enemy book";
  // A failed backup is reported by notices alone, unlike a failed replacement, which also shows a
  // box.
  EXPECT_TRUE(game.Boxes().Boxes().empty());
}

TEST_F(SaveFileTest, LoadsThatFailLeaveTheGameAsItWas) {
  vorn_tools::SaveGameContents contents;
  // These values differ from those of MakeState, so anything that a failing load let through would
  // show in ExpectState.
  contents.dayCounter = 40;
  contents.shopBlock = vorn_tools::ShopBlock(9, 9);
  contents.eventBlock = vorn_tools::EventFlagBlock({{3, 99}, {4, 1}});
  std::vector<size_t> ends;
  // The writer also fills in the offset at which each block of the payload ends. The cuts below
  // are made there.
  const Bytes payload = vorn_tools::SaveGamePayload(contents, &ends);
  const Bytes good = vorn_tools::SaveFileBytes(payload);

  struct Case {
    std::string name;
    Bytes file;
  };
  // These cases damage the file as a whole: no bytes, one changed byte, and the last three bytes
  // missing.
  std::vector<Case> cases = {{"empty", {}}, {"checksum", vorn_tools::FlipByte(good, 10)},
                             {"cut file", vorn_tools::CutBytes(good, good.size() - 3)}};
  // Here the payload is cut first and then wrapped into a complete file, so the load gets as far
  // as the blocks and runs out of data there. Each block is tried at its end and one byte short of
  // it. An offset equal to the full payload length would give an uncut file that loads, so the
  // list must not hold one.
  for (size_t i = 0; i < ends.size(); ++i) {
    cases.push_back({"cut at block end " + std::to_string(i),
                     vorn_tools::SaveFileBytes(vorn_tools::CutBytes(payload, ends[i]))});
    cases.push_back({"cut inside block " + std::to_string(i),
                     vorn_tools::SaveFileBytes(vorn_tools::CutBytes(payload, ends[i] - 1))});
  }
  // Changed only now, after payload and good were built, so the other cases keep their valid end
  // word.
  contents.endWord1 = 2;
  cases.push_back({"end word", vorn_tools::SaveFileBytes(vorn_tools::SaveGamePayload(contents))});

  MakeState();
  // The flags a load works out again (never saved), and those of the map.
  for (uint32_t id : {993u, 10000u, 11998u, 12000u}) GetEventManager()->SetGlobalFlag(id, 1);
  GetEventManager()->SetDungeonFlag(21, 2);
  GetEventManager()->SetLocalFlag(22, 3);
  // These are copies, not references, so they keep the flags as they were before the first load.
  const TEventManager::FlagMap flags = GetEventManager()->GetGlobalFlags();
  const TEventManager::FlagMap dungeonFlags = GetEventManager()->GetDungeonFlags();
  const TEventManager::FlagMap localFlags = GetEventManager()->GetLocalFlags();
  GetInterfaceManager()->fadeLevel = 0.5f;
  // A reset would set this flag back to 0. Finding 1 after each case shows that a failing load
  // does not begin by resetting the game.
  FieldStopFlag = 1;
  GetEnemyBookManager();
  // All cases run on the same game one after another, so a trace left by one load would also fail
  // the checks of those after it.
  for (const Case& c : cases) {
    Write(File(), c.file);
    EXPECT_FALSE(LoadGame()) << c.name;
    ExpectState();
    EXPECT_EQ(FieldStopFlag, 1) << c.name;
    EXPECT_EQ(GetEventManager()->GetGlobalFlags(), flags) << c.name;
    EXPECT_EQ(GetEventManager()->GetDungeonFlags(), dungeonFlags) << c.name;
    EXPECT_EQ(GetEventManager()->GetLocalFlags(), localFlags) << c.name;
  }
  const std::string log = game.Log();
  EXPECT_NE(log.find("./save/save00.dat: the file is empty"), std::string::npos) << log;
  EXPECT_NE(log.find("./save/save00.dat: the file is damaged"), std::string::npos) << log;
  EXPECT_NE(log.find("./save/save00.dat: end word 1: is not 1"), std::string::npos) << log;
  EXPECT_NE(log.find("not loaded; the game goes on as it was"), std::string::npos) << log;

  // Last comes the missing file, which must be turned down by both calls and leave the state alone
  // too.
  std::filesystem::remove(File());
  EXPECT_FALSE(LoadGame());
  EXPECT_FALSE(ProbeSaveFile());
  ExpectState();
}

TEST_F(SaveFileTest, AReadOnlySaveIsRefusedByTheLoadAndFreedByTheProbe) {
  MakeState();
  SaveGame();
  ResetGameData();
  SetReadOnly(File(), true);
  // The refused load must leave the reset state in place, hence day 0. The test never lifts the
  // mark itself: the second load succeeds only because the probe in between did so.
  EXPECT_FALSE(LoadGame());
  EXPECT_EQ(DayCounter, 0u);
  EXPECT_TRUE(ProbeSaveFile()) << "the probe clears the mark";
  EXPECT_TRUE(LoadGame());
  EXPECT_EQ(DayCounter, 12u);
}

TEST_F(SaveFileTest, TheNewGameResetKeepsTheEnemyBookAndTheFieldClock) {
  // Monster 7 is given book number 3 before the book is reset, so that the newly made book has an
  // entry 3 to count defeats in.
  GetStatusManager()->GetMonsterDataTable()[7] = vornSDK::VTL::smart_ptr<TMonsterData>(new TMonsterData);
  GetStatusManager()->GetMonsterDataTable()[7]->BookNumber = 3;
  TEnemyBookManager::Reset();
  GetEnemyBookManager()->GetEntry(3)->AddDefeat();
  SaveGame();
  // The file holds one defeat and the running book two. The count of 1 at the end shows that the
  // reset reads the book from its file again and neither keeps nor clears it.
  GetEnemyBookManager()->GetEntry(3)->AddDefeat();  // not saved
  for (int i = 0; i < 5; ++i) AdvanceFieldClock();
  MakeState();
  // Every flag is set to the opposite of its value after a reset, so one that the reset forgot
  // would fail its check.
  FieldStopFlag = GameOverFlag = MenuRequestFlag = HeldButtonLatch = 1;
  FieldControlFlag = ReturnItemFlag = 0;
  // The start value of this flag is 1. It is set to 0 to show that the reset leaves it alone.
  MapAllowedFlag = 0;
  ReturnPointMapName = "town.bmap";
  ResetGameData();
  EXPECT_EQ(DayCounter, 0u);
  EXPECT_EQ(MinimapMode, 0);
  EXPECT_EQ(HelpFlag, 1);
  EXPECT_EQ(FieldStopFlag, 0);
  EXPECT_EQ(GameOverFlag, 0);
  EXPECT_EQ(FieldControlFlag, 1);
  EXPECT_EQ(ReturnItemFlag, 1);
  EXPECT_TRUE(ReturnPointMapName.empty());
  EXPECT_EQ(MapAllowedFlag, 0) << "a field loop sets it when it starts";
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(3), 0);
  EXPECT_EQ(GetShopManager()->GetLevel(), 1);
  EXPECT_EQ(GetStatusManager()->GetHeroStatus()->GetMoney(), 200u);
  EXPECT_EQ(GetFieldClock(), 5u);
  EXPECT_EQ(GetEnemyBookManager()->GetEntry(3)->GetDefeatCount(), 1) << "read again from its file";
  EXPECT_EQ(PlayTime, 0u);
  EXPECT_EQ(PlayTimeStart, game.Clock());
}

TEST_F(SaveFileTest, ANightsRestPassesADay) {
  // The clock stands at 30 so that its return to 0 can be seen. The new-game reset, by contrast,
  // keeps the clock.
  for (int i = 0; i < 30; ++i) AdvanceFieldClock();
  ReturnPointMapName = "dun01_01_00.bmap";
  // The rest treats the two flags differently: 9006 goes from 2 to 1, while 9007 goes from 3 to 0.
  GetEventManager()->SetGlobalFlag(9006, 2);
  GetEventManager()->SetGlobalFlag(9007, 3);
  GetEventManager()->SetDungeonFlag(5, 1);
  RestOvernight();
  EXPECT_EQ(DayCounter, 1u);
  EXPECT_EQ(GetFieldClock(), 0u);
  EXPECT_TRUE(ReturnPointMapName.empty());
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(9006), 1);
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(9007), 0);
  EXPECT_EQ(GetEventManager()->GetDungeonFlag(5), 0);
  THeroStatus* hero = GetStatusManager()->GetHeroStatus();
  EXPECT_EQ(hero->GetHp(), hero->GetMaxHp()) << "healed in full";
  // A second night tells a fixed 1 from a countdown: flag 9006 stays at 1 and does not fall to 0.
  RestOvernight();
  EXPECT_EQ(DayCounter, 2u);
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(9006), 1) << "1 stays";
  EXPECT_EQ(GetFieldClock(), 0u);
}

}  // namespace
