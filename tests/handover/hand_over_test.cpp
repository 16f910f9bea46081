// The knight's hand-over: a failed import (no program, an item this chapter
// has no record of) tells so over the black screen and leaves the barracks
// to come up; a category that would overflow storage is named with its
// excess and nothing moves; otherwise flag 62 is set and the items are in
// storage before the first frame, a key item the hero holds dropped.
#include <gtest/gtest.h>

#include <string>

#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "Field/TFieldManager.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItemManager.h"
#include "handover_world.h"

namespace {

using handover_test::FillStorage;
using handover_test::InStorage;
using handover_test::OfClass;
using handover_test::Saved;
using handover_test::SavedMany;
using handover_test::WriteOtherChapter;
using script_kit::Matches;
using script_kit::Vocabulary;

// Sword and Dagger count towards the same category, so 250 of one and 10 of the other overflow
// together. DoorKey and Circle are the key items: the hero is given the first and lacks the
// second.
constexpr uint32_t Sword = 3200, Dagger = 3000, Ring = 4103, Cloth = 15050, Drill = 5101, Herb = 1;
constexpr uint32_t TwinSlash = 6101, Parry = 6201, DoorKey = 9001, Circle = 9701, PowerStone = 5001;
constexpr const char* Plate = "新米騎士ケルダンテ";
constexpr const char* Failed = ";20白亜の門編のデータのロードに失敗しました。";

// No actor enters and no camera is set on this road. It still ends on the same barracks entry,
// 1000, as the full talk does.
const char* const FailedBeats = R"(
  TSetMotionCommand(0,0,1); TSetMotionCommand(50001,0,1)
  window only in; line ";20白亜の門編のデータのロードに失敗しました。"; page end; barrier; F(1,0)
  scene change "hus00f_10_00.bmap" 1000 1; fade in; panel in
)";

// The talk around the knight's pages (`pages` written in between).
std::string TalkBeats(const std::string& pages) {
  // `pages` goes between the opening window and the closing line. An empty string therefore stands
  // for a hand-over that worked, where the knight speaks that one line only.
  return R"(
    TSetMotionCommand(0,0,1); TSetMotionCommand(50001,0,1)
    S(K,0,1); camera on; TSetCameraEyeCommand(8.347,3.514,-7.142); TSetCameraTargetCommand(6.117,1.446,-4.322)
    barrier; fade in; barrier; actor in H; actor in K; speaker "新米騎士ケルダンテ"; window in
  )" + pages + R"(
    line ~; wait button
    clear; barrier; actor out H; actor out K; barrier; window out; barrier; barrier
    TPlayMusicCommand(""); fade out; scene change "hus00f_10_00.bmap" 1000 1; fade in; panel in
  )";
}

std::string OverflowPage(const std::string& category, int count) {
  // `OverflowPage("武器", 1)` gives the line ";20武器が1個多くて倉庫に移せないですね。" and a page end. The newline at
  // the end lets several pages be joined with `+`.
  return "line \";20" + category + "が" + std::to_string(count) + "個多くて倉庫に移せないですね。\"; page end\n";
}

class HandOver : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(script_kit::EnterWorld(game, handover_test::HandOverWorld())) << game.Log(); }
  void TearDown() override { EXPECT_EQ(game.Close(), 0); }

  static uint16_t Flag(uint32_t id) { return GetEventManager()->GetGlobalFlag(id); }
  // The screen as a map leaves it, the script run under the log, and the
  // event it filed dropped again.
  static void Run(script_kit::FilingLog& log) {
    // The script changes these three as it runs, and dropping its event does not bring them back.
    // Without the reset, a second case would start from a black screen and log other changes than
    // the first.
    GetInterfaceManager()->fadeLevel = 0;
    GetInterfaceManager()->statusPanel.y = 0;
    GetMessageWindow()->drawOrderFlag = true;
    log.NameActors({"H", "K"});
    log.Call("Event_62");
    (void)GetEventManager()->HoldEvent();  // taken out and let go
    GetMessageWindow()->ClearCommands();
  }

  vorn_test::HeadlessGame game{handover_test::HandOverWorld().GameOptions()};
};

