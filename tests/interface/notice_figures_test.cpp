// The notice banner, the damage figures and the target label: their moves,
// queues and what they draw.
#include <cmath>

#include "Interface/TDamageDisplay.h"
#include "Interface/TInterfaceManager.h"
#include "Interface/TNoticeBanner.h"
#include "Interface/TTargetLabel.h"
#include "interface_fixture.h"

using interface_test::InterfaceTest;
using interface_test::QueuedQuadsOf;

namespace {

// The tests drive the banner one frame at a time: each Update is one frame, and the place and text
// are read back after it. The banner belongs to the interface manager, so the tests go through
// Banner() instead of building one.
class BannerTest : public InterfaceTest {
 protected:
  TNoticeBanner& Banner() { return GetInterfaceManager()->GetNoticeBanner(); }
};

// Update 1 takes the first notice and leaves it at its start, x 640 and alpha 0. Ten more updates
// carry it to x 192, and it holds the banner until frame 52.
TEST_F(BannerTest, ANoticeStartsOffRightSlidesInRestsAndTheNextStartsOnFrame52) {
  TNoticeBanner& banner = Banner();
  banner.Add("first", true);
  banner.Add("second", true);
  banner.Update();
  EXPECT_EQ(banner.GetCurrentText(), "first");
  EXPECT_EQ(banner.GetPlace().x, 640.0f);
  EXPECT_EQ(banner.GetPlace().alpha, 0.0f);
  banner.Update();
  // The whole slide is 640 - 192 = 448. The first step covers 1 - 0.9 * 0.9 = 0.19 of it, and 448
  // * 0.19 = 85.12, so the notice enters fast and slows down.
  EXPECT_NEAR(640.0f - banner.GetPlace().x, 85.12f, 1e-3f);
  for (int frame = 3; frame <= 11; ++frame) banner.Update();
  EXPECT_EQ(banner.GetPlace().x, 192.0f);
  EXPECT_EQ(banner.GetPlace().y, 224.0f);
  EXPECT_EQ(banner.GetPlace().alpha, 1.0f);
  // Eleven updates have run by now: one that took the notice, one first step and nine in the loop
  // above.
  int frame = 11;
  while (banner.GetCurrentText() == "first") {
    banner.Update();
    ++frame;
    // Ends the loop with a failure if the second notice never takes over.
    ASSERT_LT(frame, 100);
  }
  EXPECT_EQ(frame, 52);
  // The frame that changes the text also puts the new notice back at the start of the slide.
  EXPECT_EQ(banner.GetPlace().x, 640.0f);
}

// With false, a notice is queued only if the queue is empty: "a" gets in and "b" is dropped. With
// true it joins whatever is waiting. A notice on screen does not count as waiting.
TEST_F(BannerTest, AnUnforcedNoticeIsDroppedWhileAnotherWaits) {
  TNoticeBanner& banner = Banner();
  banner.Add("a", false);
  banner.Add("b", false);
  EXPECT_EQ(banner.GetWaitingCount(), 1u);
  // Moves "a" from the queue to the screen, so the waiting count is 0 again and "c" can get in.
  banner.Update();
  // On screen, nothing waiting: queued.
  banner.Add("c", false);
  banner.Add("d", false);
  EXPECT_EQ(banner.GetWaitingCount(), 1u);
  banner.Add("e", true);
  EXPECT_EQ(banner.GetWaitingCount(), 2u);
  // Clears both the notice on screen and the two still waiting.
  banner.Reset();
  EXPECT_FALSE(banner.IsVisible());
  EXPECT_EQ(banner.GetWaitingCount(), 0u);
}

TEST_F(BannerTest, TheTextIsCentredByItsByteWidthInTheFrame) {
  struct Case {
    size_t bytes;
    int32_t offset;
  };
  // The offsets fit 6 pixels a byte in the 256 wide frame: 10 bytes give (256 - 60) / 2 = 98. At
  // 43 bytes the text is 258 wide and starts one pixel left of the frame; an empty text starts at
  // the middle, 128.
  for (const Case& c : {Case{10, 98}, Case{43, -1}, Case{0, 128}}) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(TNoticeBanner::TextX(192.0f, std::string(c.bytes, 'x')), 192 + c.offset);
  }
  TNoticeBanner& banner = Banner();
  banner.Add("0123456789", true);
  banner.Update();
  // Together with the update that takes the notice this makes eleven, so the banner is drawn at
  // rest at x 192.
  for (int i = 0; i < 10; ++i) banner.Update();
  banner.Draw();
  const auto frame = QueuedQuadsOf("image01.ptx/window03_256x32");
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(frame[0].x, 192.0f);
  EXPECT_EQ(frame[0].width, 256.0f);
  // The top byte of the colour is the alpha; 255 is opaque.
  EXPECT_EQ(frame[0].color >> 24, 255u);
  const auto glyphs = QueuedQuadsOf(FontTexture());
  ASSERT_EQ(glyphs.size(), 10u);
  // 192 + 98, the offset of a ten byte text; y is 10 below the banner's top at 224.
  EXPECT_EQ(glyphs[0].x, 290.0f);
  EXPECT_EQ(glyphs[0].y, 234.0f);
}

