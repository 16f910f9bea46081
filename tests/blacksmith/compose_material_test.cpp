// Composing, the material choice: the list's scroll ends, the switch between
// the bag's and storage's lists with their own rows and scroll, and a
// refused decide that holds the list until the material's panel is back.
#include "Event/TMessageWindow.h"
#include "compose_fixture.h"

namespace blacksmith_test {
namespace {

using IM = TInterfaceManager;

// Runs once with a full page of eight stones and once with one more. The lit material is the list
// entry at bagMaterialFirst plus bagMaterialRow, so the ninth stone can be reached only by moving
// the page, not the row.
TEST_F(ComposeTest, TheMaterialListScrollsOnlyWhileANinthMaterialFollows) {
  for (const int stones : {8, 9}) {
    SCOPED_TRACE(stones);
    NoItems();
    AllOpen(InBag(Sword));
    const std::vector<uint32_t> serials = Fill(PowerStone, stones, false);
    OpenMaterials(0, 5);
    EXPECT_EQ(ArrowAlpha(IM::DownArrow), stones > 8 ? 1.0f : 0.0f);
    EXPECT_EQ(ArrowAlpha(IM::LeftArrow), 1.0f) << "a lower socket's place can switch";
    // Seven steps bring the row from 0 to 7, the last of the page, while the page itself stays at
    // entry 0.
    for (int k = 0; k < 7; ++k) Press(Down);
    ASSERT_EQ(Menu().bagMaterialRow, 7);
    EXPECT_EQ(Menu().materialSerial, serials[7]);
    // Drops the sounds of the walk so far, so the next check sees those of the last press alone.
    TakeRequestedSe();
    Press(Down);
    if (stones == 8) {
      EXPECT_TRUE(TakeRequestedSe().empty()) << "nothing below the last";
      EXPECT_EQ(Menu().bagMaterialFirst, 0u);
      continue;
    }
    EXPECT_EQ(TakeRequestedSe(), Sounds{4});
    EXPECT_EQ(Menu().bagMaterialFirst, 1u);
    EXPECT_EQ(Menu().bagMaterialRow, 7);
    // Entries 1 to 8 of the nine: the page keeps its eight rows and loses entry 0 at the top.
    const std::vector<uint32_t> page(serials.begin() + 1, serials.end());
    EXPECT_EQ(RowIds(), page) << "the first row left the page";
    Frame();
    EXPECT_EQ(Menu().materialSerial, serials[8]) << "the lit material follows on the next frame";
    EXPECT_EQ(ArrowAlpha(IM::UpArrow), 1.0f);
    EXPECT_EQ(ArrowAlpha(IM::DownArrow), 0.0f);
    // With the page at 1 and the row at 7 the last entry, 1 + 7 = 8, is lit, so a further press
    // must neither sound nor scroll.
    Press(Down);
    EXPECT_TRUE(TakeRequestedSe().empty());
    EXPECT_EQ(Menu().bagMaterialFirst, 1u);
  }
}

// The two lists differ in length, 3 against 10, so that one scrolls and the other does not. A row
// or scroll value shared between them would show up as a wrong lit serial after a switch.
TEST_F(ComposeTest, LeftAndRightSwitchALowerSocketsListKeepingEachPlacesRowAndScroll) {
  AllOpen(InBag(Sword));
  const std::vector<uint32_t> bag = Fill(PowerStone, 3, false);
  const std::vector<uint32_t> storage = Fill(PowerStone, 10, true);
  LearnSkill();
  OpenMaterials(0, 5);
  Press(Down);
  Press(Down);
  ASSERT_EQ(Menu().materialSerial, bag[2]);

  Press(Left);
  EXPECT_EQ(Menu().materialSource, 1);
  EXPECT_EQ(Header(Texts("skillselect")), "倉　庫");
  EXPECT_EQ(Texts("skillselect").size(), 9u) << "the turned-out name is gone";
  EXPECT_EQ(RowIds(), std::vector<uint32_t>(storage.begin(), storage.begin() + 8));
  Frame();
  EXPECT_EQ(Menu().materialSerial, storage[0]);
  // Of the nine presses seven move the row to 7 and two move the page to 2, which lights storage
  // entry 2 + 7 = 9.
  for (int k = 0; k < 9; ++k) Press(Down);
  ASSERT_EQ(Menu().storageMaterialFirst, 2u);
  ASSERT_EQ(Menu().storageMaterialRow, 7);

  const struct {
    uint32_t word;
    uint16_t source;
    const char* header;
    uint32_t lit;
    size_t litRow;
  } steps[] = {{Right, 0, "道具袋", bag[2], 2}, {Right, 1, "倉　庫", storage[9], 7}, {Left, 0, "道具袋", bag[2], 2}};
  // Right leads from storage to the bag and from the bag to storage, so with two places either
  // direction toggles. litRow counts within the visible page, which is why storage entry 9 is
  // looked for at row 7.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.header);
    TakeRequestedSe();
    Press(step.word);
    EXPECT_EQ(TakeRequestedSe(), Sounds{4});
    EXPECT_EQ(Menu().materialSource, step.source);
    EXPECT_EQ(Header(Texts("skillselect")), step.header);
    Frame();
    EXPECT_EQ(Menu().materialSerial, step.lit);
    const std::vector<Row> rows = Windows("refineskillselect");
    ASSERT_GT(rows.size(), step.litRow);
    EXPECT_EQ(rows[step.litRow].alpha, 1.0f);
    // The up arrow tells the scroll kept for each place: storage still starts at entry 2, while
    // the bag's three stones never left entry 0.
    EXPECT_EQ(ArrowAlpha(IM::UpArrow), step.source == 1 ? 1.0f : 0.0f);
  }
  EXPECT_EQ(Menu().bagMaterialRow, 2);
  EXPECT_EQ(Menu().storageMaterialFirst, 2u);

