// The application object's road: the window and the first frame, the managers
// made in their order before the first frame and released in theirs after
// every loop is gone, Escape and its confirmation, a failing start.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Common/vornException.h"
#include "Common/vornRandom.h"
#include "Global/GameState.h"
#include "Input/TButtonTracker.h"
#include "ManagerSteps.h"
#include "Screen/TLogoLoop.h"
#include "Screen/TQuitLoop.h"
#include "TMainClass.h"
#include "dx/dx8_3d/vornD3D8.h"
#include "dx/dx8_3d/vornGeometryTolerance.h"
#include "dx/dx8_3d/vornRenderMode.h"
#include "dx/dx8_sound/vornDSound8.h"
#include "support/game/headless_game.h"
#include "support/game/start_failure.h"

namespace {

using vorn_test::HeadlessGame;

// Records the named manager steps, and whether the loop stack was empty when
// the first release ran.
struct StepRecord {
  static void Note(const char* name) {
    steps.emplace_back(name);
    if (steps.back() == "TSoundManager::Release" && game != nullptr) stackEmptyAtRelease = game->LoopStack().IsEmpty();
  }
  static inline std::vector<std::string> steps;
  static inline HeadlessGame* game = nullptr;
  static inline bool stackEmptyAtRelease = false;
};

class ObservedSteps {
 public:
  explicit ObservedSteps(HeadlessGame* game) {
    StepRecord::steps.clear();
    StepRecord::game = game;
    SetManagerStepObserver(&StepRecord::Note);
  }
  ~ObservedSteps() {
    SetManagerStepObserver(nullptr);
    StepRecord::game = nullptr;
  }
};

TEST(GameStart, TheWindowAndTheFirstFrames) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  EXPECT_EQ(MainObject, &game.Game());
  char title[128] = {};
  GetWindowTextA(game.Window(), title, sizeof title);
  EXPECT_EQ(std::string(title), "Tolvek ～ 砂塵に眠る剣 ～");
  RECT client{};
  GetClientRect(game.Window(), &client);
  EXPECT_EQ(client.right - client.left, 640);
  EXPECT_EQ(client.bottom - client.top, 480);
  EXPECT_TRUE(IsWindowVisible(game.Window()));
  EXPECT_EQ(vornSDK::DX8::GeometryTolerance, 0.0005f);
  EXPECT_NE(vornSDK::DX8::FindRenderMode(4200), nullptr);
  EXPECT_NE(ThreadObserverId, 0u);
  ASSERT_TRUE(SharedButtonTracker);

  const DWORD start = game.Clock();
  EXPECT_EQ(game.Step(40), 40);
  EXPECT_EQ(game.Clock() - start, 1000u) << "40 frames a second";
  ASSERT_NE(game.FrontLoop<TLogoLoop>(), nullptr);
  EXPECT_EQ(game.FrontLoop<TLogoLoop>()->GetFrameCounter(), 40u);
  EXPECT_EQ(game.LoopStack().GetCount(), 1u);
  EXPECT_EQ(game.Close(), 0);
  EXPECT_FALSE(vornSDK::DX8::CD3D8::GetInstance().IsInitialized());
  EXPECT_EQ(MainObject, &game.Game()) << "cleared only when the object goes";
}

TEST(GameStart, ManagersAreMadeInTheirOrderAndReleasedInTheirs) {
  HeadlessGame game;
  ObservedSteps observed(&game);
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(StepRecord::steps,
            (std::vector<std::string>{"TScriptManager::RegisterScripts", "GetItemManager", "GetFieldManager",
                                      "GetHitManager", "LoadEffectTables", "GetInterfaceManager",
                                      "LoadCollisionEffectTable", "LoadEventEffects", "GetShopManager", "LoadEnemyAiTable",
                                      "LoadEnemyAttackAiTable"}))
      << "before the first frame";
  StepRecord::steps.clear();
  game.Step(3);
  EXPECT_TRUE(StepRecord::steps.empty());
  EXPECT_EQ(game.Close(), 0);
  EXPECT_EQ(StepRecord::steps,
            (std::vector<std::string>{"TSoundManager::Release", "ClearEffectPool", "ClearDroppedItemMeshes",
                                      "ReleaseEventManager", "TInterfaceManager::Release", "ReleaseItemManager",
                                      "ReleaseMessageWindow", "ReleaseHitManager", "ReleaseFieldManager",
                                      "ReleaseModelCache", "ReleaseStatusManager", "ReleaseCurrentCollisions",
                                      "ReleaseBattleEffectMesh", "ReleaseAfterImageMesh", "ReleaseMapWindow",
                                      "ReleaseCurrentCamera"}));
  EXPECT_TRUE(StepRecord::stackEmptyAtRelease) << "every loop is removed first";
}

