// The front end as the player meets it: the logo's fades and its hand-over,
// the title's menu by save file, its prologue, new game through the opening to
// the loading loop and back, load, and the quit confirmation over each screen.
#include <gtest/gtest.h>

#include "Common/vornException.h"
#include "Event/TEventManager.h"
#include "Field/TFieldManager.h"
#include "Global/GameState.h"
#include "Global/SharedServices.h"
#include "Interface/TInterfaceManager.h"
#include "Loop/TLoadingLoop.h"
#include "Loop/TTownLoop.h"
#include "Screen/LoadingLoopMaker.h"
#include "Screen/TLogoLoop.h"
#include "Screen/TOpeningLoop.h"
#include "Screen/TQuitLoop.h"
#include "Screen/TTitleLoop.h"
#include "screen_steps.h"

namespace {

using screen_steps::AtTheMenu;
using screen_steps::FindSprite;
using screen_steps::PastTheLogo;
using vorn_test::HeadlessGame;

TEST(LogoScreen, FadesInStaysFadesOutAndHandsOverToTheTitle) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start()) << game.Log();
  struct Case {
    int frame;
    uint8_t alpha;
  };
  // Up to frame 30 black; 248 on 69; full to 129; a step to 191 on 130; 6 on
  // 159; black from 160 to 200.
  const Case cases[] = {{1, 0},     {30, 0},    {31, 6},    {69, 248}, {70, 255}, {100, 255},
                        {129, 255}, {130, 191}, {159, 6},   {160, 0},  {199, 0},  {200, 0}};
  int at = 0;
  for (const Case& c : cases) {
    game.Step(c.frame - at);
    at = c.frame;
    ASSERT_NE(game.FrontLoop<TLogoLoop>(), nullptr) << c.frame;
    const auto* logo = FindSprite(game, "logo.ptx/logo");
    ASSERT_NE(logo, nullptr) << c.frame;
    EXPECT_EQ(logo->alpha, c.alpha) << "frame " << c.frame;
    EXPECT_EQ(logo->width, 640.0f);
    EXPECT_EQ(logo->height, 480.0f);
  }
  // Buttons do not shorten it; update 201 builds the title and draws nothing.
  game.HoldButtons(0x10);
  game.Step(1);
  EXPECT_NE(game.FrontLoop<TTitleLoop>(), nullptr);
  EXPECT_EQ(game.LoopStack().GetCount(), 1u);
  EXPECT_NE(FindSprite(game, "logo.ptx/logo"), nullptr) << "the hand-over frame draws nothing";
}

TEST(TitleScreen, OffersTheLoadOnlyForAReadableSave) {
  struct Case {
    const char* what;
    bool write;
    uint16_t version;
    uint16_t cursor;
  };
  const Case cases[] = {{"no save", false, 1, 0}, {"first word 2", true, 2, 0}, {"valid save", true, 1, 1}};
  for (const Case& c : cases) {
    HeadlessGame game({[&](const std::filesystem::path& folder) {
      if (!c.write) return;
      vorn_tools::SaveGameContents contents;
      contents.version = c.version;
      screen_steps::WriteFile(folder / "save" / "save00.dat",
                              vorn_tools::SaveFileBytes(vorn_tools::SaveGamePayload(contents)));
    }});
    ASSERT_TRUE(game.Start()) << c.what;
    TTitleLoop* title = AtTheMenu(game);
    ASSERT_NE(title, nullptr) << c.what;
    EXPECT_EQ(title->GetCursor(), c.cursor) << c.what;
    // Down reaches the load entry only with the readable save; up comes back.
    game.ScriptButtons({0x2, 0});
    game.Step(2);
    EXPECT_EQ(title->GetCursor(), c.cursor == 1 ? 1 : 0) << c.what;
    const auto entries = screen_steps::SpritesOf(game, "image00.ptx/string02");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[title->GetCursor()].alpha, 255) << "the selected entry is the brighter";
    EXPECT_EQ(entries[1 - title->GetCursor()].alpha, 128);
    game.ScriptButtons({0x1, 0});
    game.Step(2);
    EXPECT_EQ(title->GetCursor(), 0) << c.what;
  }
}

