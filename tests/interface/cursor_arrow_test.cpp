// The tweens, the menu cursor's glide, spin and sparkles, and the arrows'
// swing and spin.
#include <cmath>

#include "Common/vornRandom.h"
#include "Interface/TArrowMarker.h"
#include "Interface/TInterfaceDrawing.h"
#include "Interface/TMenuCursor.h"
#include "Interface/TTween.h"
#include "interface_fixture.h"

using interface_test::InterfaceTest;
using interface_test::QueuedQuadsOf;

namespace {

// The tween shows both of its ends, so a loop of 60 frames takes 61 steps: step 60 lands on 0 and
// step 61 is back at 2π. The cursor's spin and the arrows' angles below follow the same count.
TEST(TweenTest, LoopTweenShowsItsStartAgainOnTheStepAfterItsEnd) {
  TLoopTween spin(TwoPi, 0.0f, 60);
  EXPECT_EQ(spin.Value(), TwoPi);
  for (int i = 1; i <= 59; ++i) spin.Step();
  EXPECT_GT(spin.Value(), 0.0f);
  spin.Step();
  EXPECT_FLOAT_EQ(spin.Value(), 0.0f);
  spin.Step();
  EXPECT_EQ(spin.Value(), TwoPi);
}

// A tween of two frames from 0 to 10, run twice, gives 5, 10, then 0 again for the start of the
// second run, then 5, 10, and holds 10 from there on. With the ping-pong flag the end is not shown
// twice: the step after 10 is already 5 on the way back, and the step after 0 is 5 again.
TEST(TweenTest, CountedRepeatsHoldAtTheEndAndPingPongTurnsWithAStep) {
  TLoopTween twice(0.0f, 10.0f, 2, 2);
  std::vector<float> seen;
  for (int i = 0; i < 8; ++i) {
    twice.Step();
    seen.push_back(twice.Value());
  }
  EXPECT_EQ(seen, (std::vector<float>{5, 10, 0, 5, 10, 10, 10, 10}));

  TLoopTween swing(0.0f, 10.0f, 2, TLoopTween::Forever, true);
  seen.clear();
  for (int i = 0; i < 6; ++i) {
    swing.Step();
    seen.push_back(swing.Value());
  }
  EXPECT_EQ(seen, (std::vector<float>{5, 10, 5, 0, 5, 10}));
}

class CursorTest : public InterfaceTest {};

TEST_F(CursorTest, GlideEasesInAndOutAndLandsOnItsTwentiethUpdate) {
  TMenuCursor cursor;
  cursor.MoveTo(100, 0);
  const float expected[] = {9.75f, 23.05f, 38.23f, 53.49f, 67.30f, 78.63f, 87.10f, 92.86f, 96.40f, 98.36f, 99.34f};
  for (int update = 1; update <= 25; ++update) {
    cursor.Update();
    SCOPED_TRACE(update);
    if (update <= 11) {
      EXPECT_NEAR(cursor.GetX(), expected[update - 1], 0.005f);
    } else if (update >= 20) {
      EXPECT_FLOAT_EQ(cursor.GetX(), 100.0f);
    }
    EXPECT_EQ(cursor.GetY(), 0.0f);
  }
}

// A new move takes the present position as its start, even in the middle of a glide, so the cursor
// does not jump when the target changes. The position must be unchanged right after MoveTo, before
// any update, and the new glide again takes its full twenty updates.
TEST_F(CursorTest, MovesStartFromWhereTheCursorStands) {
  TMenuCursor cursor;
  cursor.MoveTo(0, 0);
  EXPECT_EQ(cursor.GetXMove().frame, 0);
  cursor.Update();
  EXPECT_EQ(cursor.GetX(), 0.0f);

  cursor.MoveTo(100, 40);
  for (int i = 0; i < 5; ++i) cursor.Update();
  const float midway = cursor.GetX();
  cursor.MoveTo(-20, 40);
  EXPECT_EQ(cursor.GetXMove().start, midway);
  EXPECT_EQ(cursor.GetX(), midway);
  for (int i = 0; i < 20; ++i) cursor.Update();
  EXPECT_FLOAT_EQ(cursor.GetX(), -20.0f);

  // The arguments go axis by axis: x from 300 to 10, then y from 200 to 50. The start applies at
  // once, without an update.
  cursor.MoveFromTo(300, 10, 200, 50);
  EXPECT_EQ(cursor.GetX(), 300.0f);
  EXPECT_EQ(cursor.GetY(), 200.0f);
  for (int i = 0; i < 20; ++i) cursor.Update();
  EXPECT_FLOAT_EQ(cursor.GetX(), 10.0f);
  EXPECT_FLOAT_EQ(cursor.GetY(), 50.0f);
}

// Update 60 reaches 0 and update 61 shows 2π again, as the loop tween does.
TEST_F(CursorTest, SpinRunsFromTwoPiToZeroAndStartsOver) {
  TMenuCursor cursor;
  EXPECT_EQ(cursor.GetSpin(), TwoPi);
  for (int i = 0; i < 60; ++i) cursor.Update();
  EXPECT_FLOAT_EQ(cursor.GetSpin(), 0.0f);
  cursor.Update();
  EXPECT_EQ(cursor.GetSpin(), TwoPi);
}

// A second generator with the same seed foretells the numbers the draw will take, three for each
// sparkle. The seventh number must still be the next one in the shared generator, which proves
// that a draw takes exactly six; one more or less would shift every later user of the shared
// sequence.
TEST_F(CursorTest, EachDrawTakesSixNumbersForTwoGreySparkles) {
  TMenuCursor cursor;
  cursor.MoveTo(200, 100);
  for (int i = 0; i < 20; ++i) cursor.Update();
  for (uint32_t seed : {1u, 4357u, 987654u}) {
    SCOPED_TRACE(seed);
    ClearQueue();
    vornSDK::Common::GetRandom().Seed(seed);
    vornSDK::Common::CRandom reference(seed);
    uint32_t drawn[7];
    for (uint32_t& n : drawn) n = reference.Next();
    cursor.Draw();
    const auto sparkles = QueuedQuadsOf("image00.ptx/point00");
    ASSERT_EQ(sparkles.size(), 2u);
    for (int s = 0; s < 2; ++s) {
      // The first number of each three gives the grey: n % 76 + 25 is a percentage from 25 to 100,
      // so the level runs from 63 (63.75 cut off) to 255. Multiplying by 0x01010101 copies that
      // byte into all four channels, so 63 becomes 0x3F3F3F3F.
      const uint32_t grey = static_cast<uint32_t>(static_cast<float>(drawn[3 * s] % 76 + 25) * 0.01f * 255.0f);
      EXPECT_GE(grey, 63u);
      EXPECT_LE(grey, 255u);
      EXPECT_EQ(sparkles[s].color, grey * 0x01010101u);
      EXPECT_EQ(sparkles[s].mode, vornSDK::DX8::SpriteModeAdd);
      EXPECT_EQ(sparkles[s].key, 10);
    }
    EXPECT_EQ(vornSDK::Common::GetRandom().Next(), drawn[6]);
  }
}

// No update runs before the draw, so the spin is still 2π and the expected centre is a fixed
// point. Of each sparkle's three numbers, the second gives the turn and the third the scale.
TEST_F(CursorTest, SparklesCircleTheCursorAtTheirScales) {
  TMenuCursor cursor;
  cursor.MoveFromTo(200, 200, 100, 100);
  vornSDK::Common::GetRandom().Seed(77);
  vornSDK::Common::CRandom reference(77);
  uint32_t n[6];
  for (uint32_t& v : n) v = reference.Next();
  cursor.Draw();
  const auto sparkles = QueuedQuadsOf("image00.ptx/point00");
  ASSERT_EQ(sparkles.size(), 2u);
  // At spin 2π the centre stands at (x + 6, y + 8 + 4).
  const float cx = 206.0f, cy = 112.0f;
  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE(s);
    // This indexes the whole queue, not the list filtered by texture, so it relies on the two
    // sparkles being the first sprites queued.
    const vornSDK::DX8::CSprite& sprite = *vornSDK::DX8::GetQueuedSprites()[s];
    float mx = 0, my = 0;
    for (const auto& c : sprite.corners) mx += c.x / 4, my += c.y / 4;
    EXPECT_NEAR(mx, cx, 0.01f);
    EXPECT_NEAR(my, cy, 0.01f);
    // The quad's two edge lengths are the scale and its complement of 64.
    const float scale = static_cast<float>(n[3 * s + 2] % 26 + (s == 0 ? 75 : 25)) * 0.01f;
    // The two scales of a sparkle have a fixed sum, 1.25 for the first and 0.75 for the second. A
    // remainder of 10 gives the first 0.85 and 0.40, and the second 0.35 and 0.40.
    const float rest = (s == 0 ? 1.25f : 0.75f) - scale;
    const auto& c = sprite.corners;
    const float across = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y);
    const float down = std::hypot(c[2].x - c[0].x, c[2].y - c[0].y);
    // The first sparkle is scaled before it is turned, so its edge lengths do not depend on the
    // angle and can be measured directly.
    if (s == 0) {
      EXPECT_NEAR(across, 64.0f * scale, 0.01f);
      EXPECT_NEAR(down, 64.0f * rest, 0.01f);
    } else {
      // Scaled along the screen's axes after the turn: the quad's corners
      // move by the scales in x and y.
      const float degrees = static_cast<float>(n[3 * s + 1] % 3600) * 0.1f - 180.0f;
      // The angle comes in tenths of a degree from -180 up to 179.9. A remainder of 2700 gives 90
      // degrees: the top edge then points straight down the screen and its length is 64 times the
      // y scale alone.
      const float a = degrees * DegreesToRadians;
      EXPECT_NEAR(c[1].x - c[0].x, 64.0f * std::cos(a) * scale, 0.01f);
      EXPECT_NEAR(c[1].y - c[0].y, 64.0f * std::sin(a) * rest, 0.01f);
    }
  }
}

