// Breaking: choosing parts from the lower sockets with the storage room
// check, the fee question, and the item destroyed with its parts filed into
// storage and the list closed up over it.
#include "Common/vornString.h"
#include "Event/TMessageWindow.h"
#include "Interface/TInterfaceManager.h"
#include "blacksmith_fixture.h"

namespace blacksmith_test {
namespace {

using M = TBlackSmithMenu;
using vornSDK::Common::MakeString;
// The parts' ids differ while their storage room is shared: the storage test fills up on
// GuardStone and is then refused a PowerStone.
constexpr uint32_t Sword = 3200, Cloth = 15050, PowerStone = 5001, GuardStone = 5002, TwoCuts = 6101;
// The fee is the same whichever parts are chosen: one of two costs 60 here, and so do two of three
// further down.
constexpr uint32_t SwordFee = 60;

// The lower sockets are numbered 5 to 9. Five presses to the right from 5 give four moves and four
// sounds, as the fifth press at 9 neither moves nor sounds. On armour both directions are silent.
TEST_F(BlackSmithTest, ThePointerWalksTheLowerSocketsOfAWeaponAndStaysOnTheFirstOfArmour) {
  const struct {
    uint16_t category;
    uint32_t id;
    std::vector<uint32_t> presses;
    uint16_t socket;
    Sounds sounds;
  } cases[] = {
      {2, Cloth, {Right, Left}, 5, {}},
      {0, Sword, {Left}, 5, {}},
      {0, Sword, {Right, Right, Right, Right, Right}, 9, {4, 4, 4, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    NoItems();
    // Only the first lower socket is filled, so the weapon's walk to 9 also shows that the pointer
    // stops on empty sockets.
    SetParts(InBag(c.id), {PowerStone});
    OpenBreakSelection(c.category);
    ASSERT_EQ(Menu().GetState(), &M::ChooseBreakParts);
    EXPECT_EQ(Menu().socketCursor, 5);
    // Drops the sounds of opening the menu, so that the later comparison covers the listed presses
    // alone.
    TakeRequestedSe();
    for (uint32_t word : c.presses) Press(word);
    EXPECT_EQ(Menu().socketCursor, c.socket);
    EXPECT_EQ(TakeRequestedSe(), c.sounds);
    const TArrowMarker& pointer = GetInterfaceManager()->arrowMarkers[TInterfaceManager::PointArrow];
    // Sockets lie 32 apart from x 88, so socket 9 puts the pointer at 88 + 32 * 4 = 216.
    EXPECT_EQ(pointer.x, 88.0f + 32.0f * static_cast<float>(c.socket - 5));
    EXPECT_EQ(pointer.y, 224.0f);
    EXPECT_FLOAT_EQ(pointer.opacity, 0.3f);
  }
}

// Three is the most that can be chosen. The loop leaves the pointer on socket 8, which holds the
// fourth part, and one more press to the right reaches the empty socket 9.
TEST_F(BlackSmithTest, AFourthPartAndAnEmptySocketOnlySound) {
  NoItems();
  const TItemManager::ItemPtr sword = InBag(Sword);
  SetParts(sword, {PowerStone, PowerStone, PowerStone, PowerStone});
  OpenBreakSelection();
  for (int k = 0; k < 3; ++k) {
    Press(Confirm);
    Press(Right);
  }
  ASSERT_EQ(Windows("breakselect").size(), 3u);
  const std::vector<Row> lines = Texts("breakselect");
  // Lines stand in the order of choosing, 16 apart: y is 201, 217 and 233.
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(lines[k].y, 201.0f + 16.0f * static_cast<float>(k));
    EXPECT_EQ(lines[k].x, 421.0f);
    EXPECT_EQ(lines[k].id, sword->lowerSocketSerials[k]);
  }
  for (bool empty : {false, true}) {
    if (empty) Press(Right);
    // The move to the right has a sound of its own, which must be gone before the refusal's sound
    // 2 is compared.
    TakeRequestedSe();
    Press(Confirm);
    EXPECT_EQ(TakeRequestedSe(), Sounds{2});
    EXPECT_EQ(Windows("breakselect").size(), 3u);
    // A refused part must not open a question, so the message window has no commands waiting.
    EXPECT_FALSE(GetMessageWindow()->HasCommands());
  }
}

// Room is checked against what storage already holds. With 255 stored the first part is refused;
// with 254 all three are accepted, although 254 + 3 passes 255, because each check still sees 254.
TEST_F(BlackSmithTest, APartIsChosenOnlyWhileStorageHasRoomForItsKind) {
  for (uint32_t stored : {255u, 254u}) {
    SCOPED_TRACE(stored);
    NoItems();
    Fill(GuardStone, static_cast<int>(stored), true);
    SetParts(InBag(Sword), {PowerStone, PowerStone, PowerStone});
    OpenBreakSelection();
    if (stored == 254) {
      for (int k = 0; k < 3; ++k) {
        Press(Confirm);
        Press(Right);
      }
      EXPECT_EQ(Windows("breakselect").size(), 3u) << "the chosen ones do not count";
      continue;
    }
    // A single frame, so that the count of dark frames below starts right at the refusal.
    Frame(Confirm);
    EXPECT_EQ(Said(), "倉庫がいっぱいのようだねぇ。");
    EXPECT_TRUE(Windows("breakselect").empty());
    int dark = 0;
    // Counts the frames run until the text first shows: it is still at 0 after 32 and visible
    // after the 33rd. The limit of 100 ends the loop if it never lights up, and the check for
    // empty guards the index.
    while (!Texts("exp").empty() && Texts("exp")[0].alpha == 0.0f && dark < 100) {
      Frame();
      ++dark;
    }
    EXPECT_EQ(dark, 33) << "the explanation stays dark 32 frames, then fades in";
  }
}

// Deciding on a part that is already chosen takes it back. Its line moves from x 421 to 445 while
// fading, and only when it is gone do the lines below move up by 16.
TEST_F(BlackSmithTest, AnUnchosenPartSlidesOutAndTheLinesBelowCloseUp) {
  NoItems();
  const TItemManager::ItemPtr sword = InBag(Sword);
  SetParts(sword, {PowerStone, GuardStone, PowerStone});
  OpenBreakSelection();
  for (int k = 0; k < 3; ++k) {
    Press(Confirm);
    // No move after the third choice, so the pointer stays on socket 7 and two presses to the left
    // bring it to 5.
    if (k < 2) Press(Right);
  }
  Press(Left);
  Press(Left);
  ASSERT_EQ(Menu().socketCursor, 5);
  Frame(Confirm);
  // After these 15 frames the line has reached the end of its slide but still exists; two frames
  // later it is removed and the others have closed up.
  Frames(15);
  std::vector<Row> lines = Texts("breakselect");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].x, 445.0f);
  EXPECT_EQ(lines[0].alpha, 0.0f);
  EXPECT_EQ(lines[1].y, 217.0f) << "the others wait for the slide";
  Frames(2);
  lines = Texts("breakselect");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].id, sword->lowerSocketSerials[1]);
  EXPECT_EQ(lines[0].y, 201.0f);
  EXPECT_EQ(lines[1].y, 217.0f);
}