TEST(GameStart, EscapeOpensOneQuitConfirmationThatFreezesTheScreenBeneath) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start());
  game.Step(5);
  game.PressKey(VK_ESCAPE);
  game.Step(1);
  ASSERT_NE(game.FrontLoop<TQuitLoop>(), nullptr);
  EXPECT_TRUE(IsQuitLoopOpen());
  auto* logo = dynamic_cast<TLogoLoop*>(game.LoopStack().Back().get());
  ASSERT_NE(logo, nullptr);
  const uint32_t frozenAt = logo->GetFrameCounter();
  // Escape held: its key repeats push nothing and do not quit.
  for (int i = 0; i < 5; ++i) {
    game.PressKey(VK_ESCAPE);
    game.Step(1);
  }
  EXPECT_EQ(game.LoopStack().GetCount(), 2u);
  EXPECT_EQ(logo->GetFrameCounter(), frozenAt);
  EXPECT_TRUE(game.IsRunning());
  // Once faded in, cancel closes it; ten frames of fade-out later the logo
  // runs on.
  game.Step(4);
  game.ScriptButtons({0x20});
  game.Step(11);
  EXPECT_EQ(game.FrontLoop<TLogoLoop>(), logo);
  EXPECT_FALSE(IsQuitLoopOpen());
  game.Step(3);
  EXPECT_GT(logo->GetFrameCounter(), frozenAt);
  // Escape released and pressed again on a new confirmation quits.
  game.ReleaseKey(VK_ESCAPE);
  game.PressKey(VK_ESCAPE);
  game.Step(1);
  ASSERT_NE(game.FrontLoop<TQuitLoop>(), nullptr);
  game.ReleaseKey(VK_ESCAPE);
  game.Step(1);
  game.PressKey(VK_ESCAPE);
  game.Step(5);
  EXPECT_FALSE(game.IsRunning());
  EXPECT_EQ(game.ExitCode(), 0);
}

TEST(GameStart, AFailureInsideTheGameStepEndsTheStartWithOneBox) {
  HeadlessGame game;
  struct Thrower {
    static void Note(const char* name) {
      if (std::string(name) == "GetHitManager") VORN_THROW(vornSDK::Common::CRuntimeException, "hit tables");
    }
  };
  SetManagerStepObserver(&Thrower::Note);
  EXPECT_FALSE(game.Start());
  SetManagerStepObserver(nullptr);
  EXPECT_EQ(game.ExitCode(), 0);
  const auto boxes = game.Boxes().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption.rfind("exception CatchHandler", 0), 0u);
  EXPECT_NE(boxes[0].text.find("初期化処理が失敗しました。"), std::string::npos) << boxes[0].text;
  EXPECT_NE(game.Log().find("hit tables"), std::string::npos) << "the cause is logged";
  // The steps that had started are down again.
  EXPECT_FALSE(vornSDK::DX8::CD3D8::GetInstance().IsInitialized());
  EXPECT_FALSE(vornSDK::Sound::CDSound8::GetInstance().IsInitialized());
}

TEST(GameStart, ABattleTableTakenOutOfTheArchiveStopsTheStartNamingIt) {
  for (const char* table : {"HeroWeponHit.tbl", "EffectHit.tbl", "EnemyHit.tbl", "AddEffect.tbl", "MagicEffect.tbl",
                            "EnemyAi.tbl", "EnemyAttackAi.tbl"}) {
    vorn_test::ExpectStartStoppedNaming(table);
  }
}

// The draws that follow a game's start.
std::vector<uint32_t> FirstDrawsOfAGame(int drawnAfterwards) {
  using vornSDK::Common::GetRandom;
  HeadlessGame game;
  EXPECT_TRUE(game.Start());
  std::vector<uint32_t> draws;
  for (int i = 0; i < 3; ++i) draws.push_back(GetRandom().Next());
  for (int i = 0; i < drawnAfterwards; ++i) GetRandom().Next();
  game.Step(2);
  EXPECT_EQ(game.Close(), 0);
  return draws;
}

TEST(GameStart, EveryGameDrawsTheSameSequenceWhateverAnEarlierGameDrew) {
  const std::vector<uint32_t> first = FirstDrawsOfAGame(1000);
  EXPECT_EQ(FirstDrawsOfAGame(0), first);
}

// A picture test that asks for the OpenGL device after a game of the process
// has begun on the recording device would read blank frames of the clear
// colour: the fixture refuses.
TEST(GameStart, TheGlDeviceCannotBeChosenOnceAGameHasBegunOnTheRecordingDevice) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  EXPECT_THROW(HeadlessGame::UseGlDevice(), std::logic_error);
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