class ArrowTest : public InterfaceTest {};

// The third constructor argument gives the head start. Ten updates of an arrow without it must
// reach exactly the angle the other begins with, and 21 updates bring an arrow back to the same
// angle.
TEST_F(ArrowTest, AHeadStartIsItsPartnersTenthUpdate) {
  TArrowMarker left("image00.ptx/cursor00_left", false, false, false);
  TArrowMarker right("image00.ptx/cursor00_right", false, true, false);
  const float ahead = right.GetAngle();
  EXPECT_EQ(left.GetAngle(), TwoPi);
  for (int i = 0; i < 10; ++i) left.Update();
  EXPECT_EQ(left.GetAngle(), ahead);
  // A swing takes 21 updates.
  for (int i = 0; i < 21; ++i) right.Update();
  EXPECT_EQ(right.GetAngle(), ahead);
}

TEST_F(ArrowTest, SwingingArrowsDrawAtTheirOpacityTwoPixelsEitherWay) {
  struct Case {
    float opacity;
    bool drawn;
    uint32_t alpha;
  };
  // The opacity is cut to at most 1 and turned into a byte, so 0.5 gives 127 and 3.0 gives 255. At
  // 0 or below nothing is queued at all.
  for (const Case& c : {Case{0.5f, true, 127}, Case{3.0f, true, 255}, Case{1.0f, true, 255}, Case{0.0f, false, 0},
                        Case{-1.0f, false, 0}}) {
    SCOPED_TRACE(c.opacity);
    for (bool vertical : {false, true}) {
      ClearQueue();
      TArrowMarker arrow(vertical ? "image00.ptx/cursor00_up" : "image00.ptx/cursor00_left", vertical, false, false);
      arrow.SetPosition(100, 50);
      arrow.opacity = c.opacity;
      for (int i = 0; i < 5; ++i) arrow.Update();
      arrow.Draw();
      const auto quads = interface_test::QueuedQuads();
      ASSERT_EQ(quads.size(), c.drawn ? 1u : 0u);
      if (!c.drawn) continue;
      // The offset is at most two pixels. A horizontal arrow adds it to x, while a vertical one
      // subtracts it from y, so a positive sine moves it up the screen.
      const float swing = 2.0f * std::sin(arrow.GetAngle());
      EXPECT_FLOAT_EQ(quads[0].x, vertical ? 100.0f : 100.0f + swing);
      EXPECT_FLOAT_EQ(quads[0].y, vertical ? 50.0f - swing : 50.0f);
      EXPECT_EQ(quads[0].width, 16.0f);
      EXPECT_EQ(quads[0].color, c.alpha << 24 | 0xFFFFFFu);
      EXPECT_EQ(quads[0].mode, vornSDK::DX8::SpriteModeAlpha);
    }
  }
}