// A notice that has just been taken does queue its frame quad, but with alpha 0 and at x 640,
// while an idle banner queues nothing.
TEST_F(BannerTest, NothingDrawsWhileIdleAndTheStartFrameIsTransparent) {
  TNoticeBanner& banner = Banner();
  banner.Draw();
  EXPECT_TRUE(interface_test::QueuedQuads().empty());
  banner.Add("x", true);
  banner.Update();
  banner.Draw();
  const auto frame = QueuedQuadsOf("image01.ptx/window03_256x32");
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(frame[0].x, 640.0f);
  EXPECT_EQ(frame[0].color >> 24, 0u);
}

class DamageTest : public InterfaceTest {};

// The arguments of Add are damage, hits and experience. A batch must be taken by Update first,
// since the rule for waiting batches is tested while the display is busy.
TEST_F(DamageTest, WhileBusyOnlyTheLastBatchWaitsAndLesserOnesMakeWay) {
  TDamageDisplay display;
  display.Add(1, 1, 0);
  display.Update();
  ASSERT_TRUE(display.IsBusy());
  display.Add(120, 3, 0);
  display.Add(80, 5, 0);
  display.Add(40, 2, 0);
  display.Add(300, 12, 0);
  display.Add(10, 1, 0);
  // Of the five batches only 300 with 12 hits is left: the earlier ones gave way to it, and the
  // later 10 neither replaced it nor queued behind it.
  ASSERT_EQ(display.GetQueue().size(), 1u);
  EXPECT_EQ(display.GetQueue().back().damage, 300u);
  EXPECT_EQ(display.GetQueue().back().hits, 12u);
  // Important batches queue behind each other.
  display.Add(5, 0, 40);
  EXPECT_EQ(display.GetQueue().size(), 2u);
}

// All three values are nonzero, so all three rows start visible. A row stops being visible on the
// update that starts its flash, and that update is what the loop records.
TEST_F(DamageTest, RowsSettleAfterThirtyFortyAndAHundredAndTenFramesThenFlash) {
  TDamageDisplay display;
  display.Add(250, 4, 90);
  display.Update();  // takes the batch
  using Row = TDamageDisplay::Row;
  // Indexed by Row; 0 means the row has not settled yet, which is why the frames are counted from
  // 1.
  int settled[3] = {0, 0, 0};
  for (int frame = 1; frame <= 120; ++frame) {
    display.Update();
    for (Row row : {TDamageDisplay::HitsRow, TDamageDisplay::DamageRow, TDamageDisplay::ExpRow}) {
      if (settled[row] == 0 && !display.IsRowVisible(row)) {
        settled[row] = frame;
        // Checked in the very frame the row settles, while the counter is still full; the flash
        // carries the row's final figure.
        EXPECT_EQ(display.GetFlash(row).counter, TDamageDisplay::FlashFrames);
        EXPECT_EQ(display.GetFlash(row).value, display.GetFigure(row));
      }
    }
  }
  EXPECT_EQ(settled[TDamageDisplay::HitsRow], 30);
  EXPECT_EQ(settled[TDamageDisplay::DamageRow], 40);
  EXPECT_EQ(settled[TDamageDisplay::ExpRow], 110);
}

