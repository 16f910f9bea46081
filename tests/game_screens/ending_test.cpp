// The title's load, and the ending: its save before the reset, its timeline at
// the frames where pictures, credits, logo and the last picture change, the
// confirm that ends it and the hand-over to the logo.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppFrame/vornLoopHolder.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Loop/TLoadingLoop.h"
#include "Loop/TTownLoop.h"
#include "Screen/TEndingLoop.h"
#include "Screen/TLogoLoop.h"
#include "Screen/TTitleLoop.h"
#include "TMainClass.h"
#include "screen_steps.h"

namespace {

using screen_steps::AtTheMenu;
using vorn_test::HeadlessGame;

// A save file whose event block holds one flag. With cutAfterItems the payload ends three bytes
// past the second block's end and is wrapped afterwards, so the start of it still reads well and
// the load fails only further in.
vorn_tools::Bytes SaveWithFlag(uint32_t flag, uint32_t value, bool cutAfterItems) {
  vorn_tools::SaveGameContents contents;
  contents.eventBlock = vorn_tools::EventFlagBlock({{flag, value}});
  std::vector<size_t> ends;
  vorn_tools::Bytes payload = vorn_tools::SaveGamePayload(contents, &ends);
  if (cutAfterItems) payload = vorn_tools::CutBytes(payload, ends[1] + 3);
  return vorn_tools::SaveFileBytes(payload);
}

TEST(TitleScreen, LoadReadsTheSaveAndAsksForItsTownMap) {
  HeadlessGame game({[](const std::filesystem::path& folder) {
    screen_steps::WriteFile(folder / "save" / "save00.dat", SaveWithFlag(300, 4, false));
  }});
  ASSERT_TRUE(game.Start());
  TTitleLoop* title = AtTheMenu(game);
  ASSERT_NE(title, nullptr);
  // The cursor already rests on the load entry, so the single confirm below needs no movement
  // first.
  ASSERT_EQ(title->GetCursor(), 1);
  game.ScriptButtons({0x10});
  game.Step(121);
  ASSERT_NE(game.FrontLoop<TLoadingLoop>(), nullptr);
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(300), 4) << "loaded";
  EXPECT_EQ(GetInterfaceManager()->fadeLevel, 1.0f) << "the map starts covered";
  // The music command runs on the first frame, the scene change on the second.
  game.Step(2);
  ASSERT_NE(game.FrontLoop<TTownLoop>(), nullptr) << game.Log();
  EXPECT_EQ(GetFieldManager()->GetCurrentField()->mapFile, "hus00f_07_00.bmap");
}

TEST(TitleScreen, ALoadThatFailsSaysSoAndStaysOnTheTitle) {
  HeadlessGame game({[](const std::filesystem::path& folder) {
    screen_steps::WriteFile(folder / "save" / "save00.dat", SaveWithFlag(300, 4, true));
  }});
  ASSERT_TRUE(game.Start());
  TTitleLoop* title = AtTheMenu(game);
  ASSERT_NE(title, nullptr);
  ASSERT_EQ(title->GetCursor(), 1) << "the header is readable";
  // A mark in the running game's state: a failing load that had already reset or overwritten the
  // flags would lose it.
  GetEventManager()->SetGlobalFlag(77, 5);
  game.ScriptButtons({0x10});
  game.Step(121);
  // The same object as before, not a title built anew.
  EXPECT_EQ(game.FrontLoop<TTitleLoop>(), title);
  EXPECT_EQ(title->GetState(), &TTitleLoop::UpdateMenuFadeIn);
  const auto boxes = game.Boxes().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Loadに失敗しました");
  EXPECT_NE(game.Log().find("save00.dat"), std::string::npos) << "the fault is logged";
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(77), 5) << "the game state is unchanged";
  // The value 4 from the damaged save must not have reached the game.
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(300), 0);
}

// Starts each test with the ending in front and none of its frames run yet, so the frame numbers
// in the tests count from the ending's own first frame.
class EndingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Start());
    GetEventManager()->SetGlobalFlag(6, 1);
    GetEventManager()->SetGlobalFlag(107, 1);
    // Set only to be lost: the first test reads 0 here to see that the ending has reset the game.
    GetEventManager()->SetGlobalFlag(500, 9);
    // As the loading loop builds it for scene code 5.
    game.LoopStack().Clear();
    // The request is made before the loading loop is pushed, so it is waiting when that loop runs.
    // The single step that follows is enough for the ending to take its place.
    GetEventManager()->RequestScene({5, "", 0});
    game.LoopStack().PushLoop(vornSDK::AppFrame::make_smart_ptr(new TLoadingLoop(&game.Game())));
    game.Step(1);
    ending = game.FrontLoop<TEndingLoop>();
    ASSERT_NE(ending, nullptr);
  }
  const TEndingItem& Item(const char* name) const { return ending->GetItems().at(name); }

  HeadlessGame game;
  TEndingLoop* ending = nullptr;
};