// The spin has a period of 66 updates: the 65th shows 0 and the 66th 2π again. The picture is 32
// pixels square and turns about its middle, so the corners average to the position plus 16 on both
// axes whatever the angle. The opacity goes into all four channels (0.5 gives 0x7F7F7F7F), unlike
// the alpha-blended arrows, which keep white and change only the alpha byte.
TEST_F(ArrowTest, ASpinningPointTurnsInPlaceAddingItsLevel) {
  TArrowMarker point("image00.ptx/point01", false, false, true);
  point.SetPosition(10, 20);
  point.opacity = 0.5f;
  for (int i = 0; i < 65; ++i) point.Update();
  EXPECT_FLOAT_EQ(point.GetAngle(), 0.0f);
  point.Update();
  EXPECT_EQ(point.GetAngle(), TwoPi);
  for (int i = 0; i < 16; ++i) point.Update();
  point.Draw();
  ASSERT_EQ(vornSDK::DX8::GetQueuedSprites().size(), 1u);
  const vornSDK::DX8::CSprite& sprite = *vornSDK::DX8::GetQueuedSprites()[0];
  EXPECT_EQ(sprite.modeValue, vornSDK::DX8::SpriteModeAdd);
  EXPECT_EQ(sprite.corners[0].diffuse, 127u * 0x01010101u);
  float mx = 0, my = 0;
  for (const auto& c : sprite.corners) mx += c.x / 4, my += c.y / 4;
  EXPECT_NEAR(mx, 26.0f, 0.001f);
  EXPECT_NEAR(my, 36.0f, 0.001f);
  const float a = point.GetAngle();
  EXPECT_NEAR(sprite.corners[1].x - sprite.corners[0].x, 32.0f * std::cos(a), 0.001f);
}

}  // namespace
