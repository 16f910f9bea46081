// The tower's scenes played frame by frame in tk00: the voice in the dark
// under a frozen field, the first line of each scene waiting for its figure's
// slide, the band leader's fight starting in one frame, the darkening that
// leads to his plea or to the demon's retreat, and the plea's motions, item
// and way on.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageCommand.h"
#include "Event/TMessageWindow.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Item/TItem.h"
#include "Item/TItemManager.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TTownLoop.h"
#include "Sound/TSoundManager.h"
#include "Status/TEnemyStatus.h"
#include "Status/TMonsterData.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "support/script/script_kit.h"
#include "field_steps.h"
#include "tower_maps.h"

namespace {

using script_kit::FilingLog;
using script_kit::LogEntry;
using tower::Done;
using tower::Entry;
using tower::FirstOf;
using tower::MotionOf;
using tower::On;
using tower::Typing;
using vorn_test::HeadlessGame;

// The fight map's own fight played out, the leader then left without hit
// points: the after-fight scene fires at the watch's next test (or once its
// countdown has run out), recorded by the log; the field froze in that frame.
bool EndTheFight(HeadlessGame& game, const char* map, FilingLog& log) {
  // The band leader test calls this helper twice in one game, so an event still queued from the
  // first fight is dropped before the next map is entered.
  tower::DropEvent();
  if (!tower::Enter(game, SceneDungeon, map)) return false;
  // Gives the map's arrival event up to 60 frames to run out. The loop reports nothing itself: if
  // no leader was spawned by then, the null check below turns that into a false result.
  for (int frame = 0; frame < 60 && GetEventManager()->IsBusy(); ++frame) game.Step(1);
  // The leader's place depends on the map: the spawn scripts put him on point 101 of id_02_01.bmap
  // but on point 100 of id_05_01.bmap and id_06_01.bmap, hence the lookup by map name.
  TEnemyStatus* leader = tower::StatusOf(tower::EnemyOn(tower::FightLeaderPoint(map)));
  if (leader == nullptr) return false;
  GetInterfaceManager()->fadeLevel = 0.0f;  // as the picture shattering into the fight leaves it
  leader->Hp = 0;
  // Recording starts only now, so the map's own arrival commands stay out of the log, and the
  // first entry to appear marks the frame in which the after-fight scene was filed. The loop stops
  // on that frame, which is why callers can count their frames from it.
  log.Record();
  for (int test = 0; test < 100 && log.Entries().empty(); ++test) game.Step(1);
  log.Stop();
  // The scene writes the stop while its list is being built, so the flag must already be 1 here,
  // before another frame has run.
  return FieldStopFlag == 1;
}

TEST(FightScenes, TheVoiceInTheDarkTypesWaitsAndClosesBeforeTheSceneChangesWhileTheFieldIsFrozen) {
  HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  GetEventManager()->SetGlobalFlag(3, 1);  // no Guardian's scene on arrival
  FilingLog log;
  ASSERT_TRUE(EndTheFight(game, "id_02_01.bmap", log)) << game.Log();
  // The three commands are looked up in the filed list first and then polled each frame, so the
  // order of the scene is measured on the very commands that run.
  const LogEntry* line = FirstOf(log, "TMessageCommand");
  const LogEntry* closing = Entry(log, "TMessageWindowFadeCommand(0,0)");
  const LogEntry* leave = Entry(log, "TChangeSceneCommand(3,\"\",0)");
  ASSERT_TRUE(line && closing && leave);
  // Each variable keeps the first frame in which its condition held, and -1 means it has not been
  // seen. The tests below use the same pattern.
  int typed = -1, closed = -1, left = -1;
  bool frozenThroughout = true;
  tower::Play(game, 600, [&](int frame) {
    if (typed < 0 && Typing(line)) typed = frame;
    if (closed < 0 && Done(closing)) closed = frame;
    // Either sign of leaving counts, the finished request or the map already being another. It is
    // taken before the freeze is judged, so the frame that leaves is not held to the flag.
    if (left < 0 && (Done(leave) || !On("id_02_01.bmap"))) left = frame;
    if (left < 0 && FieldStopFlag != 1) frozenThroughout = false;
    return left < 0;
  });
  EXPECT_TRUE(frozenThroughout);
  // The list has a pause of 80, the fade out, then a pause of 40 before the window opens, so the
  // line cannot type before frame 120. A line that never typed stays at -1 and fails here too.
  EXPECT_GE(typed, 80 + 40) << "after the pause, then the cover beside the second pause";
  EXPECT_GT(closed, typed);
  EXPECT_GE(left, closed) << "the scene request only once the window is closed";
  int released = -1, clear = -1;
  // The frame count starts again from 0 here, so released and clear compare with each other but
  // not with the frames above.
  tower::Play(game, 120, [&](int frame) {
    if (released < 0 && FieldStopFlag == 0) released = frame;
    if (clear < 0 && GetInterfaceManager()->fadeLevel == 0.0f) clear = frame;
    return clear < 0;
  });
  EXPECT_NE(game.FrontLoop<TBattleLoop>(), nullptr);
  EXPECT_TRUE(On("dun03_00_02.bmap"));
  EXPECT_GE(released, 0);
  // Both ends count: released in frame 5 means clear in frame 24 at the earliest, frames 5 to 24
  // being the 20 of the fade.
  EXPECT_GE(clear, released + 19) << "released, then 20 frames of fade in";
  EXPECT_EQ(game.Close(), 0);
}

// Each script is called directly under a log, and its slide and first line are then watched frame
// by frame until the line types. The rest of the scene is never played.
TEST(FightScenes, TheFirstLineOfEachSceneTypesOnceItsFigureHasSlidIn) {
  HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  // The slide watched is that of the last actor to come in: A0 where the scene has one actor, A1
  // where it has two. The log gives these numbered names because no names are handed to it here.
  const struct {
    const char* script;
    const char* map;
    uint32_t code;
    const char* slide;
    bool gestureFirst;  // the speaker's gesture comes between the slide and the line
  } cases[] = {{"Event_03", "dun03_00_02.bmap", SceneDungeon, "TActorSlideCommand(A0,1)", false},
               {"Event_04", "dun03_02_00.bmap", SceneDungeon, "TActorSlideCommand(A0,1)", false},
               {"Event_06", "dun03_04_00.bmap", SceneDungeon, "TActorSlideCommand(A0,1)", false},
               {"Event_05", "dun03_03_00.bmap", SceneDungeon, "TActorSlideCommand(A1,1)", false},
               {"Event_05_02", "id_05_02.bmap", SceneTown, "TActorSlideCommand(A1,1)", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_TRUE(tower::Enter(game, c.code, c.map)) << game.Log();
    tower::DropEvent();  // the plea's map starts it on arrival: once is enough here
    FilingLog log;
    log.Call(c.script);
    // The call only files the commands; the event has to be begun before frames can run them.
    GetEventManager()->BeginEvent();
    const LogEntry* slide = Entry(log, c.slide);
    const LogEntry* line = FirstOf(log, "TMessageCommand");
    ASSERT_TRUE(slide && line);
    int started = -1, slid = -1, typed = -1;
    tower::Play(game, 600, [&](int frame) {
      if (started < 0 && tower::Started(slide)) started = frame;
      if (slid < 0 && Done(slide)) slid = frame;
      if (typed < 0 && Typing(line)) typed = frame;
      return typed < 0;
    });
    // Started in frame 41 means done in frame 61. This also rules out a slide that was never seen,
    // since -1 minus -1 is 0, so the comparison with typed below rests on real frames.
    EXPECT_EQ(slid - started, 20) << "a 20-frame slide";
    // In the plea the line stands behind a barrier, a gesture and another barrier, so only the
    // order is tested. In the other scenes it follows the wait directly and the frame must be the
    // same.
    if (c.gestureFirst) {
      EXPECT_GT(typed, slid);
    } else {
      EXPECT_EQ(typed, slid) << "the window's queue goes on in the frame the slide ends";
    }
    // The scene was left at its first line with the rest still queued; without this it would run
    // on into the next case's map.
    tower::DropEvent();
  }
  EXPECT_EQ(game.Close(), 0);
}

TEST(FightScenes, TheBandLeadersFightSpawnsHimAndHisEightMenInOneFrame) {
  HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  ASSERT_TRUE(tower::Enter(game, SceneDungeon, "dun03_04_00.bmap")) << game.Log();
  // The map is left and the next one requested by hand, so that the frames of the arrival can be
  // stepped and counted one at a time.
  GetFieldManager()->LeaveMap();
  field_steps::Request(game, SceneDungeon, "id_05_01.bmap");
  std::vector<size_t> counts;
  for (int frame = 0; frame < 4; ++frame) {
    game.Step(1);
    // Between two maps there may be no object manager; such a frame counts as no enemies.
    counts.push_back(GetFieldManager()->GetObjectManager() != nullptr ? tower::EnemyCount() : 0);
  }
  // Nine is the leader and his eight men. As the last count is 9, the search below is sure to find
  // one: 0, 0, 9, 9 passes, while 0, 1, 9, 9 fails for the lone enemy before the nine.
  ASSERT_EQ(counts.back(), 9u);
  const auto arrived = std::find(counts.begin(), counts.end(), 9u);
  EXPECT_TRUE(std::all_of(counts.begin(), arrived, [](size_t n) { return n == 0; })) << "none, then all nine";
  const TEnemyStatus* leader = tower::StatusOf(tower::EnemyOn(100));
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->MonsterId, tower::Leader);
  EXPECT_EQ(leader->Level, 7u);
  // The men stand on points 101 to 108, one level below their leader on point 100.
  for (uint32_t point = 101; point <= 108; ++point) {
    const TEnemyStatus* man = tower::StatusOf(tower::EnemyOn(point));
    ASSERT_NE(man, nullptr) << point;
    EXPECT_EQ(man->MonsterId, tower::Thief);
    EXPECT_EQ(man->Level, 6u);
  }
  EXPECT_EQ(game.Close(), 0);
}

TEST(FightScenes, TheBandLeaderOrTheDemonBeatenTheMusicFadesTheScreenDarkensAndTheNextSceneComesCovered) {
  HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  const struct {
    const char* fight;
    uint32_t endFlag;  // set by the watch's own event list (0: none)
    const char* next;
  } cases[] = {{"id_05_01.bmap", 5, "id_05_02.bmap"}, {"id_06_01.bmap", 0, "id_06_02.bmap"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fight);
    FilingLog log;
    ASSERT_TRUE(EndTheFight(game, c.fight, log)) << "frozen as it is built\n" << game.Log();
    // The freeze is written directly while the list is built, so the single pause command in it is
    // the one that lets the field go.
    EXPECT_EQ(log.Count("TSetPauseCommand"), 1u) << "only the release is filed";
    // A piece of music has to be named, so that the scene's fade has something to silence.
    GetSoundManager()->SetSceneBgm("bgm02.ogg");
    if (c.endFlag != 0) {
      EXPECT_EQ(GetEventManager()->GetGlobalFlag(c.endFlag), 1) << "the fight's end";
    }
    int silent = -1, covering = -1, covered = -1, town = -1;
    bool frozen = true;
    tower::Play(game, 400, [&](int frame) {
      const float fade = GetInterfaceManager()->fadeLevel;
      if (silent < 0 && GetSoundManager()->GetCurrentBgm().empty()) silent = frame;
      if (covering < 0 && fade > 0.0f) covering = frame;
      if (covered < 0 && fade == 1.0f) covered = frame;
      if (town < 0 && game.FrontLoop<TTownLoop>() != nullptr) town = frame;
      if (town < 0 && FieldStopFlag != 1) frozen = false;
      return town < 0;
    });
    EXPECT_TRUE(frozen) << "until the town's request";
    // Frame 0 is the one after the fight ended; the pause counted that one too.
    EXPECT_LE(silent, 1) << "the music fades out first";
    // The cover has to start in frame 78. With the frame that ended the fight counted as the
    // first, that is the 80th, so 79 frames pass uncovered.
    EXPECT_EQ(covering + 1, 79) << "80 frames of the music's fade, then the cover";
    // A cover seen first in frame 78 is full in frame 97, which makes 20 frames with both ends
    // counted.
    EXPECT_EQ(covered - covering, 19) << "a 20-frame cover";
    EXPECT_TRUE(On(c.next));
    // The release stands behind the scene change in the list, so it takes one more frame to show.
    // No fade in follows it, which leaves the cover for the next scene to lift.
    game.Step(1);
    EXPECT_EQ(FieldStopFlag, 0) << "released after the request";
    EXPECT_EQ(GetInterfaceManager()->fadeLevel, 1.0f) << "still covered";
  }
  EXPECT_EQ(game.Close(), 0);
}

TEST(FightScenes, ThePleaClearsBeforeHisFirstMotionSendsTheItemToAFullBagsStorageAndEndsOnTheFifthFloor) {
  HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  ASSERT_TRUE(tower::Enter(game, SceneTown, "id_05_02.bmap")) << game.Log();
  // Entering this map starts the plea by itself; that run is dropped so that only the one called
  // under the log plays.
  tower::DropEvent();
  ASSERT_FALSE(GetItemManager()->HasItem(9501));
  // The bag's key items full: the gift goes to storage.
  TItemManager& items = *GetItemManager();
  while (items.HasRoom(TItem::KindImportant)) ASSERT_TRUE(items.AddToBag(items.CreateItem(9001)));
  FilingLog log;
  log.Call("Event_05_02");
  GetEventManager()->BeginEvent();
  int clear = -1, first = -1, last = -1, darkening = -1, onFloor = -1, lit = -1, panel = -1;
  std::set<std::string> notices;
  tower::Play(game, 3000, [&](int frame) {
    const float fade = GetInterfaceManager()->fadeLevel;
    const TNoticeBanner& banner = GetInterfaceManager()->GetNoticeBanner();
    // The same notice is up for many frames; a set keeps its text once.
    if (banner.IsVisible()) notices.insert(banner.GetCurrentText());
    if (clear < 0 && fade == 0.0f) clear = frame;
    // Motions are read only until the floor is reached, because on dun03_04_00.bmap the number
    // 50001 belongs to another figure, the demon.
    if (onFloor < 0 && first < 0 && MotionOf(50001) == 23) first = frame;
    if (onFloor < 0 && last < 0 && MotionOf(50001) == 25) last = frame;
    // The scene also opens covered, so a fade above zero means the closing one only after the last
    // motion has been seen.
    if (last >= 0 && darkening < 0 && fade > 0.0f) darkening = frame;
    if (onFloor < 0 && On("dun03_04_00.bmap")) onFloor = frame;
    // The last three marks build on each other: floor reached, then screen clear, then panel in
    // place. A clear screen during the plea therefore cannot count as the floor's.
    if (onFloor >= 0 && lit < 0 && fade == 0.0f) lit = frame;
    if (lit >= 0 && panel < 0 && GetInterfaceManager()->statusPanel.y == 0.0f) panel = frame;
    return panel < 0;
  });
  EXPECT_EQ(first - clear, 1) << "the motion starts once the screen is clear";
  EXPECT_TRUE(items.HasItemInStorage(9501));
  EXPECT_EQ(notices.count("空きがないので倉庫へ送りました"), 1u);
  EXPECT_EQ(darkening - last, 120) << "the last motion 120 frames before the fade out";
  EXPECT_NE(game.FrontLoop<TBattleLoop>(), nullptr);
  EXPECT_GT(onFloor, darkening);
  EXPECT_EQ(panel - lit, 8) << "the panel slides in last";
  EXPECT_EQ(FieldStopFlag, 0);
  EXPECT_EQ(game.Close(), 0);
}

// The height above his feet of the band leader's head (his cloth model's
// head node), as the last frame posed it.
float HeadHeight(uint32_t number) {
  // The number has to name an event object of the current map that has a figure; neither pointer
  // is checked.
  const TCharacter& figure = *GetEventManager()->GetEventObject(number)->GetCharacter();
  D3DXVECTOR3 head(0, 0, 0);
  // The head node's own origin is carried into the field's coordinates, so the height of his feet
  // must be taken off to get a height that does not depend on the ground.
  figure.GetPart(6)->GetPositionRelativeTo(nullptr, head);
  return head.y - figure.GetPosition().y;
}

TEST(FightScenes, TheBeatenBandLeaderSinksToHisKneesForHisPleaAndRisesOnlyAtItsEnd) {
  // This is the number of his event object, not the monster id that tower::Leader holds for the
  // fight.
  constexpr uint32_t Leader = 50001;
  // Down on his knees his head is well below where it is standing.
  constexpr float Kneeling = 0.8f, Standing = 0.95f;
  HeadlessGame game;
  ASSERT_TRUE(tower::NewGame(game)) << game.Log();
  ASSERT_TRUE(tower::Enter(game, SceneTown, "id_05_02.bmap")) << game.Log();
  tower::DropEvent();
  // His height before the scene begins is the measure for both limits. The check against 1.0 stops
  // the test if the node gives no sensible height to compare with.
  const float standing = HeadHeight(Leader);
  ASSERT_GT(standing, 1.0f);
  FilingLog log;
  log.Call("Event_05_02");
  GetEventManager()->BeginEvent();
  int sank = -1, rose = -1;
  // The extremes are kept, the highest head while he kneels and the lowest once he is up, so one
  // frame out of posture is enough to fail.
  float highestDown = 0, lowestUp = 10;
  tower::Play(game, 3000, [&](int frame) {
    const uint32_t motion = MotionOf(Leader);
    if (sank < 0 && motion == 23) sank = frame;
    if (rose < 0 && motion == 25) rose = frame;
    // Once the motion has brought him down, until his last motion.
    if (sank >= 0 && rose < 0 && frame >= sank + 20) highestDown = std::max(highestDown, HeadHeight(Leader));
    // He gets 30 frames to rise before he is measured, and the map is asked again because the last
    // call may come when the floor, with another 50001, is already there.
    if (rose >= 0 && frame >= rose + 30 && On("id_05_02.bmap")) lowestUp = std::min(lowestUp, HeadHeight(Leader));
    return On("id_05_02.bmap");
  });
  ASSERT_GE(sank, 0);
  ASSERT_GT(rose, sank + 20);
  EXPECT_GT(highestDown, 0.0f);
  // With a standing height of 1.6 his head must stay under 1.28 throughout the plea and over 1.52
  // after he has risen.
  EXPECT_LT(highestDown, standing * Kneeling) << "he pleads on his knees (standing, his head is at " << standing << ")";
  EXPECT_GT(lowestUp, standing * Standing) << "and stands again at the end";
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