TEST(TitleScreen, PlaysThePrologueFromTheLogoAndAgainAfterIdling) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start());
  TTitleLoop* title = PastTheLogo(game);
  ASSERT_NE(title, nullptr);
  game.Step(230);
  EXPECT_TRUE(title->GetPrologueLines().empty());
  game.Step(1);
  ASSERT_EQ(title->GetPrologueLines().size(), 2u) << "frame 231";
  EXPECT_FLOAT_EQ(title->GetPrologueLines()[0].y, 359.5f) << "moved on the frame it came";
  EXPECT_FLOAT_EQ(title->GetPrologueLines()[1].y, 399.5f);
  const auto* line = FindSprite(game, "image00.ptx/text00");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->alpha, 1) << "(360 - 359.5) x 0.01 of 255";
  EXPECT_EQ(FindSprite(game, "image00.ptx/title00")->alpha, 0) << "the title waits for the menu";

  // Left alone it ends at frame 4011 and fades for 60 frames more.
  game.Step(4011 - 231);
  EXPECT_EQ(title->GetState(), &TTitleLoop::UpdatePrologue);
  EXPECT_FLOAT_EQ(title->GetPrologueLines().back().y, 109.5f) << "the last line, appended at 3511";
  game.Step(61);
  EXPECT_EQ(title->GetState(), &TTitleLoop::UpdateMenuFadeIn);
  game.Step(120);
  EXPECT_EQ(title->GetState(), &TTitleLoop::UpdateMenu);
  EXPECT_EQ(FindSprite(game, "image00.ptx/title00")->alpha, 255);

  // Other buttons do not hold the idle fade-out off; 401 frames start it.
  game.HoldButtons(0x80);
  game.Step(400);
  EXPECT_EQ(title->GetState(), &TTitleLoop::UpdateMenu);
  game.Step(1);
  EXPECT_EQ(title->GetState(), &TTitleLoop::UpdateIdleFadeOut);
  game.HoldButtons(0);
  game.Step(120);
  EXPECT_EQ(title->GetState(), &TTitleLoop::UpdatePrologue);
  game.Step(231);
  EXPECT_EQ(title->GetPrologueLines().size(), 2u) << "the prologue from its start";
}

TEST(TitleScreen, NewGameResetsPlaysTheOpeningAndAsksForTheFirstMap) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start());
  TTitleLoop* title = AtTheMenu(game);
  ASSERT_NE(title, nullptr);
  GetEventManager()->SetGlobalFlag(42, 7);
  DayCounter = 9;
  // The press frame, then 120 frames of fade-out.
  game.ScriptButtons({0x10});
  game.Step(120);
  EXPECT_EQ(title->GetState(), &TTitleLoop::UpdateNewGame);
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(42), 7) << "not reset before the fade ends";
  game.Step(1);
  TOpeningLoop* opening = game.FrontLoop<TOpeningLoop>();
  ASSERT_NE(opening, nullptr);
  EXPECT_EQ(GetEventManager()->GetGlobalFlag(42), 0);
  EXPECT_EQ(DayCounter, 0u);

  // A skip from frame 61 on; the leave phase fades 120 frames, then the
  // loading loop takes the queued request for the first map.
  game.ScriptButtons({0, 0, 0, 0, 0});
  game.Step(60);
  game.ScriptButtons({0x20});
  game.Step(1);
  EXPECT_TRUE(opening->IsLeaving());
  game.Step(120);
  ASSERT_NE(game.FrontLoop<TLoadingLoop>(), nullptr);
  EXPECT_EQ(GetInterfaceManager()->fadeLevel, 1.0f);
  EXPECT_EQ(FieldStopFlag, 1);
  game.Step(1);
  ASSERT_NE(game.FrontLoop<TTownLoop>(), nullptr) << game.Log();
  EXPECT_EQ(GetFieldManager()->GetCurrentField()->mapFile, "id_00.bmap");
  game.Step(1);
  EXPECT_EQ(FieldStopFlag, 0) << "the queued pause command ran";
  EXPECT_EQ(GetInterfaceManager()->fadeLevel, 1.0f) << "the town starts covered";
  game.Step(20);
  EXPECT_EQ(GetInterfaceManager()->fadeLevel, 0.0f) << "and clears over 20 frames";
}

// The application object names the loading loop's maker; without one a
// screen's hand-over fails loudly instead of following a null maker.
TEST(LoadingLoopMaker, AHandOverWithoutAMakerThrows) {
  SetLoadingLoopMaker(nullptr);
  EXPECT_THROW(MakeLoadingLoop(nullptr), vornSDK::Common::CException);
}

