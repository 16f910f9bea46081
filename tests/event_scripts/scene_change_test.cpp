// The scene-change scripts: what each queues, and what the queue then asks of
// the loops, frame by frame.
#include <gtest/gtest.h>

#include "Event/TEventTrigger.h"
#include "Event/TScriptManager.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "HitEffect/THitEffect.h"
#include "Interface/TInterfaceManager.h"
#include "script_fixture.h"

namespace script_test {
namespace {

// The full order of a change that fades back in. The two scene commands match the two requests the
// tests see, first SceneLeaveField and then the target, and they sit between the two fades. The
// pause command comes last.
const std::vector<std::string> ChangeKinds = {"TPlayMusicCommand", "TScreenFadeCommand", "TChangeSceneCommand",
                                              "TChangeSceneCommand", "TScreenFadeCommand", "TSetPauseCommand"};

// One scripted change and its expected outcome. The flags are set before the script runs, and
// fadesIn tells whether the screen ends clear (fade 0) or dark (fade 1).
struct SceneCase {
  const char* script;
  const char* argument;
  std::vector<uint32_t> setFlags;
  std::string music;
  SceneRequest target;
  bool fadesIn;
};

class SceneChangeTest : public ScriptTest, public ::testing::WithParamInterface<SceneCase> {};
using SceneScriptTest = ScriptTest;

TEST_P(SceneChangeTest, QueuesTheChangeAndReleasesTheField) {
  const SceneCase& c = GetParam();
  Maps({"hus00f_03_00c.bmap", "hus00f_05_00.bmap", "hus00f_02_00a.bmap", "twn00f_00_00.bmap", "dun01_00_00.bmap"});
  // Flag 49 gets 100 and the other flags get 1. The BlackChange case shows that a change still
  // goes through with flag 49 at 100.
  for (uint32_t flag : c.setFlags) GetEventManager()->SetGlobalFlag(flag, flag == 49 ? 100 : 1);
  BagItem(9701, 1, 50);
  const QueueRun run = Run(c.script, c.argument);
  ASSERT_EQ(run.requests.size(), 2u);
  EXPECT_EQ(run.requests[0].code, SceneLeaveField);
  EXPECT_EQ(run.requests[0].mapName, "");
  EXPECT_EQ(run.requests[1].code, c.target.code);
  EXPECT_EQ(run.requests[1].mapName, c.target.mapName);
  EXPECT_EQ(run.requests[1].entry, c.target.entry);
  EXPECT_EQ(run.music, std::vector<std::string>{c.music});
  EXPECT_FLOAT_EQ(run.fade, c.fadesIn ? 0.0f : 1.0f);
  // The field must be released in every case, including those that leave the screen dark.
  EXPECT_EQ(run.stopFlag, 0);
}

// The flags pick the variant: with 13 set, "hus00f_03_00.bmap" becomes "hus00f_03_00c.bmap", and
// with none set "hus00f_02_00.bmap" gets an "a". Entries are read from their leading digits, so
// "3:NotFade" gives 3 and a map name gives 0. 4294967295 must survive as 0xFFFFFFFF, the largest
// unsigned 32-bit value.
INSTANTIATE_TEST_SUITE_P(
    Scripts, SceneChangeTest,
    ::testing::Values(
        SceneCase{"TownChange", "hus00f_03_00.bmap:2", {13}, "hus00f_03_00c.bmap.ogg",
                  {SceneTown, "hus00f_03_00c.bmap", 2}, true},
        // The latest stage wins; a town without variants keeps its name.
        SceneCase{"TownChange", "hus00f_05_00.bmap:1:NotFade", {7, 41}, "hus00f_05_00.bmap.ogg",
                  {SceneTown, "hus00f_05_00.bmap", 1}, false},
        // The entry and the option repeat the map name.
        SceneCase{"TownChange", "hus00f_02_00.bmap", {}, "hus00f_02_00a.bmap.ogg",
                  {SceneTown, "hus00f_02_00a.bmap", 0}, true},
        // The music of the base name; no option, so "NotFade" is part of the entry text.
        SceneCase{"DropDungeon", "twn00f_00_00.bmap:3:NotFade", {}, "twn00f_00_00.bmap.ogg",
                  {SceneTownFromDungeon, "twn00f_00_00a.bmap", 3}, true},
        SceneCase{"MagicChange", "dun01_00_00.bmap:2:NotFade", {}, "dun01_00_00.bmap.ogg",
                  {SceneDungeon, "dun01_00_00.bmap", 2}, false},
        SceneCase{"BlackChange", "dun01_00_00.bmap:4294967295", {49}, "dun01_00_00.bmap.ogg",
                  {SceneDungeon, "dun01_00_00.bmap", 0xFFFFFFFFu}, true}),
    [](const ::testing::TestParamInfo<SceneCase>& info) {
      // The index keeps the names unique where a script has several cases: TownChange0,
      // TownChange1 and TownChange2, then DropDungeon3.
      return std::string(info.param.script) + std::to_string(info.index);
    });

TEST_F(SceneScriptTest, TitleChangeFadesOutToTheTitleAndStaysDark) {
  Maps({"twn00f_00_00.bmap"});
  const QueueRun run = Run("TitleChange", "anything");
  // Five commands instead of six: the second fade is absent, which is why the fade value stays at
  // 1 after the queues have run.
  EXPECT_EQ(run.kinds, (std::vector<std::string>{"TPlayMusicCommand", "TScreenFadeCommand", "TChangeSceneCommand",
                                                 "TChangeSceneCommand", "TSetPauseCommand"}));
  ASSERT_EQ(run.requests.size(), 2u);
  EXPECT_EQ(run.requests[1].code, SceneTitle);
  EXPECT_EQ(run.music, std::vector<std::string>{""});
  EXPECT_FLOAT_EQ(run.fade, 1.0f);
}

TEST_F(SceneScriptTest, TheStopFlagIsSetAtOnceAndTheOrderIsFixed) {
  Maps({"hus00f_05_00.bmap"});
  const uint32_t first = TEventCommand::PeekNextSerial();
  // Called directly instead of through Run, because Run only returns once the queues are done and
  // the stop flag is back at 0. The serial is noted beforehand so that BuiltSince finds what this
  // call built.
  TScriptManager::GetScript("TownChange")(0, "hus00f_05_00.bmap:1");
  EXPECT_EQ(FieldStopFlag, 1);
  std::vector<std::string> kinds;
  for (TEventCommand* command : BuiltSince(first)) kinds.push_back(KindOf(*command));
  EXPECT_EQ(kinds, ChangeKinds);
}

TEST_F(SceneScriptTest, RefusedChangesQueueNothing) {
  Maps({"dun01_00_00.bmap"});
  // Here flag 49 is at 101 and the test bags nothing, whereas the accepted cases have at most 100
  // and bag item 9701 first. The two refusals leave a single notice between them.
  GetEventManager()->SetGlobalFlag(49, 101);
  for (const char* script : {"MagicChange", "BlackChange"}) {
    const QueueRun run = Run(script, "dun01_00_00.bmap:2");
    EXPECT_TRUE(run.kinds.empty()) << script;
    EXPECT_EQ(run.stopFlag, 0) << script;
  }
  EXPECT_EQ(Notices(), std::vector<std::string>{"魔方陣が描かれている。"});
}

TEST_F(SceneScriptTest, TheTransporterStoresWhereTheHeroStoodAndGoesHome) {
  Maps({"dun03_02_00.bmap", "twn00f_00_00b.bmap"});
  GetFieldManager()->SetCurrentMap("dun03_02_00.bmap");
  GetEventManager()->SetGlobalFlag(7, 1);
  PlaceHero({4, 0, -2});
  // FieldKind 0 makes the way home a SceneTownFromDungeon request. The next test sets 1 and gets
  // SceneTown from the same script.
  FieldKind = 0;
  BackFromDungeonFlag = 1;
  const QueueRun run = Run("ReturnChange", "");
  EXPECT_EQ(ReturnPointMapName, "dun03_02_00.bmap");
  EXPECT_EQ(ReturnPointIsTown, 0u);
  EXPECT_FLOAT_EQ(ReturnPointPosition[0], 4.0f);
  EXPECT_FLOAT_EQ(ReturnPointPosition[2], -2.0f);
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(998), 1);
  EXPECT_EQ(run.kinds.front(), "TSetPauseCommand");
  ASSERT_EQ(run.requests.size(), 2u);
  EXPECT_EQ(run.requests[1].code, SceneTownFromDungeon);
  // Flag 7, set above, selects the "b" variant of the home town.
  EXPECT_EQ(run.requests[1].mapName, "twn00f_00_00b.bmap");
  EXPECT_EQ(run.requests[1].entry, 18u);
  EXPECT_FLOAT_EQ(run.fade, 0.0f);
  EXPECT_EQ(run.stopFlag, 0);
}

TEST_F(SceneScriptTest, TheTransporterOnANullFieldKeepsTheOldPoint) {
  Maps({"null", "twn00f_00_00a.bmap"});
  GetFieldManager()->SetCurrentMap("null");
  ReturnPointMapName = "dun02_01_00.bmap";
  FieldKind = 1;
  const QueueRun run = Run("ReturnChange", "");
  // A current map named "null" is no place to return to, so the point stored earlier must not be
  // overwritten, though the hero still goes home.
  EXPECT_EQ(ReturnPointMapName, "dun02_01_00.bmap");
  ASSERT_EQ(run.requests.size(), 2u);
  EXPECT_EQ(run.requests[1].code, SceneTown);
  // ScriptTest's own SetUp and TearDown do not touch FieldKind, so the test puts it back by hand.
  FieldKind = 0;
}

TEST_F(SceneScriptTest, TheTeleportPointLeadsBackToATownPoint) {
  Maps({"hus00f_05_00.bmap"});
  ReturnPointMapName = "hus00f_05_00.bmap";
  ReturnPointIsTown = 1;
  const QueueRun run = Run("TP", "");
  ASSERT_EQ(run.requests.size(), 2u);
  EXPECT_EQ(run.requests[1].code, SceneTown);
  EXPECT_EQ(run.requests[1].mapName, "hus00f_05_00.bmap");
  // The entry is the largest unsigned value instead of a small number such as the 18 used on the
  // way home.
  EXPECT_EQ(run.requests[1].entry, 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(run.fade, 0.0f);
}

TEST_F(SceneScriptTest, TheTeleportPointWithoutAReturnPointChangesNothing) {
  ReturnPointMapName.clear();
  const QueueRun run = Run("TP", "");
  EXPECT_TRUE(run.requests.empty());
  EXPECT_TRUE(run.kinds.empty());
  EXPECT_EQ(run.stopFlag, 0);
}

TEST_F(SceneScriptTest, TheTeleportPointIsOffWithoutAReturnPointAndGlowsWithOne) {
  Maps({"twn00f_00_00a.bmap"});
  TEventObject& point = Place(5, "");
  point.CreateTrigger();
  Run("Before_TP", "", 5);
  EXPECT_FALSE(point.GetTrigger()->IsEnabled());
  EXPECT_TRUE(GetEventManager()->GetCreatedEffects().empty());

  // The first run left no effect, so the single effect counted after this second run belongs to
  // the stored return point.
  ReturnPointMapName = "dun03_02_00.bmap";
  Run("Before_TP", "", 5);
  ASSERT_EQ(GetEventManager()->GetCreatedEffects().size(), 1u);
  EXPECT_EQ(GetEventManager()->GetCreatedEffects()[0]->GetEffectNo(), 689u);
}

}  // namespace
}  // namespace script_test
