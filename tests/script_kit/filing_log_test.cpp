// The filing log in tk00: entries numbered from the run's first command, a
// wait naming its target's number, the script's own arguments not mattering
// where it ignores them; the music fade; the facility menu makers.
#include <gtest/gtest.h>

#include "Common/vornException.h"
#include "Event/FacilityMenuFactory.h"
#include "Event/TEventManager.h"
#include "Event/TScriptManager.h"
#include "Event/niseScript/Talk/StoryIdioms.h"
#include "EventCommand/TGameStateCommands.h"
#include "Sound/TSoundManager.h"
#include "kit_world.h"
#include "support/script/filing_log.h"
#include "support/script/scene_runner.h"

namespace {

using namespace niseScript;

void WindowScript(uint32_t, std::string) {
  ScriptRun run("KitWindow");
  // Keeps the number of the fade command so that the wait at the end can name it. The log prints
  // it as #0, counted from the run's first command.
  const uint32_t opened = story::WindowIn();
  story::Line(";20こんにちは。");
  story::RunOn("まだ続く");
  // Files two commands, the wait for the button and the clear, which are #3 and #4 in the expected
  // text.
  story::PageEnd();
  story::WaitFor(2, opened);
}

TEST(FilingLog, NumbersEntriesFromTheRunsFirstAndAWaitNamesItsTarget) {
  vorn_test::HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  TScriptManager::Register("KitWindow", WindowScript);
  std::string first;
  // Both runs share one game, and each has a new log. The second must start from #0 again,
  // although other commands were made before it.
  for (const uint32_t number : {0u, 7u}) {
    script_kit::FilingLog log;
    log.Call("KitWindow", number);
    EXPECT_EQ(log.Text(),
              "#0 TMessageWindowFadeCommand(0,1)\n"
              "#1 TMessageCommand(\";20こんにちは。\",1)\n"
              "#2 TMessageCommand(\"まだ続く\",0)\n"
              "#3 TWaitButtonCommand()\n"
              "#4 TClearMessageCommand()\n"
              "#5 TWaitForCommand(2,#0)\n")
        << "object " << number;
    if (first.empty()) first = log.Text();
    EXPECT_EQ(log.Text(), first) << "the script ignores its number";
    EXPECT_EQ(log.Changes(), "") << "it writes nothing directly";
  }
  EXPECT_EQ(game.Close(), 0);
}

TEST(FilingLog, KeepsTheDirectWritesOfAScene) {
  vorn_test::HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  TScriptManager::Register("KitOpening", [](uint32_t, std::string) {
    ScriptRun run("KitOpening");
    story::CoverScreen();
    story::HidePanel();
    story::ForbidMap();
    GetEventManager()->SetGlobalFlag(200, 1);
  });
  script_kit::FilingLog log;
  log.Call("KitOpening");
  // The lines do not follow the script's order: the map is forbidden third, yet its change is
  // listed first. Each line gives the value before and after the run.
  EXPECT_EQ(log.Changes(), "MapAllowedFlag 1 -> 0\nfade 0 -> 1\npanel 0 -> -128\nflag 200 0 -> 1\n");
  EXPECT_EQ(game.Close(), 0);
}

TEST(MusicFade, FadesThePlayingMusicOutOnceAndThenChangesNothing) {
  vorn_test::HeadlessGame game(kit_test::World().GameOptions());
  ASSERT_TRUE(script_kit::EnterWorld(game, kit_test::World())) << game.Log();
  game.Step(5);
  TSoundManager& sound = *GetSoundManager();
  ASSERT_FALSE(sound.GetCurrentBgm().empty()) << "the town's music plays";
  ASSERT_TRUE(sound.GetMusic());
  TFadeOutMusicCommand fade("");
  EXPECT_EQ(fade.GetChannel(), EventChannelMain);
  // Execute returns true on its first call, so the command is done at once and the fade goes on in
  // the sound manager. The music's name is cleared immediately while the stream is still held.
  EXPECT_TRUE(fade.Execute()) << "one frame";
  EXPECT_TRUE(sound.GetCurrentBgm().empty()) << "fading out, no longer the scene's music";
  EXPECT_TRUE(sound.GetMusic()) << "the stream fades; it is not cut";
  // The address is kept to show that the second command neither replaces nor drops the fading
  // stream. With no current music left it has to finish quietly, without a FadeOutBgm message in
  // the game log.
  const auto held = sound.GetMusic().get();
  TFadeOutMusicCommand again("");
  EXPECT_TRUE(again.Execute());
  EXPECT_TRUE(sound.GetCurrentBgm().empty());
  EXPECT_EQ(sound.GetMusic().get(), held) << "nothing more happens";
  EXPECT_EQ(game.Log().find("FadeOutBgm"), std::string::npos) << game.Log();
  EXPECT_EQ(game.Close(), 0);
}

// A keeper's shape: the menu made first, a line, the menu on the main
// queue, the rest behind a barrier.
void ShopKeeper(uint32_t, std::string) {
  ScriptRun run("KitShop");
  // The menu takes its number when it is made and its place in the queue when it is added. So it
  // is #0 but stands second among the pending commands, behind the line, which is #1.
  const vornSDK::VTL::smart_ptr<TEventCommand> menu = MakeShopMenu(2);
  story::Line("いらっしゃい");
  GetEventManager()->AddCommand(menu, true);
  // Holds back the second line until the menu is done. It takes number 2 itself, which makes that
  // line #3.
  story::Barrier();
  story::Line("またどうぞ");
}

// A menu that stays open for 30 frames.
class TestShopMenu : public TEventCommand {
 public:
  // Counts its calls and reports done from the 30th on. IsDone gives the same answer to whoever
  // asks between frames.
  bool Execute() override {
    ++frames;
    done = frames >= 30;
    return done;
  }
  uint32_t GetChannel() const override { return EventChannelMain; }
  bool IsDone() override { return done; }
  int frames = 0;
};

TEST(FacilityMenus, AnUnfilledMakerRaisesNamingItAndAFilledMenuRunsOnTheMainQueue) {
  vorn_test::HeadlessGame game(kit_test::World().GameOptions());
  ASSERT_TRUE(script_kit::EnterWorld(game, kit_test::World())) << game.Log();
  TScriptManager::Register("KitShop", ShopKeeper);
  // The factory is a global, so the test's maker must not outlive this test. It is put back right
  // after the run, before the assertion that could leave the test early.
  const TFacilityMenuFactory saved = FacilityMenuFactory;
  FacilityMenuFactory.makeShopMenu = nullptr;
  {
    script_kit::FilingLog log;
    try {
      log.Call("KitShop");
      ADD_FAILURE() << "no raise";
    } catch (const vornSDK::Common::CNullPointerException& e) {
      EXPECT_NE(std::string(e.what()).find("MakeShopMenu"), std::string::npos) << e.what();
    }
    // The script asks for the menu before it files its first line, so the raise leaves nothing in
    // the log.
    EXPECT_TRUE(log.Entries().empty()) << log.Text();
  }
  // These are static because the maker is a plain function pointer: a lambda that captured locals
  // would not convert to it, but it can use statics freely.
  static TestShopMenu* made = nullptr;
  static uint32_t askedShop = 0;
  FacilityMenuFactory.makeShopMenu = [](uint32_t shopId) -> TEventCommand* {
    askedShop = shopId;
    return made = new TestShopMenu();
  };
  script_kit::FilingLog log;
  script_kit::SceneRunner runner(game, log);
  const script_kit::SceneRun run = runner.Start("KitShop");
  FacilityMenuFactory = saved;
  EXPECT_TRUE(run.ended) << run.unfinished;
  EXPECT_EQ(askedShop, 2u);
  EXPECT_EQ(log.Pending().at(1).className, "TestShopMenu");
  ASSERT_EQ(run.firstTyped.size(), 2u);
  // The menu was made first (#0); the second line types only after its 30 frames.
  EXPECT_GE(run.firstTyped.at(3) - run.firstTyped.at(1), 30) << log.Text();
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
