// The three flag scopes, the night's rest and the event block of the save
// file through the save and load hooks.
#include <gtest/gtest.h>

#include "Common/vornMemoryStream.h"
#include "Field/TFieldManager.h"
#include "Field/TFieldObjectManager.h"
#include "event_fixture.h"
#include "formats/event_block_writer.h"
#include "formats/save_file_writer.h"
#include "support/memory_stream.h"

namespace event_test {
namespace {

class EventFlagsTest : public EventTest {
 protected:
  TEventManager& Manager() { return *GetEventManager(); }
  vorn_tools::Bytes Saved() {
    // The buffer starts at 64 bytes and doubles as needed. The copy is bounded by the stream's
    // size and not by its capacity, so unused room behind the last write does not get into the
    // comparison.
    vornSDK::Common::CMemoryStream stream(64, GENERIC_READ | GENERIC_WRITE, vornSDK::Common::CMemoryStream::GrowDouble);
    Manager().Save(stream);
    const auto* bytes = reinterpret_cast<const uint8_t*>(stream.GetBuffer().get());
    return vorn_tools::Bytes(bytes, bytes + stream.GetSize());
  }
};

TEST_F(EventFlagsTest, FlagsKeepTheirLow16BitsAndReadingCreatesNothing) {
  // 70000 does not fit 16 bits: 70000 - 65536 = 4464 is what stays.
  Manager().SetLocalFlag(5, 70000);
  EXPECT_EQ(Manager().GetLocalFlag(5), 4464);
  EXPECT_EQ(Manager().GetGlobalFlag(77), 0);
  EXPECT_TRUE(Manager().GetGlobalFlags().empty());
}

TEST_F(EventFlagsTest, FieldFlagsGoToTheCurrentMapsObjectManager) {
  // Without a map there is no object manager to hold the flag, so this write is dropped and not
  // kept back for the next map.
  TEventManager::SetFieldFlag(3, 1);
  EXPECT_EQ(TEventManager::GetFieldFlag(3), 0) << "no object manager: ignored";
  TFieldObjectManager* objects = GetFieldManager()->CreateObjectManager("dun01_01_00.bmap");
  TEventManager::SetFieldFlag(3, 0x10002);
  EXPECT_EQ(objects->GetFieldFlag(3), 2);
  EXPECT_EQ(TEventManager::GetFieldFlag(3), 2);
  GetFieldManager()->LeaveMap();
  EXPECT_EQ(TEventManager::GetFieldFlag(3), 0);
}

TEST_F(EventFlagsTest, TheNightsRestEmptiesTheDungeonScopeAndStepsTwoFlags) {
  struct Case {
    uint16_t before9006, before9007, after9006, after9007;
  };
  // In these rows a 2 steps down to 1, a 3 is cleared to 0, and a 1 or a 4 stays as it is, for
  // either flag.
  for (const Case& c : {Case{2, 3, 1, 0}, Case{4, 1, 4, 1}, Case{3, 2, 0, 1}}) {
    Manager().SetDungeonFlag(1, 1);
    Manager().SetGlobalFlag(9006, c.before9006);
    Manager().SetGlobalFlag(9007, c.before9007);
    Manager().ResetDungeonFlags();
    EXPECT_EQ(Manager().GetGlobalFlag(9006), c.after9006);
    EXPECT_EQ(Manager().GetGlobalFlag(9007), c.after9007);
    EXPECT_TRUE(Manager().GetDungeonFlags().empty());
  }
}

TEST_F(EventFlagsTest, SaveWritesTheBlockWithTheDerivedFlagsAsZero) {
  // The ids are set out of order on purpose: the block must list them ascending, 3, 993, 12000.
  for (const auto& [id, value] : {std::pair<uint32_t, uint16_t>{12000, 7}, {3, 1}, {993, 1}}) {
    Manager().SetGlobalFlag(id, value);
  }
  const vorn_tools::Bytes saved = Saved();
  EXPECT_EQ(saved, vorn_tools::EventBlock({{3, 1}, {993, 1}, {12000, 7}}));
  // Little-endian words: the count, then an id and a value for each flag, 4 + 3 * 8 = 28 bytes.
  // 0x03E1 is 993 and 0x2EE0 is 12000; both had a value above but are written as 0, while their
  // ids still count as entries.
  const vorn_tools::Bytes expected = {3, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0xE1, 3, 0, 0,
                                      0, 0, 0, 0, 0xE0, 0x2E, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(saved, expected) << "n 3, (3, 1), (993, 0), (12000, 0)";
}

TEST_F(EventFlagsTest, LoadResetsFirstAndKeepsTheLaterEntryOfAnId) {
  Manager().SetLocalFlag(1, 1);
  Manager().SetDungeonFlag(1, 1);
  Manager().SetGlobalFlag(50, 9);
  Manager().BeginEvent();
  // Id 40 comes twice and the later 5 wins; 0x10003 keeps its low 16 bits, 3. Flag 50 is not in
  // the block, so it must be gone after the load.
  auto stream = vorn_test::MemoryStreamOf(vorn_tools::EventFlagBlock({{40, 2}, {40, 5}, {41, 0x10003}}));
  Manager().Load(stream);
  EXPECT_EQ(Manager().GetGlobalFlags(), (TEventManager::FlagMap{{40, 5}, {41, 3}}));
  EXPECT_TRUE(Manager().GetLocalFlags().empty());
  EXPECT_TRUE(Manager().GetDungeonFlags().empty());
  EXPECT_FALSE(Manager().IsBusy());

  // The count promises an entry that the stream cannot deliver in full, and the load raises
  // instead of taking a partial one.
  auto cut = vorn_test::MemoryStreamOf(vorn_tools::CutBytes(vorn_tools::EventFlagBlock({{40, 2}}), 8));
  EXPECT_ANY_THROW(Manager().Load(cut)) << "a block cut short";
}

}  // namespace
}  // namespace event_test
