// The top menu: the cursor's press and repeat, the help texts in the message
// window, an option whose service is not filed, and the end of the menu on
// cancel.
#include "Event/TMessageWindow.h"
#include "Global/GameState.h"
#include "Interface/TInterfaceManager.h"
#include "Storage/BarnServices.h"
#include "barn_fixture.h"

namespace barn_test {
namespace {

// Opening takes two stages: one frame that creates the entries and leaves the state alone, then
// the slides that Settle plays out. The options end 32 apart, at y 96, 128 and 160.
TEST_F(BarnTest, TheTopMenuSlidesInAndTypesTheHelpOfTheFirstOption) {
  TBarnMenu& menu = Open();
  Frame();
  EXPECT_EQ(menu.GetState(), &TBarnMenu::OpenTopMenu) << "the first frame only creates and queues";
  Settle();
  ASSERT_EQ(menu.GetState(), &TBarnMenu::SelectTopMenu);
  const std::vector<Row> options = Texts("loot");
  ASSERT_EQ(options.size(), 3u);
  const char* texts[] = {"倉　庫", "スキル", "ｸﾗｽﾁｪﾝｼﾞ"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(options[i].text, texts[i]);
    EXPECT_EQ(options[i].x, 32.0f);
    EXPECT_EQ(options[i].y, 96.0f + 32.0f * static_cast<float>(i));
  }
  // This holds only in an encoding with one byte for each of these characters; in UTF-8 the same
  // text would take 24 bytes.
  EXPECT_EQ(std::string(texts[2]).size(), 8u) << "half-width katakana, one byte each";
  // The flag stays 0 while the menu is open and goes back to 1 when it ends.
  EXPECT_EQ(FieldControlFlag, 0);
  Frames(40);
  EXPECT_EQ(GetMessageWindow()->lines[0], "アイテムの整理をします。");
}

// Sixteen frames of holding Down give one move on the press and one at hold count 10. The repeats
// after that find the cursor on the last option, 2, and do nothing, so only two sounds are asked
// for.
TEST_F(BarnTest, TheCursorMovesOnThePressAndEverySecondFrameFromTenHeldAndRestsOnTheLastOption) {
  TBarnMenu& menu = OpenTop();
  Frames(40);
  TakeRequestedSe();
  // Held down from option 0: the press moves, then the hold count 10.
  std::vector<uint16_t> cursors;
  for (int frame = 0; frame < 16; ++frame) {
    Frame(Down);
    cursors.push_back(menu.cursor);
  }
  const std::vector<uint16_t> expected = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2};
  EXPECT_EQ(cursors, expected);
  EXPECT_EQ(TakeRequestedSe(), (std::vector<uint32_t>{4, 4}));
  // Down on the last and up on the first option do nothing and type no help.
  const struct {
    uint16_t from;
    uint32_t word;
  } edges[] = {{2, Down}, {0, Up}};
  for (const auto& edge : edges) {
    SCOPED_TRACE(edge.from);
    menu.cursor = edge.from;
    // Frames without a key end the hold, so the next key counts as a new press and not as a
    // repeat.
    Frames(20);
    // With the queue emptied, any command found after the key could only be new help.
    GetMessageWindow()->ClearCommands();
    TakeRequestedSe();
    Frame(edge.word);
    EXPECT_EQ(menu.cursor, edge.from);
    EXPECT_FALSE(GetMessageWindow()->HasCommands()) << "no new help";
    EXPECT_TRUE(TakeRequestedSe().empty());
  }
}

// The class change's help has three lines and is still typing after 30 frames. The empty second
// line at the end shows that nothing of it was left queued behind the new option's single line.
TEST_F(BarnTest, MovingWhileTheClassChangesHelpTypesCutsItOffForTheNewOptionsFirstLine) {
  TBarnMenu& menu = OpenTop();
  Press(Down);
  Press(Down);
  ASSERT_EQ(menu.cursor, 2);
  Frames(30);
  ASSERT_TRUE(GetMessageWindow()->HasCommands()) << "the three lines still type";
  Frame(Up);
  EXPECT_EQ(menu.cursor, 1);
  Frames(60);
  EXPECT_EQ(GetMessageWindow()->lines[0], "習得したスキルの確認を行います。");
  EXPECT_TRUE(GetMessageWindow()->lines[1].empty());
  EXPECT_FALSE(GetMessageWindow()->HasCommands());
}

TEST_F(BarnTest, AServiceNotFiledTakesTheDecideSoundAndTheTopMenuStays) {
  // Copied before the global is emptied, as the copy is what gets put back.
  const TBarnServices filed = BarnServices;
  BarnServices = TBarnServices{};
  // Its destructor puts the services back however the test is left, so that later tests find the
  // global as it was.
  struct Refile {
    TBarnServices services;
    ~Refile() { BarnServices = services; }
  } refile{filed};
  TBarnMenu& menu = OpenTop();
  for (uint16_t option : {1, 2}) {
    SCOPED_TRACE(option);
    menu.cursor = option;
    Frames(5);
    TakeRequestedSe();
    Press(Decide);
    EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{2});
    EXPECT_EQ(menu.GetState(), &TBarnMenu::SelectTopMenu);
  }
  EXPECT_NE(game->Log().find("TBarnMenu class change: no service is filed"), std::string::npos) << game->Log();
}

TEST_F(BarnTest, CancelSlidesTheOptionsOutAndEndsWithTheListsEmptiedAndTheWindowCleared) {
  TBarnMenu& menu = OpenTop();
  TakeRequestedSe();
  // A single frame, so that the count below starts right after the cancel and covers the whole
  // closing.
  Frame(Cancel);
  EXPECT_EQ(TakeRequestedSe(), std::vector<uint32_t>{3});
  EXPECT_EQ(menu.GetState(), &TBarnMenu::CloseTopMenu);
  int frames = 0;
  // The cap turns a menu that never ends into a failed assertion instead of an endless loop.
  while (!menu.GetDoneFlag() && frames < 100) {
    // Checked before each frame is stepped, so control must not come back even one frame before
    // the menu is done.
    ASSERT_EQ(FieldControlFlag, 0);
    ASSERT_FALSE(Texts("loot").empty()) << "the lists stay until the last slide's frame";
    Frame();
    ++frames;
  }
  ASSERT_TRUE(menu.GetDoneFlag());
  EXPECT_EQ(frames, 1 + 9 + 10) << "a setting-up frame, the last delay and the slide";
  EXPECT_EQ(FieldControlFlag, 1);
  EXPECT_FALSE(GetInterfaceManager()->menuActive);
  EXPECT_TRUE(Texts("loot").empty());
  EXPECT_TRUE(Windows("loot").empty());
  EXPECT_TRUE(GetMessageWindow()->HasCommands()) << "the clear and the fade-out";
  // The menu only queues the clear and the fade-out; the message window needs these frames to
  // carry them out. The queue drops the menu meanwhile, so its reference is not read after this.
  Frames(20);
  EXPECT_EQ(GetMessageWindow()->windowOpacity, 0.0f);
  EXPECT_EQ(Menu(), nullptr) << "the main queue dropped it";
}

}  // namespace
}  // namespace barn_test