// Choosing only hides a part's picture and lists it. The item's sockets and the storage stay
// untouched until the fee is paid, so cancel has just the display to restore.
TEST_F(BlackSmithTest, CancelDropsTheChoiceAndBringsThePicturesBack) {
  NoItems();
  const TItemManager::ItemPtr sword = InBag(Sword);
  const std::vector<uint32_t> parts = SetParts(sword, {PowerStone, GuardStone});
  OpenBreakSelection();
  Press(Confirm);
  Press(Right);
  Press(Confirm);
  for (const Row& window : Windows("hole")) {
    if (window.id == parts[0] || window.id == parts[1]) EXPECT_EQ(window.alpha, 0.0f);
  }
  Press(Cancel);
  EXPECT_EQ(Menu().GetState(), &M::BrowseSocketView);
  EXPECT_TRUE(Windows("breakselect").empty());
  // Twelve of these are the frames, as in the last test of this file; the two parts and eight
  // other pictures make up the 22.
  EXPECT_EQ(Windows("hole").size(), 22u);
  for (const Row& window : Windows("hole")) EXPECT_EQ(window.alpha, 1.0f) << window.text;
  EXPECT_EQ(Windows("hole")[2].x, 395.0f);
  EXPECT_EQ(sword->lowerSocketSerials[0], parts[0]);
  EXPECT_EQ(sword->lowerSocketSerials[1], parts[1]);
  EXPECT_TRUE(GetItemManager()->GetStorage().empty());
}

