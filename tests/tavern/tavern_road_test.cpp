// The tavern of the sample game in tk00: in through the town square's west
// door, two people on their rounds, everyone answering, the guild master's
// pass, the teacher's five lessons and his hire, the map sale, the owner's
// board; and a loaded save's fulfilled request paid by the owner, who opens
// the board at the next talk.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "Char/TCharacter.h"
#include "Char/TCharacterControl.h"
#include "Event/TEventManager.h"
#include "Event/TEventObject.h"
#include "Event/TMessageWindow.h"
#include "Field/TFieldManager.h"
#include "GameData/SaveFile.h"
#include "Item/TItemManager.h"
#include "Loop/TTownLoop.h"
#include "Quest/TQuestManager.h"
#include "Quest/TQuestMenu.h"
#include "Status/THeroStatus.h"
#include "Status/TStatusManager.h"
#include "dx/dx8_3d/vornFrame.h"
#include "field_loops/field_steps.h"
#include "support/game/headless_game.h"
#include "tavern_world.h"
#include "sample_world/sample_game_writer.h"

namespace {

using vorn_test::HeadlessGame;

constexpr uint32_t Up = 0x1, Confirm = 0x10, Fast = 0x20, Check = 0x80;
constexpr const char* Square = "twn00f_00_00a.bmap";
constexpr const char* Tavern = "hus00f_01_00.bmap";

const std::string& MapNow() { return GetFieldManager()->GetCurrentField()->mapFile; }
uint16_t Flag(uint32_t id) { return GetEventManager()->GetGlobalFlag(id); }

using field_steps::StepUntil;

struct Talked {
  bool ran = false, ended = false, boardFiled = false, boardOpened = false;
};

// The hero in front of the object, looking at it, presses the check button;
// the talk is played through, each choice answered with its first option,
// and the request board is left as soon as it waits.
Talked TalkTo(HeadlessGame& game, uint32_t number) {
  Talked talked;
  EXPECT_TRUE(StepUntil(game, [] { return !GetEventManager()->IsBusy(); }, 300));
  TCharacter& hero = *game.FrontLoop<TTownLoop>()->GetHeroCharacter();
  const D3DXVECTOR3 at = GetEventManager()->GetEventObject(number)->GetFrame()->GetPosition();
  D3DXVECTOR3 look = hero.GetDirection();
  look.y = 0;
  look /= std::sqrt(look.x * look.x + look.z * look.z);
  hero.SetPosition({at.x - look.x * 1.2f, at.y, at.z - look.z * 1.2f});
  game.Step(2);
  script_kit::FilingLog log;  // to find the board the talk files
  log.Record();
  game.ScriptButtons({Check, 0});
  talked.ran = StepUntil(game, [] { return GetEventManager()->IsEventRunning(); }, 10);
  log.Stop();
  if (!talked.ran) return talked;
  const script_kit::LogEntry boardEntry = tavern_test::FirstOf(log.Pending(), "TQuestMenu");
  const auto* board = boardEntry.className.empty()
                          ? nullptr
                          : dynamic_cast<const TQuestMenu*>(GetEventManager()->GetCommand(boardEntry.serial));
  talked.boardFiled = board != nullptr;
  TMessageWindow& window = *GetMessageWindow();
  bool pressed = false;
  for (int frame = 0; frame < 4000 && GetEventManager()->IsEventRunning(); ++frame) {
    const bool boardOpen = board != nullptr && !GetEventManager()->IsPending(board) && !board->GetDoneFlag();
    const bool boardWaits = boardOpen && board->GetState() == &TQuestMenu::SelectEntry && !board->SlidesRunning();
    talked.boardOpened = talked.boardOpened || boardOpen;
    // Confirm held lets each page go as soon as it has typed; a choice and
    // the board's cancel take fresh presses.
    uint32_t buttons = Confirm | Fast;
    if (window.cursorShown) buttons = pressed ? 0 : Confirm;
    else if (boardOpen) buttons = !pressed && boardWaits ? Fast : 0;
    pressed = (window.cursorShown || boardOpen) && buttons != 0;
    game.HoldButtons(buttons);
    game.Step();
  }
  game.HoldButtons(0);
  talked.ended = !GetEventManager()->IsEventRunning();
  return talked;
}

TEST(TavernRoad, FromTheSquareIntoTheTavernWhereTwoWalkEveryoneAnswersAndThePassLessonsHireAndMapCome) {
  HeadlessGame game;
  ASSERT_TRUE(field_steps::NewGame(game)) << game.Log();
  field_steps::Request(game, SceneTown, Square);
  game.Step(2);
  ASSERT_EQ(MapNow(), Square);
  // On the west road a few steps short of the tavern's door, which faces it.
  TCharacter& walker = *game.FrontLoop<TTownLoop>()->GetHeroCharacter();
  const D3DXVECTOR3 north(0, 0, 1);
  walker.SetPosition({19.0f, 0.0f, -29.0f});
  walker.GetControl().SetDirection(north);
  game.Step(1);
  TTownLoop* square = game.FrontLoop<TTownLoop>();
  square->GetFieldCamera()->ResetBehind(square->TargetMatrix(), TTownLoop::BehindYaw(north));
  game.Step(1);
  game.HoldButtons(Up);
  ASSERT_TRUE(StepUntil(game, [] { return MapNow() == Tavern && GetEventManager()->HasEventObject(50017); }, 600))
      << "the tavern's door off the west road leads into it; on " << MapNow() << " the hero stands at "
      << GetEventManager()->GetEventObject(0)->GetFrame()->GetPosition().x << ","
      << GetEventManager()->GetEventObject(0)->GetFrame()->GetPosition().z;
  game.HoldButtons(0);
  ASSERT_TRUE(StepUntil(game, [&] { return game.FrontLoop<TTownLoop>() != nullptr; }, 100));

  // The regular and Ruby set out on their rounds.
  const D3DXVECTOR3 regular = GetEventManager()->GetEventObject(50016)->GetFrame()->GetPosition();
  const D3DXVECTOR3 ruby = GetEventManager()->GetEventObject(50017)->GetFrame()->GetPosition();
  game.Step(200);
  for (const auto& [number, start] : {std::pair{50016u, regular}, std::pair{50017u, ruby}}) {
    const D3DXVECTOR3 now = GetEventManager()->GetEventObject(number)->GetFrame()->GetPosition();
    EXPECT_GT(std::hypot(now.x - start.x, now.z - start.z), 1.0f) << number << " walks";
  }

  // Everyone answers; the guild master hands over the pass.
  for (const uint32_t number : {50017u, 50001u, 50002u, 50003u, 60005u, 60006u, 60007u, 60010u, 60013u, 50021u}) {
    const Talked talked = TalkTo(game, number);
    EXPECT_TRUE(talked.ran && talked.ended) << number;
  }
  EXPECT_TRUE(GetItemManager()->HasItemInBag(9409));

  // Five lessons, then the teacher joins for 300.
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  for (uint16_t lesson = 1; lesson <= 5; ++lesson) {
    ASSERT_TRUE(TalkTo(game, 60009).ended) << lesson;
    EXPECT_EQ(Flag(9002), lesson);
  }
  hero.SetMoney(300);
  const size_t companions = GetFieldManager()->GetCompanions()->size();
  ASSERT_TRUE(TalkTo(game, 60009).ended);
  EXPECT_EQ(Flag(4001), 1);
  EXPECT_EQ(hero.GetMoney(), 0u);
  EXPECT_EQ(GetFieldManager()->GetCompanions()->size(), companions + 1);

  // The map for 1000.
  hero.SetMoney(1000);
  ASSERT_TRUE(TalkTo(game, 60023).ended);
  EXPECT_TRUE(GetItemManager()->HasItem(9991));
  EXPECT_EQ(hero.GetMoney(), 0u);

  // The owner introduces himself and opens the board.
  const Talked owner = TalkTo(game, 60015);
  EXPECT_TRUE(owner.ended);
  EXPECT_TRUE(owner.boardOpened);
  EXPECT_EQ(Flag(9004), 1);
  EXPECT_EQ(game.Log().find("CatchHandler"), std::string::npos) << game.Log();
  EXPECT_EQ(game.Close(), 0);
}

TEST(TavernRoad, TheOwnerPaysTheLoadedSavesFulfilledRequestAndOpensTheBoardAtTheNextTalk) {
  const std::filesystem::path save =
      vorn_tools::SampleSaveCopy(std::filesystem::path(VORN_SAMPLE_GAME_DIR) / "main" / "save" / "save00.dat");
  HeadlessGame game(HeadlessGame::Options{[save](const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "save");
    std::filesystem::copy_file(save, folder / "save" / "save00.dat");
  }});
  ASSERT_TRUE(game.Start());
  game.Step(1);
  ASSERT_TRUE(LoadGame()) << game.Log();
  field_steps::Request(game, SceneTown, Tavern, 9);
  game.Step(2);
  ASSERT_NE(game.FrontLoop<TTownLoop>(), nullptr) << game.Log();
  ASSERT_EQ(GetQuestManager()->GetAcceptedQuest(), 2u);
  THeroStatus& hero = *GetStatusManager()->GetHeroStatus();
  const uint32_t money = hero.GetMoney();
  const Talked paid = TalkTo(game, 60015);
  EXPECT_TRUE(paid.ended);
  EXPECT_FALSE(paid.boardOpened);
  EXPECT_EQ(hero.GetMoney(), money + 500);
  EXPECT_EQ(GetQuestManager()->GetAcceptedQuest(), 0u);
  const Talked board = TalkTo(game, 60015);
  EXPECT_TRUE(board.ended);
  EXPECT_TRUE(board.boardOpened);
  EXPECT_EQ(game.Log().find("CatchHandler"), std::string::npos) << game.Log();
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