TEST_F(HandOver, AFailedImportTellsSoOverTheBlackScreenAndTheBarracksComesUpWithoutAFlag) {
  vorn_tools::SavedInventory unknown;
  // A known sword lies beside the unknown 4999. Storage must stay empty all the same, which shows
  // that one unknown item stops the whole import.
  unknown.storage = {Saved(Sword), Saved(4999)};
  struct Case {
    const char* what;
    bool program;
    vorn_tools::SavedInventory inventory;
    const char* logged;
  };
  const Case cases[] = {
      {"no program of the other chapter", false, {}, "Event_62: the other chapter's save was not carried over"},
      {"an item this chapter does not know", true, unknown, "Event_62: the other chapter's item 4999 has no record here"},
  };
  for (const Case& c : cases) {
    FillStorage({});
    // The save is written in both cases. In the first only the program is absent, so that alone
    // must be enough to fail the import.
    WriteOtherChapter(c.inventory, c.program);
    script_kit::FilingLog log;
    Run(log);
    EXPECT_TRUE(Matches(log.Pending(), Vocabulary::Frame, FailedBeats)) << c.what;
    EXPECT_TRUE(log.Actors().empty()) << c.what << ": no figures on the failed road";
    EXPECT_EQ(log.Changes(), "drawOrderFlag 1 -> 0\nfade 0 -> 1\npanel 0 -> -128\n") << c.what;
    EXPECT_EQ(Flag(62), 0) << c.what;
    EXPECT_TRUE(GetItemManager()->GetStorage().empty()) << c.what;
    // The two rows expect different messages, so a line logged for the first cannot satisfy the
    // second.
    EXPECT_NE(game.Log().find(c.logged), std::string::npos) << c.what;
    EXPECT_EQ(script_kit::CheckDialogue(log, "Event_62", {Failed}), "") << c.what;
  }
}

// A category holds 255 items, and the excess is stored plus imported minus 255: 250 + 5 fits, 250
// + 6 is 1 over, 250 + 10 is 5 over.
TEST_F(HandOver, ACategoryOverStoragesLimitIsNamedWithItsExcessAndNothingMovesWhileTheOfferStays) {
  vorn_tools::SavedInventory armourAndSouls, skills;
  armourAndSouls.storage = SavedMany(Cloth, 3);
  for (const auto& soul : SavedMany(Drill, 2)) armourAndSouls.storage.push_back(soul);
  // These two come from the bag, so the bag counts towards the limit as well: 254 + 2 is 1 over.
  skills.bag = {Saved(TwinSlash), Saved(Parry)};
  vorn_tools::SavedInventory goodsRingsAndStones;
  goodsRingsAndStones.bag = {Saved(Herb), Saved(Herb), Saved(PowerStone)};
  goodsRingsAndStones.storage = {Saved(Ring)};
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, size_t>> stored;
    vorn_tools::SavedInventory imported;
    std::string pages;  // "" for the hand-over
  };
  vorn_tools::SavedInventory five, six, ten;
  five.storage = SavedMany(Sword, 5);
  six.storage = SavedMany(Sword, 6);
  ten.storage = SavedMany(Dagger, 10);
  // In the mixed rows each category is 1 over by itself: 253 + 3 armour and 254 + 2 souls, or 254
  // + 2 goods, 255 + 1 rings and 255 + 1 stones. The pages must come in the order written here.
  const Case cases[] = {
      {"250 weapons and 5 fit exactly", {{Sword, 250}}, five, ""},
      {"250 and 6 are one too many", {{Sword, 250}}, six, OverflowPage("武器", 1)},
      {"250 and 10 are five too many", {{Sword, 250}}, ten, OverflowPage("武器", 5)},
      {"245 and 10 fit", {{Sword, 245}}, ten, ""},
      {"armour and souls", {{Cloth, 253}, {Drill, 254}}, armourAndSouls, OverflowPage("防具", 1) + OverflowPage("魂", 1)},
      {"skills", {{TwinSlash, 254}}, skills, OverflowPage("スキル", 1)},
      {"goods, rings and stones, in the knight's order", {{Herb, 254}, {Ring, 255}, {PowerStone, 255}},
       goodsRingsAndStones, OverflowPage("アイテム", 1) + OverflowPage("指輪", 1) + OverflowPage("強化アイテム", 1)},
  };
  for (const Case& c : cases) {
    FillStorage(c.stored);
    // A row that fits leaves the flag at 1, so it is cleared before each case; otherwise the check
    // that the offer stays would read an old value.
    GetEventManager()->SetGlobalFlag(62, 0);
    WriteOtherChapter(c.imported);
    const size_t before = GetItemManager()->GetStorage().size();
    script_kit::FilingLog log;
    Run(log);
    EXPECT_TRUE(Matches(log.Pending(), Vocabulary::Frame, TalkBeats(c.pages))) << c.what;
    EXPECT_EQ(script_kit::CheckDialogue(log, "Event_62", {Plate}), "") << c.what;
    if (c.pages.empty()) {
      EXPECT_EQ(Flag(62), 1) << c.what;
      // Adding up the imported storage is enough because the rows that fit carry nothing worn or
      // in the bag. A new row that does would need those items counted too.
      EXPECT_EQ(GetItemManager()->GetStorage().size(), before + c.imported.storage.size()) << c.what;
    } else {
      EXPECT_EQ(Flag(62), 0) << c.what << ": the offer stays";
      EXPECT_EQ(GetItemManager()->GetStorage().size(), before) << c.what << ": nothing moved";
    }
  }
}