// Up on yes and a second down on no do nothing, which is why the three presses leave exactly one
// sound 4. Answering no keeps the chosen part and the pointer's socket, and takes no money.
TEST_F(BlackSmithTest, TheQuestionsAnswersStopAtTheEndsAndNoGoesBackToTheSelection) {
  NoItems();
  const TItemManager::ItemPtr sword = InBag(Sword);
  SetParts(sword, {PowerStone, PowerStone});
  SetMoney(1000);
  OpenBreakSelection();
  // Starting from the second part makes the later check of socket 6 meaningful, as a reset pointer
  // would stand on 5.
  Press(Right);
  Press(Confirm);
  Press(Down);
  ASSERT_EQ(Menu().GetState(), &M::ChooseBreakYes);
  EXPECT_EQ(GetMessageWindow()->lines[0], MakeString("%sを分解すると60ベルだけどいいかい？", sword->name.c_str()));
  EXPECT_EQ(Windows("ok")[0].alpha, 1.0f);
  TakeRequestedSe();
  Press(Up);
  EXPECT_EQ(Menu().GetState(), &M::ChooseBreakYes);
  Press(Down);
  Press(Down);
  EXPECT_EQ(Menu().GetState(), &M::ChooseBreakNo);
  EXPECT_EQ(TakeRequestedSe(), Sounds{4});
  Press(Confirm);
  EXPECT_EQ(TakeRequestedSe(), Sounds{2});
  EXPECT_EQ(Menu().GetState(), &M::ChooseBreakParts);
  EXPECT_EQ(Menu().socketCursor, 6);
  EXPECT_EQ(Windows("breakselect").size(), 1u);
  // The window that was lit for the question is dimmed to half again, together with its text.
  EXPECT_EQ(Windows("ok")[0].alpha, 0.5f);
  EXPECT_EQ(Texts("ok")[0].alpha, 0.5f);
  EXPECT_EQ(Money(), 1000u);
}

// On yes, down beats decide and cancel beats decide. On no, cancel and decide lead to the same
// state, so only the sound tells them apart: 2 when decide is held with cancel, 3 for cancel with
// left.
TEST_F(BlackSmithTest, TheAnswersAreReadDownOrUpThenCancelThenDecideWhateverElseIsPressed) {
  const struct {
    bool onNo;
    uint32_t word;
    M::State next;
    uint32_t sound;
  } cases[] = {
      {false, Confirm | Cancel, &M::CancelBreakPrice, 3},
      {false, Confirm | Right, &M::PayBreak, 2},
      {false, Down | Confirm, &M::ChooseBreakNo, 4},
      {true, Up | Confirm, &M::ChooseBreakYes, 4},
      {true, Confirm | Cancel, &M::CancelBreakPrice, 2},
      {true, Cancel | Left, &M::CancelBreakPrice, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.onNo ? "いいえ" : "はい") << " with " << c.word);
    NoItems();
    SetParts(InBag(Sword), {PowerStone});
    SetMoney(1000);
    OpenBreakSelection();
    Press(Confirm);
    Press(Down);
    if (c.onNo) Press(Down);
    ASSERT_EQ(Menu().GetState(), c.onNo ? &M::ChooseBreakNo : &M::ChooseBreakYes);
    TakeRequestedSe();
    // One frame only, because the expected states include steps such as PayBreak that the menu
    // passes through on its own.
    Frame(c.word);
    EXPECT_EQ(Menu().GetState(), c.next);
    EXPECT_EQ(TakeRequestedSe(), Sounds{c.sound});
  }
}

