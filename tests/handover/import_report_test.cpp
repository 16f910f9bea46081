// The report of the carried-over save: its notices by the flags the load
// left, given once per game, the trigger that started it switched off on
// every run.
#include <gtest/gtest.h>

#include <list>
#include <string>

#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TEventTrigger.h"
#include "Interface/TInterfaceManager.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "handover_world.h"

namespace {

constexpr const char* Read = "ケルダンテ編を読み込みました";
constexpr const char* Request = "クエストが追加されました";
constexpr const char* Warrior = "ｳｫﾘｱｰｸﾗｽが使用可能になりました";
constexpr const char* NotCleared = "ケルダンテ編はクリアされていません";

// SetUp stops the test with the game's log when the world can't be entered, and TearDown expects
// the game to close with code 0, so a run that ends badly fails even when its own checks passed.
class ImportReport : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(script_kit::EnterWorld(game, handover_test::ReportWorld())) << game.Log(); }
  void TearDown() override { EXPECT_EQ(game.Close(), 0); }

  static TClassRecord& WarriorClass() { return GetStatusManager()->GetHeroStatus()->GetClassRecord(0x2); }
  // Looked up afresh on each call and dereferenced without a null check, so it may be used only
  // after SetUp has entered the world that holds object 130.
  static TEventTrigger& Trigger() { return *GetEventManager()->GetEventObject(130)->GetTrigger(); }

  vorn_test::HeadlessGame game{handover_test::ReportWorld().GameOptions()};
};

TEST_F(ImportReport, TheNoticesFollowTheFlagsOfTheLoadOnceAndTheTriggerGoesOffEveryTime) {
  struct Case {
    const char* what;
    uint16_t f993, f10000, f11998, f300;
    uint8_t warrior;
    std::list<std::string> notices;
    uint16_t f993After, f300After;
    uint8_t warriorAfter;
  };
  // In the row "both" the two halves run one after the other: 10000 gives Read and Request,
  // without Warrior because the class is already available, then 11998 gives Read again and
  // NotCleared.
  const Case cases[] = {
      {"cleared, nothing given yet", 0, 1, 0, 0, 0, {Read, Request, Warrior}, 1, 1, 1},
      {"cleared, request and class already there", 0, 1, 0, 1, 1, {Read}, 1, 1, 1},
      {"not cleared", 0, 0, 1, 0, 0, {Read, NotCleared}, 1, 0, 0},
      {"both", 0, 1, 1, 0, 1, {Read, Request, Read, NotCleared}, 1, 1, 1},
      {"neither: the report is used up", 0, 0, 0, 0, 0, {}, 1, 0, 0},
      {"again", 1, 1, 1, 0, 0, {}, 1, 0, 0},
      {"10000 at 2 counts as not set", 0, 2, 0, 0, 0, {}, 1, 0, 0},
      {"993 at 2 is not the report given", 2, 0, 1, 0, 0, {Read, NotCleared}, 1, 0, 0},
      {"300 at 2 counts as given", 0, 1, 0, 2, 1, {Read}, 1, 2, 1},
  };
  TEventManager& events = *GetEventManager();
  for (const Case& c : cases) {
    // The rows share one running game, so each sets all four flags and the class itself; values
    // left by the row before would otherwise decide the outcome.
    events.SetGlobalFlag(993, c.f993);
    events.SetGlobalFlag(10000, c.f10000);
    events.SetGlobalFlag(11998, c.f11998);
    events.SetGlobalFlag(300, c.f300);
    WarriorClass().available = c.warrior;
    // The row before left the trigger off, and without this the last check would pass even if
    // LoadMsg never touched it.
    Trigger().Enable();
    GetInterfaceManager()->GetNoticeBanner().Reset();
    script_kit::FilingLog log;
    log.Call("LoadMsg", 130);
    EXPECT_TRUE(log.Entries().empty()) << c.what << ": no command";
    // The whole list is compared, so the order counts and one notice too many fails as well.
    EXPECT_EQ(GetInterfaceManager()->GetNoticeBanner().GetWaiting(), c.notices) << c.what;
    EXPECT_EQ(events.GetGlobalFlag(993), c.f993After) << c.what;
    EXPECT_EQ(events.GetGlobalFlag(300), c.f300After) << c.what;
    EXPECT_EQ(WarriorClass().available, c.warriorAfter) << c.what;
    EXPECT_FALSE(Trigger().IsEnabled()) << c.what;
  }
}

}  // namespace
