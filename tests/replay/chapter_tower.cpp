#include "chapter_tower.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TMessageWindow.h"
#include "Item/TItemManager.h"
#include "Screen/TEndingLoop.h"
#include "Screen/TLogoLoop.h"
#include "Status/TEnemyStatus.h"
#include "Status/TStatusManager.h"
#include "support/replay/replay.h"
#include "chapter_ways.h"
#include "town_steps.h"

namespace {

using vorn_test::Route;

constexpr uint32_t TowerPlan = 9501;
// The ways between the maps by their event objects: on the tower's floors
// above the first the stairs back down and on up, on its first floor the
// stairs on up and the way out; in the old well the second floor's stairs up
// and way on into the tower, the first floor's way up into the first town and
// its stairs down; the first town's well.
constexpr uint32_t StairsBack = 61, StairsOn = 62, FirstFloorStairsOn = 61, FirstFloorWayOut = 62,
                   WellStairsUp = 304, WellWayOn = 306, WellWayUp = 203, WellStairsDown = 224, TownWell = 101;
constexpr uint16_t StoneFlag = 7;
// The door of エルオ's house on the square and his room's way out.
constexpr uint32_t ElwosDoor = 50111, ElwosWayOut = 50003;
// Frames without an event on the map after which its arrival has played.
constexpr int Settled = 20;

bool InField(const Route& route) {
  float x = 0, z = 0;
  return route.HeroAt(x, z);
}

// Plays on, each event's pages confirmed and its choices answered with the
// first, until the map's field has run a while with no event.
void PlayOnTo(Route& route, const std::string& map, int cap = 8000) {
  int quiet = 0;
  for (int i = 0;; ++i) {
    if (GetEventManager()->IsBusy() && InField(route)) {
      route.PlayEvent({}, 30000, true, 1);
      quiet = 0;
      continue;
    }
    quiet = Route::MapNow() == map && InField(route) && !GetEventManager()->IsBusy() ? quiet + 1 : 0;
    if (quiet >= Settled) return;
    if (i == cap) throw std::runtime_error("route, frame " + std::to_string(route.Frame()) + ": not played on to " + map +
                                           " (map " + Route::MapNow() + ")");
    route.Wait(1);
  }
}

// Frames with the hurry button held and a fresh confirm whenever a page or a
// choice waits for it, until `done` holds (for scenes that leave the field
// for good).
void PressOnUntil(Route& route, const std::string& what, const std::function<bool()>& done, int cap) {
  bool pressed = false;
  for (int i = 0; !done(); ++i) {
    if (i == cap) throw std::runtime_error("route, frame " + std::to_string(route.Frame()) + ": not reached: " + what);
    const TMessageWindow& window = *GetMessageWindow();
    const bool press = !pressed && (window.pageMarkShown || window.cursorShown);
    route.Hold(Route::Cancel | (press ? Route::Confirm : 0), 1);
    pressed = press;
  }
}

// A fight map's arrival spawns its leader, whose watch ends the fight: he is
// left a tenth of his hit points (or none; the note says so before it), and
// the fight's close plays on to the next map (when one is named).
void WinFight(Route& route, const std::string& map, uint32_t point, bool tenth, const std::string& note,
              const std::string& next) {
  // The scenes before it played on the way.
  for (int i = 0;; ++i) {
    if (GetEventManager()->IsBusy() && InField(route)) {
      route.PlayEvent({}, 30000, true, 1);
      continue;
    }
    if (Route::MapNow() == map && InField(route) && vorn_test::FieldEnemyOn(point) != nullptr) break;
    if (i == 3000) throw std::runtime_error("route, frame " + std::to_string(route.Frame()) + ": no fight on " + map +
                                            " (map " + Route::MapNow() + ")");
    route.Wait(1);
  }
  // A few frames of the fight, the band about the hero, who does not strike
  // back: the leader falls from his full hit points, whatever the band did.
  route.Wait(30);
  const TCharacter* leader = vorn_test::FieldEnemyOn(point);
  const TEnemyStatus* status = leader != nullptr ? GetStatusManager()->GetEnemyStatus(leader->GetId()) : nullptr;
  if (status == nullptr || status->Hp != status->MaxHp) {
    throw std::runtime_error("route, frame " + std::to_string(route.Frame()) + ": the leader of point " +
                             std::to_string(point) + " on " + map + " is not unhurt before the hp: word");
  }
  route.Note(note);
  route.SetHp(point, tenth);
  if (!next.empty()) PlayOnTo(route, next);
}

}  // namespace

void UpTheTower(Route& route) {
  route.Note("The thieves' fight.");
  WinFight(route, "id_02_01.bmap", 101, true,
           "Their leader beaten down to a tenth; the voice in the dark; the Guardian's scene and its fight.", "");
  WinFight(route, "id_03_01.bmap", 100, false, "The Guardian left no hit points; on to the third floor.",
           "dun03_02_00.bmap");
  route.Note("The third floor towards its stairs: the tremor, which leaves the hero on the floor above.");
  route.GoTo(88.4f, -109.4f, 0.5f);
  PlayOnTo(route, "dun03_03_00.bmap");
  route.Note("The band leader ラーショ stops the hero on his way: the challenge and the fight beside his men.");
  route.GoTo(86.7f, -128.5f, 0.5f);
  WinFight(route, "id_05_01.bmap", 100, true,
           "The band leader beaten down to a tenth; his plea, the tower's plan, the fifth floor.", "dun03_04_00.bmap");
  if (!GetItemManager()->HasItem(TowerPlan)) throw std::runtime_error("the plea did not hand over the tower's plan");
}