// Tests the edge: 60 is enough and leaves 0, 59 is not. The refusal comes instead of the question,
// so the menu is back at the selection with the part still chosen.
TEST_F(BlackSmithTest, TheFeeIsTakenWhenTheMoneyReachesItAndRefusedOtherwise) {
  for (uint32_t money : {SwordFee, SwordFee - 1}) {
    SCOPED_TRACE(money);
    NoItems();
    const TItemManager::ItemPtr sword = InBag(Sword);
    SetParts(sword, {PowerStone});
    // The second sword keeps the list from running empty; without it the menu would go back to
    // BrowseItemList after the break.
    SetParts(InBag(Sword), {PowerStone});
    SetMoney(money);
    OpenBreakSelection();
    Press(Confirm);
    Frame(Down);
    Frame();
    if (money < SwordFee) {
      EXPECT_EQ(Menu().GetState(), &M::ChooseBreakParts);
      EXPECT_EQ(Said(), "ベルが足りないようだねぇ。");
      Settle();
      EXPECT_EQ(Windows("breakselect").size(), 1u);
      EXPECT_TRUE(GetItemManager()->GetItem(sword->serial));
    } else {
      Settle();
      ASSERT_EQ(Menu().GetState(), &M::ChooseBreakYes);
      Press(Confirm);
      EXPECT_EQ(Menu().GetState(), &M::BrowseSocketView);
      EXPECT_FALSE(GetItemManager()->GetItem(sword->serial));
      EXPECT_EQ(Texts("loot")[5].text, "所持金      0ベル");
    }
    EXPECT_EQ(Money(), money < SwordFee ? money : 0u);
  }
}

// The row stays where it is unless the list gets too short. With 11 items and the last one broken,
// the view starts at 2 instead of 3 and row 7 shows the former index 9. With 4 items and the last
// broken, the cursor goes up to 2.
TEST_F(BlackSmithTest, TheListClosesUpOverTheBrokenItem) {
  const struct {
    bool storage;
    int items;
    uint16_t downs;  // from the first row of the view
    uint32_t top;
    uint16_t cursor;
    // Counted in the order before the break, so breaking index 2 of 5 selects 3, the item that
    // moved up into its row.
    int next;  // the index of the new selection; -1 none
  } cases[] = {
      {false, 5, 2, 0, 2, 3}, {false, 4, 3, 0, 2, 2}, {false, 1, 0, 0, 0, -1}, {true, 11, 10, 2, 7, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.items << " items, down " << c.downs);
    NoItems();
    const std::vector<uint32_t> serials = Fill(Sword, c.items, c.storage);
    for (uint32_t serial : serials) SetParts(GetItemManager()->GetItem(serial), {PowerStone});
    SetMoney(1000);
    OpenSocketView(M::ModeBreak, 0, c.storage);
    for (uint16_t k = 0; k < c.downs; ++k) Press(Down);
    Frame();
    const uint32_t broken = Menu().itemSerial;
    // The four presses enter the selection, choose the first part, ask for the fee and answer yes.
    Press(Confirm);
    Press(Confirm);
    Press(Down);
    Press(Confirm);
    EXPECT_FALSE(GetItemManager()->GetItem(broken));
    EXPECT_EQ(Menu().listTop, c.top);
    // With nothing left there is no row to light, so the selection is cleared and the menu leaves
    // the socket view.
    if (c.next < 0) {
      EXPECT_EQ(Menu().itemSerial, 0u);
      EXPECT_EQ(Menu().GetState(), &M::BrowseItemList);
      EXPECT_TRUE(Windows("refineselect").empty());
      continue;
    }
    EXPECT_EQ(Menu().GetState(), &M::BrowseSocketView);
    Frame();  // the view's first frame lights the row
    EXPECT_EQ(Menu().cursor, c.cursor);
    EXPECT_EQ(Menu().itemSerial, serials[static_cast<size_t>(c.next)]);
    const std::vector<Row> rows = Windows("refineselect");
    ASSERT_EQ(rows.size(), std::min<size_t>(8, static_cast<size_t>(c.items - 1)));
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].x, 72.0f);
      EXPECT_EQ(rows[i].y, 162.0f + 16.0f * static_cast<float>(i));
      EXPECT_EQ(rows[i].alpha, i == c.cursor ? 1.0f : 0.3f);
      EXPECT_NE(rows[i].id, broken);
    }
    EXPECT_EQ(rows[c.cursor].id, Menu().itemSerial);
  }
}

