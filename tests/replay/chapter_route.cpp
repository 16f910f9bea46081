// Writes chapter.pad: the chapter's road on the sample game played by a
// route (tests/support/replay/route.h) that steers the hero from where the
// game shows it, and every frame's buttons kept. The replay test plays the
// pad script alone.
//
// A pad written anew after a change of the sample steers otherwise by a frame
// here and there; the replay's steps do not hang on that: the trace names a
// scripted fight's enemies by the event points they were spawned on, and
// each fight's leader falls from his full hit points by the pad's hp: word a
// few frames into the fight (the route stops if he was struck first). Run
// it, then the replay with VORN_UPDATE_GOLDEN=1 to renew the golden files.
//
//   build/tests/replay/chapter_route      # VORN_ROUTE_SHOW=1 prints the trace as it grows
//
// The road, in the chapter's order: the title's new game and the town, the
// weapon and ring worn, the informant's way in the town's corner and his
// meeting, the scholar's request on the night street, the rest at the next
// stage's inn and the first dream, the night street's save and its load from
// the title, the well and the first town's road on to the town square, the
// tavern and the guild master's pass, the magic guild's and the barracks' talks,
// a visit to each facility, the girl's first runaway scene, the tower's gate
// and the thieves' ambush on its first floor; their fight won, the voice in
// the dark, the Guardian's scene and fight, the tremor on the third floor, the
// band leader's challenge, fight and plea onto the fifth floor; down the
// tower's stairs and its first floor's way back to the well, up into the first
// town, the inn's rest and the second dream, waking on the night street; the
// town square, エルオ's talk in his room and the stone; back through the well
// and up the tower to the demon's awakening, its fight and retreat, the
// tavern's dark and its scene, the ending, the staff roll and the logo. A
// fight ends when the enemy its script watches is left a tenth of its hit
// points or none (the pad's "hp:" word), as if fought out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include <platform/d3d8_testing.h>

#include "Item/TItem.h"
#include "chapter_facilities.h"
#include "chapter_game.h"
#include "chapter_tower.h"
#include "chapter_ways.h"
#include "route_show.h"
#include "town_steps.h"
#include "support/game/headless_game.h"
#include "support/replay/event_trace.h"
#include "support/replay/route.h"

