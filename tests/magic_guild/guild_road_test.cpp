// The guild of the sample game in tk00: in through the town square's door,
// its people at their routines, the women's small talk stage by stage,
// Shesti's passes, her payment for the two cleared floors and her request
// again after a night's rest; and the two dungeon floors that mark
// themselves cleared.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "Char/TCharacter.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Field/TFieldManager.h"
#include "Global/GameServices.h"
#include "Item/TItemManager.h"
#include "Loop/TBattleLoop.h"
#include "Loop/TTownLoop.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornFrame.h"
#include "dx/dx8_3d/vornMesh8.h"
#include "field_loops/field_steps.h"
#include "support/game/headless_game.h"

namespace {

using vorn_test::HeadlessGame;

constexpr uint32_t Up = 0x1, Confirm = 0x10, Fast = 0x20, Check = 0x80;
constexpr const char* Square = "twn00f_00_00a.bmap";
constexpr const char* Guild = "hus00f_08_00.bmap";

const std::string& MapNow() { return GetFieldManager()->GetCurrentField()->mapFile; }
uint16_t Flag(uint32_t id) { return GetEventManager()->GetGlobalFlag(id); }

using field_steps::StepUntil;

// The hero in front of the object, looking at it, presses the check button;
// the talk is played with a press at each page mark. Whether a talk ran and ended.
bool TalkTo(HeadlessGame& game, uint32_t number) {
  EXPECT_TRUE(StepUntil(game, [] { return !GetEventManager()->IsBusy(); }, 300));
  TCharacter& hero = *game.FrontLoop<TTownLoop>()->GetHeroCharacter();
  const D3DXVECTOR3 at = GetEventManager()->GetEventObject(number)->GetFrame()->GetPosition();
  D3DXVECTOR3 look = hero.GetDirection();
  look.y = 0;
  look /= std::sqrt(look.x * look.x + look.z * look.z);
  hero.SetPosition({at.x - look.x * 1.2f, at.y, at.z - look.z * 1.2f});
  game.Step(2);
  game.ScriptButtons({Check, 0});
  if (!StepUntil(game, [] { return GetEventManager()->IsEventRunning(); }, 10)) return false;
  bool pressed = false;
  for (int frame = 0; frame < 3000 && GetEventManager()->IsEventRunning(); ++frame) {
    const bool press = !pressed && GetMessageWindow()->pageMarkShown;
    pressed = press;
    game.HoldButtons(Fast | (press ? Confirm : 0));
    game.Step();
  }
  game.HoldButtons(0);
  return !GetEventManager()->IsEventRunning();
}

TEST(GuildRoad, FromTheSquareIntoTheGuildWhereThePeopleKeepTheirRoundsTheWomenTalkOnAndShestiPaysOncePerRequest) {
  HeadlessGame game;
  ASSERT_TRUE(field_steps::NewGame(game)) << game.Log();
  field_steps::Request(game, SceneTown, Square);
  game.Step(2);
  ASSERT_EQ(MapNow(), Square);
  game.HoldButtons(Up);
  ASSERT_TRUE(StepUntil(game, [] { return MapNow() == Guild && GetEventManager()->HasEventObject(52002); }, 600))
      << "the square's north door leads into the guild";
  game.HoldButtons(0);
  ASSERT_TRUE(StepUntil(game, [&] { return game.FrontLoop<TTownLoop>() != nullptr; }, 100));

  // Firin sets out on her round; the two women sway.
  const D3DXVECTOR3 start = GetEventManager()->GetEventObject(52002)->GetFrame()->GetPosition();
  std::set<uint32_t> ratsi, risti;
  for (int frame = 0; frame < 200; ++frame) {
    game.Step();
    ratsi.insert(GetEventManager()->GetEventObject(52005)->GetCharacter()->GetMainMesh()->motion);
    risti.insert(GetEventManager()->GetEventObject(52006)->GetCharacter()->GetMainMesh()->motion);
  }
  const D3DXVECTOR3 now = GetEventManager()->GetEventObject(52002)->GetFrame()->GetPosition();
  EXPECT_GT(std::hypot(now.x - start.x, now.z - start.z), 1.0f) << "Firin walks";
  EXPECT_EQ(ratsi, (std::set<uint32_t>{0, 5}));
  EXPECT_EQ(risti, (std::set<uint32_t>{0, 10}));

  // Each talk with either woman plays the next stage.
  ASSERT_TRUE(TalkTo(game, 52005));
  EXPECT_EQ(Flag(9004), 1);
  ASSERT_TRUE(TalkTo(game, 52006));
  EXPECT_EQ(Flag(9004), 2);

  // The passes; nothing paid while the floors are not cleared.
  THeroStatus& status = *GetStatusManager()->GetHeroStatus();
  const uint32_t money = status.GetMoney();
  ASSERT_TRUE(TalkTo(game, 62001));
  EXPECT_TRUE(GetItemManager()->HasItemInBag(9412));
  EXPECT_TRUE(GetItemManager()->HasItemInBag(9413));
  EXPECT_EQ(Flag(9006), 1);
  EXPECT_EQ(Flag(9007), 1);
  ASSERT_TRUE(TalkTo(game, 62001));
  EXPECT_EQ(status.GetMoney(), money);

  // Both floors cleared (the floors' own records, below, set 2): paid once.
  GetEventManager()->SetGlobalFlag(9006, 2);
  GetEventManager()->SetGlobalFlag(9007, 2);
  ASSERT_TRUE(TalkTo(game, 62001));
  EXPECT_EQ(status.GetMoney(), money + 1000);
  ASSERT_TRUE(TalkTo(game, 62001));
  EXPECT_EQ(status.GetMoney(), money + 1000);
  EXPECT_EQ(Flag(9006), 3);

  // A night's rest: she offers the request again.
  CallRestOvernight();
  EXPECT_EQ(Flag(9006), 0);
  ASSERT_TRUE(TalkTo(game, 62001));
  EXPECT_EQ(Flag(9006), 1);
  EXPECT_EQ(Flag(9007), 1);
  EXPECT_EQ(game.Log().find("CatchHandler"), std::string::npos) << game.Log();
  EXPECT_EQ(game.Close(), 0);
}

TEST(GuildRoad, EachSampleFloorMarksItsHalfOfTheRequestClearedWhenItsPopPointsAreCleared) {
  struct Floor {
    const char* map;
    uint32_t flag;
    std::vector<uint32_t> popPoints;
  };
  for (const Floor& floor : {Floor{"dun01_01_00.bmap", 9006, {202}}, Floor{"dun01_02_00.bmap", 9007, {300, 305}}}) {
    HeadlessGame game;
    ASSERT_NE(field_steps::NewGameIn<TBattleLoop>(game, SceneDungeon, floor.map), nullptr) << floor.map;
    game.Step(5);
    GetEventManager()->SetGlobalFlag(floor.flag, 1);  // the request taken
    GetEventManager()->NotifyPopPointCleared(floor.popPoints.front());
    game.Step(5);
    EXPECT_EQ(Flag(floor.flag), floor.popPoints.size() == 1 ? 2 : 1) << floor.map << ": every pop point counts";
    for (const uint32_t point : floor.popPoints) GetEventManager()->NotifyPopPointCleared(point);
    game.Step(5);
    EXPECT_EQ(Flag(floor.flag), 2) << floor.map;
    EXPECT_EQ(game.Close(), 0);
  }
}

}  // namespace