// Zero hits and zero experience leave their rows out. The damage row waits ten updates at x 640
// and then needs ten more to reach its place.
TEST_F(DamageTest, OnlyTheDamageRowOfAPlainBatchAndNothingMovesInItsDelay) {
  TDamageDisplay display;
  display.Add(7, 0, 0);
  display.Update();
  EXPECT_TRUE(display.IsRowVisible(TDamageDisplay::DamageRow));
  EXPECT_FALSE(display.IsRowVisible(TDamageDisplay::HitsRow));
  EXPECT_FALSE(display.IsRowVisible(TDamageDisplay::ExpRow));
  for (int i = 0; i < 10; ++i) {
    display.Update();
    EXPECT_EQ(display.GetRowPlace(TDamageDisplay::DamageRow).x, 640.0f);
  }
  for (int i = 0; i < 10; ++i) display.Update();
  display.Draw();
  const auto units = QueuedQuadsOf("image00.ptx/string01_7");
  ASSERT_EQ(units.size(), 1u);
  // A row has five columns of 16 pixels from x 496, so the units stand in the last one at 496 + 4
  // * 16 = 560. The label follows at 496 + 80 = 576.
  EXPECT_EQ(units[0].x, 496.0f + 64.0f);
  EXPECT_EQ(units[0].y, 208.0f);
  // Counting every quad shows that the four empty columns before the 7 draw no zeros.
  EXPECT_EQ(interface_test::QueuedQuads().size(), 2u);  // the units and the label
  EXPECT_EQ(QueuedQuadsOf("image00.ptx/string01_damage").at(0).x, 576.0f);
}