TEST_F(EndingTest, SavesBeforeTheResetAndRunsItsTimelineToTheLogo) {
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(500), 0) << "reset";
  const auto save = game.GameFolder() / "save" / "save00.dat";
  ASSERT_TRUE(std::filesystem::exists(save)) << "saved before the reset";
  EXPECT_EQ(ending->GetMoveCount(), 118u);
  EXPECT_EQ(ending->GetItems().size(), 30u);

  // One point on the timeline: the frame, counted from the ending's start, and the alpha the item
  // must have once that frame has run.
  struct Check {
    int frame;
    const char* item;
    float alpha;
  };
  // 0.1 on the first of a 10-frame fade-in, 1/200 on the first of 200.
  const Check checks[] = {{1, "00_00", 0.005f}, {40, "pic01", 0.0f},   {41, "pic01", 0.1f},
                          {50, "pic01", 1.0f},  {919, "pic02", 0.1f},  {6860, "09_00", 0.0f},
                          {6861, "09_00", 0.005f}, {7759, "end", 1.0f - 1.0f / 200.0f}, {7760, "end", 1.0f}};
  // The last frame reached. The table must be in rising order, because only the difference is
  // stepped: from 1 to 40 takes 39 steps, from 40 to 41 just one.
  int at = 0;
  for (const Check& c : checks) {
    game.Step(c.frame - at);
    at = c.frame;
    // The tolerance is far below the smallest step of 0.005, so a fade that is one frame early or
    // late is noticed.
    EXPECT_NEAR(Item(c.item).alpha, c.alpha, 1e-4f) << c.item << " on frame " << c.frame;
  }
  EXPECT_EQ(endingPhase, 1) << "one move left";
  EXPECT_EQ(ending->GetMoveCount(), 1u);

  // Confirm at once: the fade-out waits behind the 200-frame hold.
  game.ScriptButtons({0x10});
  // This is frame 7761, the one after the last picture became fully opaque.
  game.Step(1);
  EXPECT_EQ(endingPhase, 2);
  // 199 more steps reach frame 7960, the last of the hold, where the picture must still be whole.
  game.Step(7960 - 7761);
  EXPECT_EQ(Item("end").alpha, 1.0f);
  game.Step(1);
  EXPECT_NEAR(Item("end").alpha, 1.0f - 1.0f / 200.0f, 1e-4f) << "frame 7961";
  // 477 steps to the last frame on which the ending is still in front; one more hands over to the
  // logo.
  game.Step(8438 - 7961);
  ASSERT_EQ(game.FrontLoop<TEndingLoop>(), ending);
  game.Step(1);
  EXPECT_NE(game.FrontLoop<TLogoLoop>(), nullptr) << "frame 8439";
  // The ending has given way to the logo, so only the global counters are read from here on. Both
  // must be back at 0, or the next ending would start in the middle.
  EXPECT_EQ(endingFrames, 0);
  EXPECT_EQ(endingPhase, 0);
}

TEST_F(EndingTest, DrawsEachItemOnceInNameOrderAndWaitsForConfirm) {
  // Names in byte order: the credit line "00_00" before the picture "pic01".
  auto textures = [&] {
    // Names are taken in the order of drawing, so comparing whole lists checks the order, that
    // nothing is drawn twice and that no other sprite is there.
    std::vector<std::string> names;
    for (const auto& s : game.Sprites()) names.push_back(s.texture);
    return names;
  };
  game.Step(100);
  EXPECT_EQ(textures(), (std::vector<std::string>{"image00.ptx/text03", "screenS1.ptx/scrn00"}));
  game.Step(7000 - 100);
  EXPECT_EQ(textures(), (std::vector<std::string>{"image00.ptx/logo01"})) << "the logo alone";
  game.Step(7700 - 7000);
  EXPECT_EQ(textures(), (std::vector<std::string>{"image00.ptx/toBeContinue00"}));
  // Without a press the last picture stays.
  game.Step(9000 - 7700);
  // Frame 9000 lies well past 8439, where the ending in the test above was over after its confirm;
  // here it must still be waiting.
  EXPECT_EQ(game.FrontLoop<TEndingLoop>(), ending);
  EXPECT_EQ(Item("end").alpha, 1.0f);
}

}  // namespace