namespace {

using vorn_test::Route;

// The way out of the tavern, the magic guild and the barracks.
constexpr uint32_t RoomWayOut = 1;
// The square's ways in at the magic guild's and the barracks' doors.
constexpr uint32_t GuildDoor = 3, BarracksDoor = 40;
// The night street's well down to the old well's first floor.
constexpr uint32_t StreetWell = 101;
// The seed the route plays under (the pad names it).
constexpr uint32_t ChapterSeed = 31;

// The informant's way in the town's south-west corner, his meeting, the
// night street's scholar and the next stage's town.
void InformantAndScholar(Route& route) {
  route.Note("The informant's way in the town's south-west corner; his meeting, the scholar's request.");
  route.WalkTo(20, -20, 0.3f);
  route.UntilMap("hus00f_11_00.bmap");
  // The meeting's end opens the night street, whose arrival starts the request.
  route.PlayEvent();
  route.UntilMap("hus00f_02_00a.bmap", 4000);
  route.UntilFieldSettled();
}

// The next rest, at the next stage's inn: the first dream, waking on the night street.
void FirstDream(Route& route) {
  route.Note("The next stage's inn: the night's rest (yes) and the first dream, waking on the night street.");
  RestAtTheInn(route);
  route.UntilMap("hus00f_07_00.bmap", 4000);
  route.UntilFieldSettled();
}

// The night street's save point (yes), the title and its load into the
// saved night street.
void SaveAndLoad(Route& route, vorn_test::HeadlessGame& game) {
  route.Note("The night street's save point: the check button, yes.");
  SaveAtThePoint(route);
  BackToTheTitleAndLoad(route, game, "hus00f_07_00.bmap");
}

// From the night street down the well, up its first floor's way into the
// first town, along its cross road west on to the town square and through
// the square's west door into the tavern.
void OnToTheTavern(Route& route) {
  route.Note("The night street's well, the first floor's way up into the first town.");
  route.TakeTheWay(StreetWell, "dun01_01_00.bmap");
  route.WalkTo(1.6f, -7, 0.3f);
  route.UntilMap("id_00.bmap", 1000);
  route.UntilFieldSettled();
  route.Note("The first town's cross road west on to the town square, its west door into the tavern.");
  route.WalkThrough({{32, -30}});
  WestRoadIntoTheTavern(route);
}

// The guild master ジュオ at his table: his talk hands a new game the tower's pass.
void TheGuildMastersPass(Route& route) {
  route.Note("The tavern: the guild master ジュオ's talk and the tower's pass.");
  route.WalkThrough({{30.5f, -36}, {27.8f, -28.4f}}, 0.4f);
  route.Face(27, -26.5f);
  route.Check({}, 6000);
}

// Out of the tavern, across the square into the magic guild: Shesti's talk at
// her desk; back out onto the square.
void TheMagicGuild(Route& route) {
  route.Note("Out of the tavern; across the square to the magic guild's door; Shesti's talk at her desk.");
  OutRoundTheWell(route, RoomWayOut, "twn00f_00_00a.bmap");
  // Up the sand road between the posts to the hall's door.
  route.WalkThrough({{29.5f, -28.5f}, {32, -26.5f}}, 0.5f);
  route.TakeTheWay(GuildDoor, "hus00f_08_00.bmap");
  route.WalkTo(32, -27.3f, 0.3f);
  route.Face(32, -26);
  route.Check({}, 6000);
  route.Note("Out of the guild onto the square.");
  OutRoundTheWell(route, RoomWayOut, "twn00f_00_00a.bmap");
}

// The square's west side: the barracks' door south of the tavern's, the
// general ミロゼ's talk, and back out onto the square.
void TheBarracks(Route& route) {
  route.Note("The square's barracks door; the general's talk; back out onto the square.");
  // Back down the sand road clear of its posts, then west to the barracks' door.
  route.WalkThrough({{32, -26.5f}, {28, -33}}, 0.5f);
  route.TakeTheWay(BarracksDoor, "hus00f_10_00.bmap");
  route.WalkTo(32, -27.9f, 0.3f);
  route.Face(32, -26);
  route.Check({}, 6000);
  OutRoundTheWell(route, RoomWayOut, "twn00f_00_00a.bmap");
}



// The square's first way east, where the girl runs off; the streets east to
// the tower's gate in the east wall (its trigger lets a hero with the pass
// through) and the way in it onto the tower's first floor.
void StreetsAndTheTowerGate(Route& route) {
  route.Note("The square's first way east: the girl who runs off.");
  route.GoTo(38, -34.6f, 0.5f);
  route.WalkTo(41, -35, 0.3f);
  route.UntilMap("id_60.bmap", 1000);
  route.PlayEvent();
  route.UntilMap("twn00f_00_00a.bmap", 4000);
  route.UntilFieldSettled();
  route.Note("The square's streets east to the tower's gate and the way onto its first floor.");
  route.GoTo(38.5f, -38, 0.5f);
  // North of the south-east house, then down its east side.
  route.GoTo(49.2f, -39, 0.5f);
  route.GoTo(52, -42, 0.5f);
  route.GoTo(59, -48, 0.3f);
  // Past the guide at the pillar, through the open gate onto the way: the
  // tower's first floor plays the thieves' ambush as the hero arrives, into
  // their fight.
  route.GoTo(63, -48, 0.2f);
  if (Route::MapNow() != "id_02_01.bmap") route.PlayEvent({}, 6000, true, 200);
  route.UntilMap("id_02_01.bmap", 1000);
}

}  // namespace

// Not a test: the one case of a program run by hand (GoogleTest gives it the
// game fixture's environment). VORN_ROUTE_PAD names another file to write.
TEST(ChapterRoute, WritesThePadScript) {
  const char* named = std::getenv("VORN_ROUTE_PAD");
  const std::string file = named != nullptr ? named : std::string(REPLAY_DIR) + "/chapter.pad";
  SetItemSerialCounterForTesting(0);
  vorn_test::HeadlessGame game(ChapterGameOptions());
  vorn_test::EventTrace trace(vorn_test::EventTrace::Options{false, false, false, true});
  ASSERT_TRUE(game.Start()) << game.Log();
  platform::SetD3DCallLogging(false);
  {
    Route route(game, ChapterSeed);
    TraceRoute(route, game, trace);
    try {
      NewGame(route);
      WearWeaponAndRing(route);
      InformantAndScholar(route);
      FirstDream(route);
      SaveAndLoad(route, game);
      OnToTheTavern(route);
      TheGuildMastersPass(route);
      TheMagicGuild(route);
      TheBarracks(route);
      FacilityVisits(route);
      StreetsAndTheTowerGate(route);
      UpTheTower(route);
      DownTheTower(route);
      HomeToTheInn(route);
      TheScholarAndTheStone(route);
      BackUpTheTower(route);
      TheDemonAndTheEnding(route, game);
    } catch (const std::exception& fault) {
      ADD_FAILURE() << fault.what() << "\n" << game.Log();
    }
    route.Write(file);
    std::printf("%llu frames written to %s\n", static_cast<unsigned long long>(route.Frame()), file.c_str());
  }
  EXPECT_EQ(game.Close(), 0);
}