  // A skill socket's list has no place to switch.
  Press(Cancel);
  ASSERT_EQ(Menu().GetState(), &M::ChooseComposeSocket);
  // Up from socket 5 reaches the upper socket of the same column, socket 0, whose list holds the
  // learned skill.
  Press(Up);
  Press(Confirm);
  ASSERT_EQ(Menu().GetState(), &M::ChooseMaterial);
  EXPECT_EQ(ArrowAlpha(IM::LeftArrow), 0.0f);
  const std::vector<Row> skills = Texts("skillselect");
  TakeRequestedSe();
  Press(Left);
  Press(Right);
  EXPECT_TRUE(TakeRequestedSe().empty());
  EXPECT_EQ(Menu().materialSource, 0);
  EXPECT_EQ(Header(Texts("skillselect")), Header(skills));
}

// A rank 3 skill does not fit column 0, so each decide is refused. The second round shows that the
// first refusal left nothing behind that would block or double the next.
TEST_F(ComposeTest, ARefusedMaterialHoldsTheListUntilItsPanelIsBackAndIsRefusedOnceAgain) {
  AllOpen(InBag(Sword));
  const TItemManager::ItemPtr skill = LearnSkill(3);
  OpenMaterials(0, 0);
  ASSERT_EQ(Menu().materialSerial, skill->serial);
  const std::string words =
      vornSDK::Common::MakeString("%sのスキルをその穴に嵌めることはできないな。", skill->name.c_str());
  TMessageWindow& window = *GetMessageWindow();
  for (int decide = 0; decide < 2; ++decide) {
    SCOPED_TRACE(decide);
    TakeRequestedSe();
    // A single frame, because the frames after the decide are counted one by one below.
    Frame(Confirm);
    EXPECT_EQ(TakeRequestedSe(), Sounds{2});
    EXPECT_EQ(Menu().GetState(), &M::ChooseMaterial);
    EXPECT_TRUE(Texts("exp").empty() || Texts("exp")[0].alpha == 0.0f);
    // The words are typed once; the panel stays dark for 40 frames and
    // fades in over the next three, and nothing is read meanwhile.
    int typed = 0, litFrame = 0;
    std::string last = window.lines[0];
    // Runs until both the panel's moves and the window's commands are done, with 300 frames as a
    // stop if either hangs. The cancel at frame 20 falls inside the dark stretch.
    for (int frame = 1; frame <= 300 && (Menu().MovesPending() || window.HasCommands()); ++frame) {
      Frame(frame == 20 ? Cancel : 0);
      // Counts the change to the full sentence, not the frames it stands, so a sentence typed a
      // second time would give 2.
      if (window.lines[0] == words && last != words) ++typed;
      last = window.lines[0];
      // Keeps the first frame with a visible panel: 40 dark frames make the first step of the fade
      // frame 41.
      if (litFrame == 0 && !Texts("exp").empty() && Texts("exp")[0].alpha > 0.0f) litFrame = frame;
    }
    EXPECT_EQ(typed, 1);
    EXPECT_EQ(litFrame, 41);
    EXPECT_EQ(Texts("exp")[0].alpha, 1.0f);
    EXPECT_EQ(Menu().GetState(), &M::ChooseMaterial) << "the cancel during the refusal was not read";
    EXPECT_EQ(Menu().materialSerial, skill->serial);
    EXPECT_TRUE(window.lines[0].empty()) << "cleared again after its wait";
  }
}

}  // namespace
}  // namespace blacksmith_test