void DownTheTower(Route& route) {
  route.Note("Down the tower's stairs, floor by floor, and the first floor's way back to the old well.");
  route.TakeTheWay(StairsBack, "dun03_03_00.bmap");
  route.TakeTheWay(StairsBack, "dun03_02_00.bmap");
  route.TakeTheWay(StairsBack, "dun03_00_02.bmap");
  route.TakeTheWay(StairsBack, "dun03_00_01.bmap");
  route.TakeTheWay(FirstFloorWayOut, "dun01_02_00.bmap");
}

void HomeToTheInn(Route& route) {
  route.Note("The well's stairs up, its first floor's way up into the first town.");
  route.TakeTheWay(WellStairsUp, "dun01_01_00.bmap");
  route.GoThrough({{10, -3.5f}, {4, -3.5f}});
  route.TakeTheWay(WellWayUp, "id_00.bmap");
  route.Note("The first town's inn: the night's rest (yes) and the second dream, waking on the night street.");
  RestAtTheInn(route);
  PlayOnTo(route, "hus00f_07_00.bmap");
}

void TheScholarAndTheStone(Route& route) {
  route.Note("The night street's west end on to the town square; the door of エルオ's room and his talk.");
  route.WalkTo(16, -30, 0.3f);
  route.Until("the town square", [] { return Route::MapNow().rfind("twn00f_00_00", 0) == 0; }, 1000);
  route.UntilFieldSettled();
  // Round the west side of his house and along its north wall, clear of his
  // neighbour ルシーノ's door, then up to his own.
  route.GoThrough({{12, -26}, {15.3f, -17.5f}, {20.5f, -17.5f}});
  route.TakeTheWay(ElwosDoor, "hus00f_04_00");
  route.WalkTo(32, -27.8f, 0.3f);
  route.Face(32, -26);
  route.Check({}, 6000);
  route.Note("Out of his room; the stone on the square's south-west: the square moves on.");
  OutRoundTheWell(route, ElwosWayOut, "twn00f_00_00a.bmap");
  // Out along the north wall clear of his neighbour's door, and down the west
  // side of his house; the stone, before the house in the square's south-west, answers
  // a look from close by.
  route.GoThrough({{20.5f, -17.5f}, {15.3f, -17.5f}, {15.3f, -26}, {16, -28}, {20, -36}});
  if (route.GoTo(22, -40.6f, 0.3f)) {
    route.Face(22, -42);
    if (!GetEventManager()->IsBusy()) route.Press(Route::CheckButton, 1);
  }
  route.UntilMap("twn00f_00_00b.bmap", 2000);
  route.UntilFieldSettled();
  if (GetEventManager()->GetGlobalFlag(StoneFlag) != 1) throw std::runtime_error("the stone did not set its flag");
}

void BackUpTheTower(Route& route) {
  route.Note("The square's west end back to the first town, down its well, the stairs to the second floor.");
  route.GoThrough({{12, -32}});
  route.TakeTheWay(6, -32, "id_00.bmap");
  route.GoThrough({{24, -32}, {32, -34}});
  route.TakeTheWay(TownWell, "dun01_01_00.bmap");
  route.GoThrough({{4.5f, -1.8f}, {11, -1.8f}, {15, -2.5f}});
  route.TakeTheWay(WellStairsDown, "dun01_02_00.bmap");
  route.Note("The second floor's way on into the tower, up its stairs to the fifth floor.");
  route.TakeTheWay(WellWayOn, "dun03_00_01.bmap");
  route.TakeTheWay(FirstFloorStairsOn, "dun03_00_02.bmap");
  route.TakeTheWay(StairsOn, "dun03_02_00.bmap");
  route.TakeTheWay(StairsOn, "dun03_03_00.bmap");
  // The fourth floor's way from the band leader's hall to its stairs up bends.
  route.GoThrough({{71, -122}, {60, -121}});
  route.TakeTheWay(StairsOn, "dun03_04_00.bmap");
}

void TheDemonAndTheEnding(Route& route, vorn_test::HeadlessGame& game) {
  route.Note("Before the seal the demon wakes; its fight.");
  route.GoTo(63, -47.6f, 0.5f);
  WinFight(route, "id_06_01.bmap", 100, false, "The demon left no hit points; its retreat; the tavern's dark.", "");
  PressOnUntil(route, "the tavern's dark", [] { return Route::MapNow() == "id_07.bmap"; }, 6000);
  route.Note("The tavern's scene, the ending and its staff roll; the confirm on the last picture; the logo.");
  PressOnUntil(route, "the ending", [&] { return game.FrontLoop<TEndingLoop>() != nullptr; }, 30000);
  route.Until("the last picture", [&] {
    const TEndingLoop* ending = game.FrontLoop<TEndingLoop>();
    return ending != nullptr && ending->GetMoveCount() == 1;
  }, 10000);
  route.Press(Route::Confirm, 1);
  route.Until("the logo", [&] { return game.FrontLoop<TLogoLoop>() != nullptr; }, 2000);
  route.Wait(40);
}
