// The menu scripts: the pause menu between a darkening and a brightening, its
// skip form alone, the item menu; the monster book between a darkening and a
// brightening, made by the maker the screens install.
#include <gtest/gtest.h>

#include "Common/vornException.h"
#include "Event/TMessageWindow.h"
#include "Event/TScriptManager.h"
#include "EventCommand/EnemyBookCommandMaker.h"
#include "EventCommand/TNoticeSoundCommands.h"
#include "Menu/TPauseMenu.h"
#include "script_fixture.h"

namespace script_test {
namespace {

using MenuScriptTest = ScriptTest;

// Turns commands into their class names, so that one comparison checks kinds, number and order.
std::vector<std::string> Kinds(const std::vector<TEventCommand*>& commands) {
  std::vector<std::string> kinds;
  for (TEventCommand* command : commands) kinds.push_back(KindOf(*command));
  return kinds;
}

TEST_F(MenuScriptTest, PauseMenuQueuesByItsArgument) {
  // The serial is noted before the script runs, so that BuiltSince finds just the commands this
  // call made.
  uint32_t first = TEventCommand::PeekNextSerial();
  TScriptManager::GetScript("PauseMenu")(0, "");
  EXPECT_EQ(Kinds(BuiltSince(first)),
            (std::vector<std::string>{"TScreenFadeCommand", "TPauseMenu", "TScreenFadeCommand"}));
  EXPECT_EQ(dynamic_cast<TPauseMenu&>(*BuiltSince(first)[1]).GetQuickFlag(), 0);

  first = TEventCommand::PeekNextSerial();
  TScriptManager::GetScript("PauseMenu")(0, "Skip");
  const std::vector<TEventCommand*> skip = BuiltSince(first);
  ASSERT_EQ(Kinds(skip), std::vector<std::string>{"TPauseMenu"});
  EXPECT_EQ(dynamic_cast<TPauseMenu&>(*skip[0]).GetQuickFlag(), 1);

  // The argument must match exactly: another case or a trailing blank is an error, not the plain
  // menu.
  for (const char* wrong : {"skip", "Skip "}) {
    first = TEventCommand::PeekNextSerial();
    try {
      TScriptManager::GetScript("PauseMenu")(0, wrong);
      // Reached only if the script accepted the wrong argument, which would otherwise pass
      // unnoticed.
      ADD_FAILURE() << wrong;
    } catch (const vornSDK::Common::CException& e) {
      EXPECT_NE(std::string(e.what()).find("PauseMenu"), std::string::npos);
    }
    // The argument is refused before any command is built, so no darkening is left without its
    // menu.
    EXPECT_TRUE(BuiltSince(first).empty());
  }
}

TEST_F(MenuScriptTest, TheDarkeningReachesHalfAndTheMenuWaitsOverIt) {
  const QueueRun run = Run("PauseMenu", "");
  // Half dark is as far as the fade gets, because the brightening is queued behind a menu that
  // never closes without input.
  EXPECT_FLOAT_EQ(run.fade, 0.5f);
  EXPECT_EQ(run.frames, 400) << "the menu waits for the pad";
}

TEST_F(MenuScriptTest, MainMenuQueuesOneItemMenu) {
  const uint32_t first = TEventCommand::PeekNextSerial();
  // The object number and the argument have no influence on what is queued.
  TScriptManager::GetScript("MainMenu")(3, "anything");
  EXPECT_EQ(Kinds(BuiltSince(first)), std::vector<std::string>{"TMainMenu"});
}

TEST_F(MenuScriptTest, EnemyBookQueuesTheBookBetweenTheDarkeningAndTheBrighteningOnlyWithItsMaker) {
  // The maker is shared state outside the fixture's script call, so the test sets it explicitly
  // for both halves.
  SetEnemyBookCommandMaker(nullptr);
  EXPECT_THROW(TScriptManager::GetScript("EnemyBook")(0, ""), vornSDK::Common::CNullPointerException);
  EXPECT_EQ(GetEventManager()->GetPendingCount(), 0u) << "nothing of the event is queued";
  // The refusal comes before the window is moved: the flag changes only in the successful call
  // below.
  EXPECT_TRUE(GetMessageWindow()->drawOrderFlag);

  // A stand-in for the screens' command.
  SetEnemyBookCommandMaker([]() -> TEventCommand* { return new TSetGlobalFlagCommand(77, 1); });
  TScriptManager::GetScript("EnemyBook")(0, "");
  SetEnemyBookCommandMaker(nullptr);
  EXPECT_FALSE(GetMessageWindow()->drawOrderFlag) << "the window over the town's interface";
  // Holding the event hands over its pending commands without running them, so the whole queue can
  // be read in order.
  const TEventManager::HeldEvent held = GetEventManager()->HoldEvent();
  std::vector<std::string> kinds;
  for (const auto& command : held.pending) kinds.push_back(KindOf(*command));
  EXPECT_EQ(kinds, (std::vector<std::string>{"TSetMotionCommand", "TStatusPanelSlideCommand", "TScreenFadeCommand",
                                             "TMessageWindowFadeCommand", "TWaitCommand", "TSetGlobalFlagCommand",
                                             "TWaitCommand", "TWaitCommand", "TMessageWindowFadeCommand",
                                             "TScreenFadeCommand", "TStatusPanelSlideCommand",
                                             "TWindowBeneathInterfaceCommand"}));
  ASSERT_EQ(held.pending.size(), kinds.size());
  const auto at = [&](size_t k) { return *std::next(held.pending.begin(), static_cast<std::ptrdiff_t>(k)); };
  // The waits at 4 and 6 are barriers directly around the book at 5, keeping the darkening before
  // it and the brightening after it.
  EXPECT_EQ(at(4)->GetChannel(), EventChannelBarrier);
  EXPECT_EQ(at(6)->GetChannel(), EventChannelBarrier);
  EXPECT_EQ(at(7)->GetChannel(), EventChannelDispatch) << "hold 2";
  // The window goes back beneath the interface on the message channel, the last command of all, so
  // it does not change layers while still visible.
  EXPECT_EQ(at(11)->GetChannel(), EventChannelMessage) << "after the window's fade-out";
}

}  // namespace
}  // namespace script_test