// Chosen parts keep their serials when they move to storage. Whatever is still in a socket, upper
// or lower, is deleted along with the sword.
TEST_F(BlackSmithTest, TheChosenPartsGoToStorageAndEverythingElseWithTheItem) {
  NoItems();
  TItemManager& items = *GetItemManager();
  const TItemManager::ItemPtr sword = InBag(Sword);
  const std::vector<uint32_t> parts = SetParts(sword, {PowerStone, GuardStone, PowerStone});
  sword->sockets[0] = 1;
  const uint32_t skill = sword->socketSerials[0] = items.CreateItem(TwoCuts)->serial;
  SetMoney(1000);
  OpenBreakSelection();
  Press(Confirm);
  // Two moves skip socket 6, so the parts of sockets 5 and 7 are chosen and parts[1] stays in.
  Press(Right);
  Press(Right);
  Press(Confirm);
  Press(Down);
  Press(Confirm);
  EXPECT_EQ(Money(), 1000u - SwordFee);
  EXPECT_FALSE(items.GetItem(sword->serial));
  EXPECT_FALSE(items.GetItem(skill)) << "the upper socket's skill";
  EXPECT_FALSE(items.GetItem(parts[1])) << "the part left in";
  for (uint32_t chosen : {parts[0], parts[2]}) {
    EXPECT_TRUE(items.IsInStorage(chosen));
    ASSERT_TRUE(items.GetItem(chosen));
    EXPECT_EQ(items.GetItem(chosen)->itemId, PowerStone);
  }
  // Exactly the two chosen parts, so neither the skill nor the part left in has slipped into
  // storage.
  EXPECT_EQ(items.GetStorage().size(), 2u);
  EXPECT_TRUE(Menu().takenOutItems.empty());
}

// Breaking moves the selection straight to the second sword, and its panel must not hold pictures
// left from the first.
TEST_F(BlackSmithTest, BreakingTheNextItemAtOnceShowsOnlyItsOwnPictures) {
  NoItems();
  const TItemManager::ItemPtr first = InBag(Sword), second = InBag(Sword);
  SetParts(first, {PowerStone, PowerStone});
  const std::vector<uint32_t> parts = SetParts(second, {GuardStone});
  // Open sockets have no closed picture, which leaves 12 frames and one part. A leftover of the
  // first sword would raise the count of 13.
  for (int k = 0; k < TItem::SocketCount; ++k) second->sockets[k] = second->lowerSockets[k] = 1;
  SetMoney(1000);
  OpenBreakSelection();
  Press(Confirm);
  Press(Down);
  Press(Confirm);
  ASSERT_EQ(Menu().itemSerial, second->serial);
  Press(Confirm);
  ASSERT_EQ(Menu().GetState(), &M::ChooseBreakParts);
  const std::vector<Row> panel = Windows("hole");
  ASSERT_EQ(panel.size(), 13u) << "the frames and the guard stone";
  EXPECT_EQ(panel[12].id, parts[0]);
  EXPECT_EQ(panel[12].alpha, 1.0f);
  EXPECT_EQ(panel[12].x, 88.0f);
  Press(Confirm);
  EXPECT_EQ(Windows("breakselect").size(), 1u) << "decide chose the part of the socket";
}

}  // namespace
}  // namespace blacksmith_test
