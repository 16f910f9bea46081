// The quick status view that F2 opens in the field: whole in its first frame
// over the half-dark field, without the top screen, the cursor or the play
// time; closed by a new F2 press or cancel and by nothing else.
#include <algorithm>

#include "Event/TEventManager.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "status_fixture.h"

namespace pause_test {
namespace {

TEST_F(StatusTest, F2ShowsPageZeroWholeInOneFrame) {
  ASSERT_NE(OpenQuickView(), nullptr) << game->Log();
  EXPECT_EQ(menu->GetQuickFlag(), 1);
  game->Step(1);
  EXPECT_EQ(menu->GetState(), &TPauseMenu::QuickStatusLoop);
  EXPECT_FALSE(menu->MovesRunning());
  TInterfaceManager& ui = *GetInterfaceManager();
  const std::vector<Row> header = Windows("status");
  ASSERT_EQ(header.size(), 1u);
  EXPECT_EQ(header[0].x, 240.0f);
  EXPECT_EQ(header[0].alpha, 1.0f);
  EXPECT_EQ(Texts("status")[0].x, 240.0f);
  ASSERT_FALSE(Windows("status_0").empty());
  for (const Row& row : Windows("status_0")) EXPECT_EQ(row.alpha, 1.0f);
  for (const Row& row : Texts("status_0")) EXPECT_EQ(row.alpha, 1.0f);
  EXPECT_EQ(Windows("status_0")[0].x, 192.0f);
  EXPECT_EQ(ui.fadeLevel, 0.5f);
  EXPECT_FALSE(ui.menuActive);
  EXPECT_TRUE(ui.GetWindowList("loot")->empty());
  EXPECT_TRUE(ui.GetTextList("loot")->empty());
  const std::vector<uint32_t> se = TakeRequestedSe();
  EXPECT_EQ(std::count(se.begin(), se.end(), 2u), 1);
  EXPECT_EQ(std::count(se.begin(), se.end(), 9u), 0);
  EXPECT_EQ(FieldStopFlag, 1);
  // The frame drew it: the money line stands where page 0 puts it.
  const auto& drawn = game->Texts();
  EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const vorn_test::TextDraw& text) {
    return text.text.rfind("所持金", 0) == 0 && text.x == 310 && text.y == 138 && text.alpha == 255;
  }));
}

struct CloseCase {
  const char* what;
  uint32_t word;
  bool f2Again;
  bool closes;
};

class QuickClose : public StatusTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(QuickClose, EndsOnANewF2OrCancelOnly) {
  const CloseCase c = GetParam();
  // F2 stays held from the press that opened the view unless it is pressed again.
  ASSERT_NE(OpenQuickView(c.f2Again ? 1 : 10), nullptr) << game->Log();
  game->Step(2);
  ASSERT_EQ(menu->GetState(), &TPauseMenu::QuickStatusLoop);
  if (c.f2Again) game->ScriptKeys({{F2}});
  TakeRequestedSe();
  Frame(c.word);
  if (!c.closes) {
    for (int i = 0; i < 5; ++i) Frame(c.word);
    EXPECT_EQ(menu->GetState(), &TPauseMenu::QuickStatusLoop);
    EXPECT_EQ(menu->cursor, 0);
    EXPECT_TRUE(TakeRequestedSe().empty());
    return;
  }
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{3});
  Frame();
  EXPECT_TRUE(menu->GetDoneFlag());
  TInterfaceManager& ui = *GetInterfaceManager();
  EXPECT_EQ(ui.fadeLevel, 0.0f);
  EXPECT_EQ(FieldStopFlag, 0);
  EXPECT_FALSE(ui.menuActive);
  EXPECT_EQ(ui.GetWindowListCount(), 0u);
  EXPECT_EQ(ui.GetTextListCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Inputs, QuickClose,
                         ::testing::Values(CloseCase{"F2 held", 0, false, false}, CloseCase{"F2 again", 0, true, true},
                                           CloseCase{"cancel", Cancel, false, true},
                                           CloseCase{"left", Left, false, false},
                                           CloseCase{"right", Right, false, false},
                                           CloseCase{"confirm", Confirm, false, false}),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

}  // namespace
}  // namespace pause_test
