// The pie gauge's edge points and fan, and the status panel's rings, charge
// sounds, warnings, flash and drawing.
#include <cmath>

#include "Interface/TInterfaceManager.h"
#include "Interface/TPieGauge.h"
#include "Interface/TStatusPanel.h"
#include "interface_fixture.h"

using interface_test::InterfaceTest;
using interface_test::QueuedQuads;
using interface_test::QueuedQuadsOf;

namespace {

// Checks how held buttons, durability and hits turn into rings, sounds and coloured quads.
// TPieGauge turns an angle into a triangle fan whose outer points run along the border of a
// square, and TStatusPanel works out that angle for each ring from a side's level, hold and grade.
// The panel tests call Update to move the blink and the flash on by a frame, or fill a
// TStatusPanelView and Draw it, then read the queued quads or the device's calls. The quad checks
// clear the queue before Draw, so that leftovers do not count.
TEST(PieGaugeTest, EdgePointsGoRoundTheSquareFromThreeOClock) {
  struct Case {
    float degrees;
    float u, v;
  };
  // Angles run anticlockwise while v grows downwards, so 90 degrees is the middle of the top edge.
  // Between corners the tangent gives the place: at 30 degrees v = 0.5 - 0.5 * 0.57735 = 0.211.
  // Angles outside 0 to 360 wrap: -90 lands where 270 does and 450 where 90 does.
  const Case cases[] = {{0, 1, 0.5f},    {45, 1, 0},  {90, 0.5f, 0},   {135, 0, 0},   {180, 0, 0.5f},
                        {225, 0, 1},     {270, 0.5f, 1}, {315, 1, 1},  {360, 1, 0.5f}, {30, 1, 0.5f - 0.5f * 0.57735f},
                        {-90, 0.5f, 1},  {450, 0.5f, 0}};
  TPieGauge gauge;
  TPieGauge mirrored;
  mirrored.SetSize(32, 32, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    vornSDK::DX8::SpriteVertex v{};
    gauge.EdgePoint(c.degrees, v);
    EXPECT_NEAR(v.u, c.u, 1e-5f);
    EXPECT_NEAR(v.v, c.v, 1e-5f);
    EXPECT_NEAR(v.x, 32 * c.u, 1e-4f);
    EXPECT_NEAR(v.y, 32 * c.v, 1e-4f);
    mirrored.EdgePoint(c.degrees, v);
    EXPECT_NEAR(v.u, c.u, 1e-5f);
    // Mirroring turns x round but leaves u alone, so the picture flips with the shape.
    EXPECT_NEAR(v.x, 32 - 32 * c.u, 1e-4f);
  }
}

TEST(PieGaugeTest, FansHaveTheCentreTheEdgePointsAndTheEnd) {
  struct Case {
    float end;
    int vertices;
  };
  // The fan is the centre, a point at each multiple of 45 degrees below the end, and the end
  // itself: 90 gives the centre, 0, 45 and 90, so 4, and 360 gives 1 + 8 + 1 = 10. An end of 0
  // gives no vertices at all.
  for (const Case& c : {Case{0, 0}, Case{30, 3}, Case{45, 3}, Case{90, 4}, Case{180, 6}, Case{360, 10}}) {
    SCOPED_TRACE(c.end);
    TPieGauge gauge;
    gauge.SetAngle(c.end);
    EXPECT_EQ(gauge.BuildFan(), c.vertices);
  }
  TPieGauge quarter;
  quarter.SetAngle(90);
  quarter.BuildFan();
  EXPECT_EQ(quarter.vertices[0].x, 16.0f);
  EXPECT_NEAR(quarter.vertices[3].x, 16.0f, 1e-4f);  // 12 o'clock
  EXPECT_NEAR(quarter.vertices[3].y, 0.0f, 1e-4f);
  EXPECT_NEAR(quarter.vertices[1].x, 32.0f, 1e-4f);  // from 3 o'clock
  TPieGauge left;
  left.SetSize(32, 32, true);
  left.SetAngle(90);
  left.BuildFan();
  EXPECT_NEAR(left.vertices[1].x, 0.0f, 1e-4f);  // from 9 o'clock
  EXPECT_NEAR(left.vertices[3].x, 16.0f, 1e-4f);
}

class StatusPanelTest : public InterfaceTest {
 protected:
  static TStatusPanelSide Side(uint8_t level, uint16_t hold, uint8_t grade, float durability = 1.0f) {
    TStatusPanelSide side;
    side.equipped = true;
    side.level = level;
    side.holdFrames = hold;
    side.holdGrade = grade;
    side.durability = durability;
    return side;
  }
  static uint8_t Grade(uint16_t hold) { return hold >= 50 ? 5 : static_cast<uint8_t>(hold / 10); }
};

TEST_F(StatusPanelTest, RingsFillUpToTheClassLevelAndEmptyOnAnOverHold) {
  struct Case {
    const char* name;
    uint8_t level;
    uint16_t hold;
    std::array<float, 5> angles;
  };
  // A ring takes ten frames to fill: a hold of 15 gives ring 0 all 360 degrees and ring 1 (15 -
  // 10) / 10 * 360 = 180. Rings numbered at or above the level stay empty, and a hold of 100
  // empties all five.
  const Case cases[] = {
      {"level 0", 0, 25, {0, 0, 0, 0, 0}},
      {"level 2, hold 15", 2, 15, {360, 180, 0, 0, 0}},
      {"level 2, hold 25", 2, 25, {360, 360, 0, 0, 0}},
      {"level 5, hold 45", 5, 45, {360, 360, 360, 360, 180}},
      {"level 5, hold 60", 5, 60, {360, 360, 360, 360, 360}},
      {"level 5, hold 3", 5, 3, {108, 0, 0, 0, 0}},
      {"level 5, hold 100", 5, 100, {0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TStatusPanelSide side = Side(c.level, c.hold, Grade(c.hold));
    for (int k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(TStatusPanel::RingAngle(side, k), c.angles[k]) << k;
  }
  TStatusPanelSide none;
  none.holdFrames = 45;
  none.holdGrade = 4;
  for (int k = 0; k < 5; ++k) EXPECT_EQ(TStatusPanel::RingAngle(none, k), 0.0f);
}

TEST_F(StatusPanelTest, HeldButtonsTickAtEachThresholdInTheDungeonOnly) {
  TStatusPanel& panel = GetInterfaceManager()->statusPanel;
  for (uint32_t kind : {0u, 1u}) {
    SCOPED_TRACE(kind);
    std::vector<std::pair<int, uint32_t>> sounded;
    for (uint16_t held = 1; held <= 120; ++held) {
      Hush();
      // The second button trails by five frames, so each of its sounds, 16 to 21, comes five
      // updates after the first button's, 10 to 15. The cast is needed because braces refuse a
      // narrowing from int.
      panel.Update({kind, false, held, static_cast<uint16_t>(held > 5 ? held - 5 : 0)});
      for (uint32_t id = 1; id <= 30; ++id) {
        if (Sounded(id)) sounded.push_back({held, id});
      }
    }
    if (kind == 1) {
      EXPECT_TRUE(sounded.empty());
      continue;
    }
    const std::vector<std::pair<int, uint32_t>> expected = {
        {10, 10}, {15, 16}, {20, 11}, {25, 17}, {30, 12}, {35, 18}, {40, 13},
        {45, 19}, {50, 14}, {55, 20}, {100, 15}, {105, 21}};
    EXPECT_EQ(sounded, expected);
  }
  Hush();
  panel.Update({0, true, 10, 10});
  EXPECT_FALSE(Sounded(10));
}

TEST_F(StatusPanelTest, WornEquipmentPulsesItsHalfOfTheFrame) {
  struct Case {
    float durability;
    float level;  // 0: no warning
  };
  // The levels fit (0.2 - durability) / 0.15, held at 1: 0.1 gives 0.667, 0.05 gives 1, and 0.2
  // gives 0, for which no quad is queued.
  for (const Case& c : {Case{0.1f, 0.6666667f}, Case{0.05f, 1.0f}, Case{0.0f, 1.0f}, Case{0.2f, 0.0f}}) {
    SCOPED_TRACE(c.durability);
    if (c.level != 0.0f) {
      EXPECT_NEAR(TStatusPanel::WarningLevel(c.durability), c.level, 1e-5f);
    }
    TStatusPanel& panel = GetInterfaceManager()->statusPanel;
    while (panel.GetBlinkCycle() != 30) panel.Update({1, false, 0, 0});
    TStatusPanelView view;
    view.fieldKind = 1;
    view.weapon = Side(1, 0, 0, c.durability);
    view.ring = Side(1, 0, 0, 1.0f);
    ClearQueue();
    panel.Draw(view);
    const auto warnings = QueuedQuadsOf("image00.ptx/gauge00_01");
    if (c.level == 0.0f) {
      EXPECT_TRUE(warnings.empty());
      continue;
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].x, 49.0f);
    // At the middle of the cycle the pulse is at its height, 0.16.
    const uint32_t grey = static_cast<uint32_t>(c.level * 0.16f * 255.0f);
    EXPECT_NEAR(static_cast<int>(warnings[0].color & 0xFF), static_cast<int>(grey), 1);
    // Multiplying by 0x01010101 repeats the low byte in all four, so alpha equals the grey: 40
    // becomes 0x28282828.
    EXPECT_EQ(warnings[0].color, (warnings[0].color & 0xFF) * 0x01010101u);
  }
}

TEST_F(StatusPanelTest, TheFlashFadesFromTheFirstDrawAfterTheHitToTheLast) {
  EXPECT_EQ(TStatusPanel::FlashLevel(14), 252u);
  EXPECT_EQ(TStatusPanel::FlashLevel(1), 2u);
  EXPECT_EQ(TStatusPanel::FlashLevel(15), 255u);
  TInterfaceManager& manager = *GetInterfaceManager();
  manager.FlashStatusPanel(1);
  std::vector<uint32_t> levels;
  // Update runs before each Draw, so the first level seen is that of 14 and the full 255 is never
  // shown. Of the 16 frames 14 show the flash, from 252 down to 2.
  for (int frame = 0; frame < 16; ++frame) {
    manager.statusPanel.Update({1, false, 0, 0});
    ClearQueue();
    manager.statusPanel.Draw(TStatusPanelView{});
    const auto flash = QueuedQuadsOf("image00.ptx/crystal00_03");
    if (!flash.empty()) levels.push_back(flash[0].color & 0xFF);
  }
  ASSERT_EQ(levels.size(), 14u);
  EXPECT_EQ(levels.front(), 252u);
  EXPECT_EQ(levels.back(), 2u);
}

TEST_F(StatusPanelTest, ThePanelDrawsCrystalBarsAndSocketsAndRingsOnlyInTheDungeon) {
  TInterfaceManager& manager = *GetInterfaceManager();
  TStatusPanelView view;
  // A hold of 15 gives the weapon one full and one half ring, and the ring side, held for 0, has
  // none, which makes two fans in the dungeon.
  view.weapon = Side(3, 15, 1, 0.25f);
  view.ring = Side(2, 0, 0, 0.5f);
  view.hpRatio = 0.5f;
  view.healPoolRatio = 0.25f;
  view.hp = 123;
  view.weapon.sockets[0] = manager.GetSprite("item");
  view.weapon.sockets[1] = manager.GetSprite("hole_void00");
  for (auto& s : view.ring.sockets) s = manager.GetSprite("hole_void00");
  for (uint32_t kind : {0u, 1u}) {
    SCOPED_TRACE(kind);
    view.fieldKind = kind;
    ClearQueue();
    platform::ClearD3DCalls();
    manager.statusPanel.Draw(view);
    // Each drawn ring flushes what was queued before it.
    EXPECT_EQ(platform::CountD3DCalls("IDirect3DDevice8::DrawPrimitiveUP"), kind == 0 ? 2u : 0u);
    const auto frame = QueuedQuadsOf("image00.ptx/gauge00");
    const auto weaponBar = QueuedQuadsOf("image00.ptx/chargeBar00");
    const auto ringBar = QueuedQuadsOf("image00.ptx/chargeBar01");
    const auto fill = QueuedQuadsOf("image00.ptx/crystal00_01");
    if (kind == 1) {
      ASSERT_EQ(frame.size(), 2u);
      EXPECT_EQ(frame[1].x, 335.0f);
      EXPECT_EQ(frame[1].u0, 0.5f);
    }
    ASSERT_EQ(weaponBar.size(), 1u);
    // A quarter of the bar's 128 pixels is 32; the weapon's bar shrinks towards its right end,
    // hence the offset of 128 - 32 = 96.
    EXPECT_EQ(weaponBar[0].x, 113.0f + 96.0f);
    EXPECT_EQ(weaponBar[0].width, 32.0f);
    EXPECT_GT(weaponBar[0].u0, weaponBar[0].u1);  // flipped
    ASSERT_EQ(ringBar.size(), 1u);
    EXPECT_EQ(ringBar[0].x, 399.0f);
    EXPECT_EQ(ringBar[0].width, 64.0f);
    ASSERT_EQ(fill.size(), 2u);
    EXPECT_EQ(fill[0].y, 7.0f + 32.0f);
    EXPECT_EQ(fill[0].height, 32.0f);
    EXPECT_EQ(fill[0].color >> 24, 255u);
    // The heal pool's quarter of 64 is 16 high and stacks on the fill: 23 + 16 = 39, the top of
    // the first quad.
    EXPECT_EQ(fill[1].y, 7.0f + 16.0f);
    EXPECT_EQ(fill[1].height, 16.0f);
    EXPECT_EQ(fill[1].color >> 24, 100u);
    const auto icons = QueuedQuadsOf("icon.ptx/i_itm0");
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].x, 237.0f);
    EXPECT_EQ(QueuedQuadsOf("image00.ptx/hole_void00").size(), 6u);
    const auto glyphs = QueuedQuadsOf(FontTexture());
    ASSERT_FALSE(glyphs.empty());
    EXPECT_EQ(glyphs[0].x, 305.0f + 2 * 6);  // "  123": the blanks draw nothing
    EXPECT_EQ(glyphs[0].y, 71.0f);
  }
}

TEST_F(StatusPanelTest, AGaugeFlushesTheQueueThenDrawsAFanFromMemory) {
  TStatusPanel& panel = GetInterfaceManager()->statusPanel;
  TStatusPanelView view;
  view.weapon = Side(5, 60, 5);
  platform::ClearD3DCalls();
  panel.Draw(view);
  const auto calls = platform::D3DCalls();
  std::vector<size_t> fans;
  // The length stands for not found, so the order check below fails when nothing was flushed.
  size_t firstFlush = calls.size();
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].method == "IDirect3DDevice8::DrawPrimitive" && firstFlush == calls.size()) firstFlush = i;
    if (calls[i].method == "IDirect3DDevice8::DrawPrimitiveUP") fans.push_back(i);
  }
  ASSERT_EQ(fans.size(), 5u);
  EXPECT_LT(firstFlush, fans[0]);
  const platform::D3DCall& fan = calls[fans[0]];
  EXPECT_EQ(fan.Arg(0), static_cast<DWORD>(D3DPT_TRIANGLEFAN));
  // A full circle has 10 vertices, and a fan makes two fewer triangles than it has vertices.
  EXPECT_EQ(fan.Arg(1), 8u);
  EXPECT_EQ(fan.Arg(3), 32u);
  const auto draws = platform::D3DDraws();
  // Without this flag the loop would pass unchecked if no fan were among the recorded draws.
  bool checked = false;
  for (const auto& draw : draws) {
    if (draw.method != "IDirect3DDevice8::DrawPrimitiveUP") continue;
    EXPECT_EQ(draw.state.vertexShader, 0x1C4u);
    EXPECT_EQ(draw.state.RenderState(D3DRS_SRCBLEND), static_cast<DWORD>(D3DBLEND_ONE));
    EXPECT_EQ(draw.state.RenderState(D3DRS_DESTBLEND), static_cast<DWORD>(D3DBLEND_ONE));
    checked = true;
  }
  EXPECT_TRUE(checked);
}

}  // namespace