TEST_F(HandOver, AHandOverSetsItsFlagAndStoresEveryItemBeforeTheFirstFrameDroppingAKeyItemTheHeroHolds) {
  TItemManager& items = *GetItemManager();
  FillStorage({});
  // The key goes into the hero's bag, not into storage, so finding none in storage later means
  // that the imported one was dropped.
  ASSERT_TRUE(items.AddToBag(items.CreateItem(DoorKey)));
  vorn_tools::SavedInventory inventory;
  vorn_tools::SavedItem socketed = Saved(Sword);
  // Two upper sockets are open and the skill sits in the first, so the import has a socketed item
  // to carry along with its weapon.
  socketed.upperOpen = {1, 1, 0, 0, 0};
  socketed.upper[0] = {Saved(TwinSlash)};
  inventory.worn[0] = {socketed};
  inventory.worn[1] = {Saved(Ring)};
  inventory.bag = {Saved(Herb), Saved(Herb), Saved(DoorKey)};
  inventory.storage = {Saved(Dagger), Saved(Cloth), Saved(Circle)};
  WriteOtherChapter(inventory);
  script_kit::FilingLog log;
  log.NameActors({"H", "K"});
  // Called directly rather than through `Run`, which would drop the event that is played further
  // down. The checks up to that point run before any frame has passed.
  log.Call("Event_62");
  EXPECT_EQ(Flag(62), 1) << "set while the scene builds";
  EXPECT_EQ(InStorage(Sword), 1u);
  EXPECT_EQ(InStorage(Ring), 1u);
  EXPECT_EQ(InStorage(Herb), 2u);
  EXPECT_EQ(InStorage(Dagger), 1u);
  EXPECT_EQ(InStorage(Cloth), 1u);
  EXPECT_EQ(InStorage(Circle), 1u) << "a key item the hero lacks is kept";
  EXPECT_EQ(InStorage(DoorKey), 0u) << "one the hero holds is dropped";
  // One each of sword, ring, dagger, cloth and circle plus two herbs make 7. The skill in the
  // sword's socket is no entry of its own, and the door key was dropped.
  EXPECT_EQ(items.GetStorage().size(), 7u);
  for (const auto& [serial, item] : items.GetStorage()) {
    if (item->itemId != Sword) continue;
    // Fatal, so that the lookup below is not made with serial 0.
    ASSERT_NE(item->socketSerials[0], 0u) << "the weapon keeps its socket item";
    EXPECT_EQ(items.GetItem(item->socketSerials[0])->itemId, TwinSlash);
  }
  EXPECT_TRUE(Matches(log.Pending(), Vocabulary::Frame, TalkBeats("")));
  // `Run` raises `drawOrderFlag` by hand and this test does not, so no line for it appears here.
  EXPECT_EQ(log.Changes(), "fade 0 -> 1\npanel 0 -> -128\nflag 62 0 -> 1\n");

  script_kit::SceneRunner runner(game, log);
  GetEventManager()->BeginEvent();
  const script_kit::SceneRun run = runner.Play();
  EXPECT_TRUE(run.ended) << run.unfinished;
  EXPECT_GE(run.Mark("scene 3,\"\",0"), 0);
  // The map may change a little after the event has ended. At most 10 frames are allowed for it,
  // and the check after the loop fails if it has not come by then.
  for (int frame = 0; frame < 10 && GetFieldManager()->GetCurrentField()->mapFile != "hus00f_10_00.bmap"; ++frame) {
    game.Step();
  }
  EXPECT_EQ(GetFieldManager()->GetCurrentField()->mapFile, "hus00f_10_00.bmap");
  EXPECT_EQ(InStorage(Sword), 1u) << "the items stay stored";
}

}  // namespace