TEST(OpeningScreen, SkipsOnAPressFromFrame61AndScrollsHalfAPixelAFrame) {
  struct Case {
    const char* what;
    std::vector<uint32_t> words;  // one per opening frame from its first
    bool leaving;
  };
  std::vector<uint32_t> pressAt30(60, 0), pressAt61(61, 0), released(100, 0x10);
  pressAt30[29] = 0x10;
  pressAt61[60] = 0x40;
  released[79] = 0;
  const Case cases[] = {
      {"a press before frame 61 is not read", pressAt30, false},
      {"a press on frame 61", pressAt61, true},
      {"confirm held on from the title's choice is no press", std::vector<uint32_t>(100, 0x10), false},
      {"released and pressed again on frame 81", released, true},
  };
  for (const Case& c : cases) {
    HeadlessGame game;
    ASSERT_TRUE(game.Start());
    ASSERT_NE(AtTheMenu(game), nullptr);
    std::vector<uint32_t> words(121, 0x10);  // the choice, held through the fade
    words.insert(words.end(), c.words.begin(), c.words.end());
    game.ScriptButtons(words);
    game.Step(121);
    TOpeningLoop* opening = game.FrontLoop<TOpeningLoop>();
    ASSERT_NE(opening, nullptr) << c.what;
    game.Step(static_cast<int>(c.words.size()));
    EXPECT_EQ(opening->IsLeaving(), c.leaving) << c.what;
  }

  HeadlessGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_NE(AtTheMenu(game), nullptr);
  game.ScriptButtons({0x10});
  game.Step(121);
  TOpeningLoop* opening = game.FrontLoop<TOpeningLoop>();
  ASSERT_NE(opening, nullptr);
  game.Step(230);
  EXPECT_TRUE(opening->GetLines().empty());
  game.Step(1);
  ASSERT_EQ(opening->GetLines().size(), 1u) << "t = 51";
  EXPECT_FLOAT_EQ(opening->GetLines()[0].y, 359.5f);
  EXPECT_FLOAT_EQ(opening->GetLines()[0].alpha, 0.005f);
  game.Step(40);
  EXPECT_FLOAT_EQ(opening->GetLines()[0].y, 339.5f) << "20 pixels a second";
  const auto* strip = FindSprite(game, "image00.ptx/text01");
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->x, 64.0f);
  EXPECT_EQ(strip->width, 512.0f);
  EXPECT_FALSE(opening->IsLeaving());
}

TEST(QuitConfirmation, FreezesEachScreenAndResumesOnNoOrEndsOnYes) {
  enum Screen { Title, Opening };
  for (const Screen screen : {Title, Opening}) {
    for (const bool yes : {false, true}) {
      HeadlessGame game;
      ASSERT_TRUE(game.Start());
      ASSERT_NE(AtTheMenu(game), nullptr);
      vornSDK::AppFrame::CGameLoop* beneath = game.FrontLoop<TTitleLoop>();
      if (screen == Opening) {
        game.ScriptButtons({0x10});
        game.Step(126);
        beneath = game.FrontLoop<TOpeningLoop>();
      }
      ASSERT_NE(beneath, nullptr);
      game.PressKey(VK_ESCAPE);
      game.Step(1);
      TQuitLoop* quit = game.FrontLoop<TQuitLoop>();
      ASSERT_NE(quit, nullptr);
      // Escape held: no second question and no quit.
      for (int i = 0; i < 12; ++i) {
        game.PressKey(VK_ESCAPE);
        game.Step(1);
      }
      game.ReleaseKey(VK_ESCAPE);
      EXPECT_EQ(game.LoopStack().GetCount(), 2u);
      EXPECT_EQ(quit->GetFade(), 1.0f);
      // Only the window and its texts on black.
      EXPECT_NE(FindSprite(game, "image01.ptx/window00_480x128"), nullptr);
      EXPECT_EQ(FindSprite(game, "image00.ptx/bg00"), nullptr);
      EXPECT_EQ(FindSprite(game, "image00.ptx/bg02"), nullptr);
      ASSERT_EQ(game.Texts().size(), 3u);
      EXPECT_EQ(game.Texts()[0].text, "終了しますか？");
      if (yes) {
        game.ScriptButtons({0x1, 0, 0x10});
        game.Step(5);
        EXPECT_FALSE(game.IsRunning());
        continue;
      }
      game.ScriptButtons({0x10});
      game.Step(10);
      EXPECT_EQ(game.FrontLoop<TQuitLoop>(), quit) << "fading out";
      game.Step(1);
      EXPECT_EQ(game.LoopStack().Front().get(), beneath) << "resumed in the same pass";
      EXPECT_FALSE(IsQuitLoopOpen());
      EXPECT_TRUE(game.IsRunning());
    }
  }
}

TEST(QuitConfirmation, IgnoresButtonsWhileFadingAndBlanksTheFirstPollsAfter) {
  HeadlessGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_NE(AtTheMenu(game), nullptr);
  game.PressKey(VK_ESCAPE);
  game.Step(1);
  game.ReleaseKey(VK_ESCAPE);
  TQuitLoop* quit = game.FrontLoop<TQuitLoop>();
  ASSERT_NE(quit, nullptr);
  // Up during the fade-in is lost; after it, up moves to "はい".
  game.ScriptButtons({0x1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1});
  game.Step(11);
  EXPECT_EQ(quit->GetChoice(), 0);
  // Cancel closes; confirm held through the close reaches the title as a
  // press only after the 5 blank polls.
  game.ScriptButtons({0x20});
  game.Step(10);
  game.HoldButtons(0x10);
  game.Step(1);
  ASSERT_NE(game.FrontLoop<TTitleLoop>(), nullptr);
  for (int poll = 1; poll <= 5; ++poll) {
    EXPECT_EQ(SharedInput->GetButtons(), 0) << "poll " << poll;
    if (poll < 5) game.Step(1);
  }
  game.Step(1);
  EXPECT_EQ(game.FrontLoop<TTitleLoop>()->GetState(), &TTitleLoop::UpdateNewGame);
}

}  // namespace