TEST_F(DamageTest, FiguresAboveTheLimitShowAsFiveNines) {
  TDamageDisplay display;
  display.Add(100000, 0, 0);
  // One update takes the batch and twenty bring the row to rest; 25 is still well before the flash
  // at 40.
  for (int i = 0; i < 25; ++i) display.Update();
  display.Draw();
  EXPECT_EQ(display.GetFigure(TDamageDisplay::DamageRow), 99999u);
  const auto nines = QueuedQuadsOf("image00.ptx/string01_9");
  ASSERT_EQ(nines.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(nines[i].x, 496.0f + 16.0f * i);
}

// Digits grow leftwards from the row's right edge at x 576 while they flatten around y 224 and
// fade. At counter 5, t is 5 and s is 2 * 2 = 4: the units are 64 wide at x 512, and the alpha is
// 127.
TEST_F(DamageTest, AFlashStretchesFromThePivotFlattensSinksAndFades) {
  TDamageDisplay display;
  display.Add(42, 0, 0);
  // Forty-one updates: one takes the batch and forty settle the damage row.
  for (int i = 0; i <= 40; ++i) display.Update();
  ASSERT_EQ(display.GetFlash(TDamageDisplay::DamageRow).counter, 10);
  for (uint16_t c = 10; c >= 1; --c) {
    SCOPED_TRACE(c);
    // Without this the quads of earlier counters would still be queued and the size checks would
    // fail.
    ClearQueue();
    display.Draw();
    const float t = static_cast<float>(10 - c);
    const float s = (1 + 0.2f * t) * (1 + 0.2f * t);
    const float root = std::pow(0.1f * t, 0.25f);
    const auto units = QueuedQuadsOf("image00.ptx/string01_2");
    const auto tens = QueuedQuadsOf("image00.ptx/string01_4");
    const auto label = QueuedQuadsOf("image00.ptx/string01_damage");
    ASSERT_EQ(units.size(), 1u);
    ASSERT_EQ(tens.size(), 1u);
    ASSERT_EQ(label.size(), 1u);
    EXPECT_NEAR(units[0].x, 576.0f - 16.0f * s, 1e-3f);
    EXPECT_NEAR(tens[0].x, 576.0f - 32.0f * s, 1e-3f);
    EXPECT_NEAR(units[0].width, 16.0f * s, 1e-3f);
    EXPECT_NEAR(units[0].height, 32.0f * (1 - root), 1e-3f);
    // The top drops by half of what the height loses, so the middle stays at 208 + 16 = 224.
    EXPECT_NEAR(units[0].y, 208.0f + 16.0f * root, 1e-3f);
    EXPECT_EQ(label[0].x, 576.0f);
    EXPECT_EQ(units[0].color >> 24, static_cast<uint32_t>(25.5f * c));
    // At the full counter t is 0, so nothing is stretched or faded yet and the values must match
    // the resting row exactly.
    if (c == 10) {
      EXPECT_EQ(units[0].width, 16.0f);
      EXPECT_EQ(units[0].height, 32.0f);
      EXPECT_EQ(units[0].y, 208.0f);
      EXPECT_EQ(units[0].color >> 24, 255u);
    }
    display.Update();
  }
  EXPECT_EQ(display.GetFlash(TDamageDisplay::DamageRow).counter, 0);
}

class TargetLabelTest : public InterfaceTest {};

// Showing again restarts the timing even when the label is already in place: 3 frames of slide
// with no distance to cover, 30 of hold and 10 of slide out make 43.
TEST_F(TargetLabelTest, AShowAtRestSlidesFrom448To448AndHoldsThirtyFrames) {
  TTargetLabel label(font);
  label.Show(5);
  for (int i = 0; i < 10; ++i) label.Update();  // resting
  EXPECT_EQ(label.GetPlace().x, 448.0f);
  label.Show(6);
  EXPECT_EQ(label.GetCharacterId(), 6u);
  int frames = 0;
  while (label.IsVisible()) {
    label.Update();
    ++frames;
    if (frames <= 33) {
      EXPECT_EQ(label.GetPlace().x, 448.0f) << frames;
    }
  }
  EXPECT_EQ(frames, 43);
  EXPECT_EQ(label.GetPlace().x, 640.0f);
}

// After 3 frames in and 30 of hold, update 36 is the third of the slide out. Show then starts the
// slide in from the current x, not from 640, so the label does not jump.
TEST_F(TargetLabelTest, AHitDuringTheSlideOutTurnsTheLabelAroundAtOnce) {
  TTargetLabel label(font);
  label.Show(5);
  for (int i = 0; i < 36; ++i) label.Update();
  const float leaving = label.GetPlace().x;
  ASSERT_GT(leaving, 448.0f);
  label.Show(5);
  EXPECT_EQ(label.GetPlace().x, leaving);
  for (int i = 0; i < 3; ++i) label.Update();
  EXPECT_EQ(label.GetPlace().x, 448.0f);
  label.Reset();
  EXPECT_FALSE(label.IsVisible());
  EXPECT_EQ(label.GetPlace().x, 640.0f);
}

TEST_F(TargetLabelTest, TheLineAndBarOfAMonster) {
  struct Case {
    uint32_t hp, maxHp;
    uint16_t bar;
  };
  // The bar is 128 wide at full health and rounds down: 37 / 100 * 128 = 47.36 gives 47. A maximum
  // of 0 gives an empty bar instead of a division by zero, and health above the maximum stops at
  // 128.
  for (const Case& c : {Case{37, 100, 47}, Case{100, 100, 128}, Case{0, 100, 0}, Case{5, 0, 0}, Case{300, 100, 128}}) {
    SCOPED_TRACE(testing::Message() << c.hp << "/" << c.maxHp);
    EXPECT_EQ(TTargetLabel::BarWidthOf(c.hp, c.maxHp), c.bar);
  }
  // Short names are padded so that the levels line up, and a one digit level gets a leading space.
  // A long name is kept whole and pushes the level to the right.
  EXPECT_EQ(TTargetLabel::FormatLine("Slime", 3), "Slime            Lv 3");
  EXPECT_EQ(TTargetLabel::FormatLine("AVeryLongMonsterName", 12), "AVeryLongMonsterName Lv12");

  TTargetLabel label(font);
  label.SetInfo({"Slime", 3, 37, 100});
  label.Show(9);
  // Drawn before any Update, so the label is still at its start, x 640. The bar and the text are
  // placed relative to the plate: 32 and 33 pixels in.
  label.Draw();
  const auto plate = QueuedQuadsOf("image00.ptx/gauge01");
  const auto bar = QueuedQuadsOf("image00.ptx/chargeBar00");
  ASSERT_EQ(plate.size(), 1u);
  ASSERT_EQ(bar.size(), 1u);
  EXPECT_EQ(plate[0].x, 640.0f);
  EXPECT_EQ(bar[0].x, 672.0f);
  EXPECT_EQ(bar[0].y, 446.0f);
  EXPECT_EQ(bar[0].width, 47.0f);
  EXPECT_EQ(bar[0].mode, vornSDK::DX8::SpriteModeAdd);
  const auto glyphs = QueuedQuadsOf(FontTexture());
  ASSERT_FALSE(glyphs.empty());
  EXPECT_EQ(glyphs[0].x, 673.0f);
  EXPECT_EQ(glyphs[0].y, 422.0f);
}

}  // namespace
