// Sprites on the virtual screen: placement, clipping, flips and turns read
// back from the drawn vertices; runs, presets, batch order, buffer growth and
// device loss read from the recording device's draw calls.
#include <d3dx8math.h>

#include <functional>
#include <numbers>

#include "Common/vornException.h"
#include "sprite_fixture.h"
#include "support/d3dx_matrices.h"

using namespace vornSDK;
using namespace vornSDK::DX8;

namespace sprites_test {
namespace {

// One expected corner: position in back buffer pixels and texture coordinates.
struct Corner {
  float x, y, u, v;
};

// One draw on a 640 x 480 virtual screen, shown on a back buffer of realWidth x realHeight.
// Arguments and clip rectangles are in virtual units, the expected corners in back buffer pixels.
struct PlacementCase {
  const char* name;
  UINT realWidth, realHeight;
  bool smallTexture;  // 64 x 64 instead of 256 x 128
  std::function<void(CSprite&)> draw;
  Corner topLeft, topRight, bottomLeft, bottomRight;
};

const RECT ClipLeft120{0, 0, 120, 480};
const RECT ClipFrom10{10, 0, 640, 480};
const RECT ClipBand{0, 30, 640, 50};
const RECT ClipX20{20, 0, 640, 480};

// With Direct3D's row vectors this turn takes an offset (x, y) from the centre to (-y, x), which
// is clockwise on a screen whose y grows downwards.
D3DXMATRIX QuarterTurn() {
  D3DXMATRIX m;
  D3DXMatrixRotationZ(&m, std::numbers::pi_v<float> / 2.0f);
  return m;
}

using vorn_test::Identity;

// Draw and DrawRect scale first and then shift by half a pixel: x = 100 on a back buffer twice as
// wide gives 100 * 2 - 0.5 = 199.5. Clipping comes before the scaling, so a clip edge at 120 lands
// on 239.5. A clipped Draw still spans texture coordinates 0 to 1, so the whole texture is
// squeezed into what is left, whereas DrawRect cuts the source along with the target. A flip swaps
// the coordinates and leaves the positions alone.
const PlacementCase PlacementCases[] = {
    {"Draw shifts half a pixel", 640, 480, false, [](CSprite& s) { s.Draw(10, 20, 30, 40); },
     {9.5f, 19.5f, 0, 0}, {39.5f, 19.5f, 1, 0}, {9.5f, 59.5f, 0, 1}, {39.5f, 59.5f, 1, 1}},
    {"Draw scales to a 1280x960 back buffer", 1280, 960, false, [](CSprite& s) { s.Draw(100, 100, 50, 50); },
     {199.5f, 199.5f, 0, 0}, {299.5f, 199.5f, 1, 0}, {199.5f, 299.5f, 0, 1}, {299.5f, 299.5f, 1, 1}},
    {"Draw clips before scaling", 1280, 960, false, [](CSprite& s) { s.Draw(100, 100, 50, 50, &ClipLeft120); },
     {199.5f, 199.5f, 0, 0}, {239.5f, 199.5f, 1, 0}, {199.5f, 299.5f, 0, 1}, {239.5f, 299.5f, 1, 1}},
    {"Draw clips the left edge", 640, 480, false, [](CSprite& s) { s.Draw(10, 20, 30, 40, &ClipX20); },
     {19.5f, 19.5f, 0, 0}, {39.5f, 19.5f, 1, 0}, {19.5f, 59.5f, 0, 1}, {39.5f, 59.5f, 1, 1}},
    {"Draw clips top and bottom", 640, 480, false, [](CSprite& s) { s.Draw(10, 20, 30, 40, &ClipBand); },
     {9.5f, 29.5f, 0, 0}, {39.5f, 29.5f, 1, 0}, {9.5f, 49.5f, 0, 1}, {39.5f, 49.5f, 1, 1}},
    // 10 pixels cut off a 100-pixel sprite of a 200-texel source: 20 texels.
    {"DrawRect trims the source in proportion", 640, 480, false,
     [](CSprite& s) { s.DrawRect(0, 0, 100, 50, 0, 0, 200, 100, &ClipFrom10); },
     {9.5f, -0.5f, 20.0f / 256, 0}, {99.5f, -0.5f, 200.0f / 256, 0}, {9.5f, 49.5f, 20.0f / 256, 100.0f / 128},
     {99.5f, 49.5f, 200.0f / 256, 100.0f / 128}},
    {"DrawRect flips horizontally", 640, 480, true,
     [](CSprite& s) { s.DrawRect(0, 0, 32, 16, 0, 0, 32, 16, nullptr, true, false); },
     {-0.5f, -0.5f, 0.5f, 0}, {31.5f, -0.5f, 0, 0}, {-0.5f, 15.5f, 0.5f, 0.25f}, {31.5f, 15.5f, 0, 0.25f}},
    {"DrawRect flips vertically", 640, 480, true,
     [](CSprite& s) { s.DrawRect(0, 0, 32, 16, 0, 0, 32, 16, nullptr, false, true); },
     {-0.5f, -0.5f, 0, 0.25f}, {31.5f, -0.5f, 0.5f, 0.25f}, {-0.5f, 15.5f, 0, 0}, {31.5f, 15.5f, 0.5f, 0}},
    {"DrawRotated turns about the centre", 640, 480, false,
     [](CSprite& s) {
       // The first two arguments are the centre. The top-left corner lies at (-20, -10) from it,
       // turns to (10, -20) and ends at (110, 30). Unlike the other draws, a turned sprite gets no
       // half-pixel shift.
       const D3DXMATRIX m = QuarterTurn();
       s.DrawRotated(100, 50, 40, 20, 0, 0, 256, 128, &m);
     },
     {110, 30, 0, 0}, {110, 70, 1, 0}, {90, 30, 0, 1}, {90, 70, 1, 1}},
    {"DrawRotated scales centre and size", 1280, 960, false,
     [](CSprite& s) {
       // Centre and size both double: centre (200, 100) with half sizes 40 and 20 gives x from 160
       // to 240 and y from 80 to 120. The source starts at texel 64 and is 128 wide, so u runs
       // from 64 / 256 to 192 / 256.
       const D3DXMATRIX m = Identity();
       s.DrawRotated(100, 50, 40, 20, 64, 0, 128, 64, &m);
     },
     {160, 80, 0.25f, 0}, {240, 80, 0.75f, 0}, {160, 120, 0.25f, 0.5f}, {240, 120, 0.75f, 0.5f}},
};

class SpritePlacement : public SpriteTest {};

// The sprites find their textures by name, so both must be registered before the loop. Each case
// is flushed alone, which puts its quad in the first six vertices of the buffer.
TEST_F(SpritePlacement, CornersOfTheDrawnQuads) {
  MakeTexture("large", 256, 128);
  MakeTexture("small", 64, 64);
  for (const PlacementCase& c : PlacementCases) {
    SCOPED_TRACE(c.name);
    // Set before the draw call, since the expected positions depend on the back buffer size of the
    // case.
    SetSpriteScreenSize(640, 480, c.realWidth, c.realHeight);
    CSprite sprite(c.smallTexture ? "small" : "large", SpriteModeAlpha, SpriteDefaultKey);
    platform::ClearD3DCalls();
    c.draw(sprite);
    Flush();
    ASSERT_EQ(Draws().size(), 1u);
    const std::vector<SpriteVertex> v = StreamVertices(6);
    ASSERT_EQ(v.size(), 6u);
    // Two triangles: top-left, top-right, bottom-left; top-right, bottom-right, bottom-left.
    const Corner expected[6] = {c.topLeft, c.topRight, c.bottomLeft, c.topRight, c.bottomRight, c.bottomLeft};
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(v[i].x, expected[i].x, 1e-4);
      EXPECT_NEAR(v[i].y, expected[i].y, 1e-4);
      EXPECT_NEAR(v[i].u, expected[i].u, 1e-6);
      EXPECT_NEAR(v[i].v, expected[i].v, 1e-6);
      // With z and rhw at 1 the positions count as already transformed, so the values compared
      // above are final screen coordinates.
      EXPECT_EQ(v[i].z, 1.0f);
      EXPECT_EQ(v[i].rhw, 1.0f);
      EXPECT_EQ(v[i].diffuse, 0xFFFFFFFFu);
    }
    // The sprite keeps its own texture coordinates.
    EXPECT_EQ(sprite.corners[SpriteTopRight].u, 1.0f);
    // DrawRect and DrawRotated put other coordinates into the queued vertices. Had they changed
    // the sprite's own corners, a later Draw would show only part of the texture.
    EXPECT_EQ(sprite.corners[SpriteBottomLeft].v, 1.0f);
    EXPECT_EQ(sprite.corners[SpriteTopLeft].u, 0.0f);
  }
}

// The clip covers 100 to 200 both ways. A sprite from x = 0 to 50 ends before it and one from y =
// 300 starts after it. An empty target or an empty source inside a clip is dropped as well.
TEST_F(SpritePlacement, DrawsThatQueueNothing) {
  const RECT clip{100, 100, 200, 200};
  const struct {
    const char* name;
    uint32_t mode;
    std::function<void(CSprite&)> draw;
  } cases[] = {
      {"wholly left of the clip", SpriteModeAlpha, [&](CSprite& s) { s.Draw(0, 120, 50, 50, &clip); }},
      {"wholly below the clip", SpriteModeAlpha, [&](CSprite& s) { s.Draw(120, 300, 50, 50, &clip); }},
      {"no width inside a clip", SpriteModeAlpha, [&](CSprite& s) { s.Draw(120, 120, 0, 50, &clip); }},
      {"hidden sprite", SpriteModeHidden, [](CSprite& s) { s.Draw(10, 10, 50, 50); }},
      {"hidden rectangle", SpriteModeHidden, [](CSprite& s) { s.DrawRect(10, 10, 50, 50, 0, 0, 8, 8); }},
      {"rectangle wholly right of the clip", SpriteModeAlpha,
       [&](CSprite& s) { s.DrawRect(250, 120, 50, 50, 0, 0, 8, 8, &clip); }},
      {"rectangle with no source inside a clip", SpriteModeAlpha,
       [&](CSprite& s) { s.DrawRect(120, 120, 50, 50, 0, 0, 0, 8, &clip); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSprite sprite(c.mode, SpriteDefaultKey);
    c.draw(sprite);
    // Checked before the flush, because a flush also skips hidden sprites that were queued; the
    // missing draw alone would not show that nothing entered the queue.
    EXPECT_EQ(GetQueuedSpriteCount(), 0u);
    Flush();
    EXPECT_TRUE(Draws().empty());
  }
}

// Needs no device, as the setters only write the sprite's corners. Starting from 0xFF102030,
// SetAlpha replaces the top byte alone, while SetRGB ignores the top byte it is given: 0xAA405060
// gives 0xFF405060.
TEST(SpriteColors, CornerColours) {
  const struct {
    const char* name;
    std::function<void(CSprite&)> set;
    D3DCOLOR expected;
  } cases[] = {
      {"alpha keeps the colour", [](CSprite& s) { CSprite::SetAlpha(s, 0x80); }, 0x80102030},
      {"colour keeps the alpha", [](CSprite& s) { CSprite::SetRGB(s, 0xAA405060); }, 0xFF405060},
      {"whole colour", [](CSprite& s) { CSprite::SetColor(s, 0x11223344); }, 0x11223344},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSprite sprite;
    CSprite::SetColor(sprite, 0xFF102030);
    c.set(sprite);
    for (const SpriteVertex& corner : sprite.corners) EXPECT_EQ(corner.diffuse, c.expected);
  }
}

// ---- runs and presets ---------------------------------------------------------------------

struct QueuedSprite {
  // -1 leaves the sprite without a texture.
  int texture;  // index into the test's textures
  uint32_t mode;
};

// firstVertex advances by six for each queued sprite and triangles by two for each drawn one. A
// texture of -1 expects a draw with no texture bound.
struct ExpectedRun {
  UINT firstVertex, triangles;
  int texture;
};

class SpriteRuns : public SpriteTest {};

// A run ends where the preset or the texture changes, and equal sprites further on do not join an
// earlier run. In the first case three sprites fill vertices 0 to 17, the added one starts at 18
// and the last at 24. Skipped sprites still take up their vertices: with two of them between the
// drawn ones, the second run starts at 3 * 6 = 18.
TEST_F(SpriteRuns, OneDrawPerRunOfPresetAndTexture) {
  const struct {
    const char* name;
    std::vector<QueuedSprite> sprites;
    std::vector<ExpectedRun> runs;
  } cases[] = {
      {"three alike, one added, one more",
       {{0, 0x30}, {0, 0x30}, {0, 0x30}, {0, 0x50}, {0, 0x30}},
       {{0, 6, 0}, {18, 2, 0}, {24, 2, 0}}},
      {"textures take turns", {{0, 0x30}, {1, 0x30}, {1, 0x30}, {0, 0x30}}, {{0, 2, 0}, {6, 4, 1}, {18, 2, 0}}},
      {"hidden and unknown modes are skipped",
       {{0, 0x30}, {0, SpriteModeHidden}, {0, 0x99}, {0, 0x30}},
       {{0, 2, 0}, {18, 2, 0}}},
      {"the empty texture draws too", {{-1, 0x20}, {-1, 0x20}}, {{0, 4, -1}}},
  };
  CTexture8 textures[2] = {MakeTexture("a", 32, 32), MakeTexture("b", 32, 32)};
  const D3DXMATRIX identity = Identity();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ClearD3DCalls();
    for (const QueuedSprite& q : c.sprites) {
      // One key for all sprites keeps them in a single batch in the order they were queued, so
      // only preset and texture can split it.
      CSprite sprite(q.mode, SpriteDefaultKey);
      if (q.texture >= 0) sprite.texture = textures[q.texture];
      // Turned sprites are queued whatever their mode.
      sprite.DrawRotated(50, 50, 10, 10, 0, 0, 32, 32, &identity);
    }
    Flush();
    const std::vector<SpriteDraw> draws = Draws();
    ASSERT_EQ(draws.size(), c.runs.size());
    for (size_t i = 0; i < draws.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(draws[i].firstVertex, c.runs[i].firstVertex);
      EXPECT_EQ(draws[i].triangles, c.runs[i].triangles);
      const std::string label = c.runs[i].texture >= 0 ? LabelOf(textures[c.runs[i].texture]) : "null";
      EXPECT_EQ(draws[i].state.textures[0], label);
    }
    // The preset is applied once for each run, not once for each sprite, and not at all for
    // skipped ones.
    EXPECT_EQ(platform::CountD3DCalls("IDirect3DDevice8::ApplyStateBlock"), c.runs.size());
  }
}

// The factors give source * first + destination * second. Multiply leaves destination * source,
// Darken leaves destination * (1 - source), and Invert leaves source * (1 - destination).
TEST_F(SpriteRuns, PresetsHoldTheirBlendAndTheSpriteStates) {
  const struct {
    uint32_t mode;
    DWORD source, destination, blending;
  } cases[] = {
      {SpriteModeOpaque, D3DBLEND_ONE, D3DBLEND_ZERO, FALSE},
      {SpriteModeAlpha, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, TRUE},
      {SpriteModeMultiply, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, TRUE},
      {SpriteModeAdd, D3DBLEND_ONE, D3DBLEND_ONE, TRUE},
      {SpriteModeDarken, D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR, TRUE},
      {SpriteModeInvert, D3DBLEND_INVDESTCOLOR, D3DBLEND_ZERO, TRUE},
  };
  // Something else changed the states in between.
  Device()->SetRenderState(D3DRS_ZENABLE, TRUE);
  // Culling, depth test and vertex shader now differ from what sprites need, so the checks below
  // pass only if the flush sets these states itself.
  Device()->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  Device()->SetVertexShader(0x142);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    platform::ClearD3DCalls();
    CSprite sprite(c.mode, SpriteDefaultKey);
    sprite.Draw(0, 0, 10, 10);
    Flush();
    const std::vector<SpriteDraw> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    // The snapshot belongs to the draw call, so it holds the states the sprite was drawn with,
    // whatever is set afterwards.
    const platform::D3DStateSnapshot& s = draws[0].state;
    EXPECT_EQ(s.RenderState(D3DRS_SRCBLEND), c.source);
    EXPECT_EQ(s.RenderState(D3DRS_DESTBLEND), c.destination);
    EXPECT_EQ(s.RenderState(D3DRS_ALPHABLENDENABLE), c.blending);
    EXPECT_EQ(s.vertexShader, SpriteFVF);
    EXPECT_EQ(s.streamStride, 32u);
    EXPECT_EQ(s.RenderState(D3DRS_ZENABLE), 0u);
    EXPECT_EQ(s.RenderState(D3DRS_ZWRITEENABLE), 0u);
    EXPECT_EQ(s.RenderState(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_NONE));
    EXPECT_EQ(s.RenderState(D3DRS_FOGENABLE), 0u);
    EXPECT_EQ(s.StageState(0, D3DTSS_ADDRESSU), static_cast<DWORD>(D3DTADDRESS_CLAMP));
    EXPECT_EQ(s.StageState(0, D3DTSS_ADDRESSV), static_cast<DWORD>(D3DTADDRESS_CLAMP));
    EXPECT_EQ(s.StageState(0, D3DTSS_MAGFILTER), static_cast<DWORD>(D3DTEXF_LINEAR));
    EXPECT_EQ(s.StageState(0, D3DTSS_MINFILTER), static_cast<DWORD>(D3DTEXF_LINEAR));
    EXPECT_EQ(s.StageState(0, D3DTSS_MIPFILTER), static_cast<DWORD>(D3DTEXF_NONE));
  }
  // Sets the blend directly, without a sprite or a flush. The last preset in the loop was Invert,
  // so ONE and ONE must come from this call.
  ApplySpriteBlend(SpriteModeAdd);
  const platform::D3DStateSnapshot now = platform::D3DCurrentState(Device());
  EXPECT_EQ(now.RenderState(D3DRS_SRCBLEND), static_cast<DWORD>(D3DBLEND_ONE));
  EXPECT_EQ(now.RenderState(D3DRS_DESTBLEND), static_cast<DWORD>(D3DBLEND_ONE));
}

TEST_F(SpriteRuns, BatchesInAscendingKeyOrderThenTheFlushHook) {
  static size_t drawsAtHook;
  // The variable is static so that the hook can reach it without a capture, and a static keeps its
  // value when the test is repeated, hence the reset.
  drawsAtHook = 0;
  // The added 100 tells a hook that ran before any draw (100) from one that never ran (0). After
  // all three batches it gives 103.
  SetSpriteFlushHook([] { drawsAtHook = platform::CountD3DCalls("IDirect3DDevice8::DrawPrimitive") + 100; });
  // Queued as 5, -1, 0 and expected as -1, 0, 5, so the draws should show textures 1, 2 and 0.
  // Neither queue order nor an unsigned comparison would give that.
  const int32_t keys[] = {5, -1, 0};
  CTexture8 textures[3] = {MakeTexture("k5", 8, 8), MakeTexture("k-1", 8, 8), MakeTexture("k0", 8, 8)};
  for (int i = 0; i < 3; ++i) {
    CSprite sprite(SpriteModeAlpha, keys[i]);
    sprite.texture = textures[i];
    sprite.Draw(0, 0, 8, 8);
    sprite.Draw(8, 0, 8, 8);
  }
  EXPECT_EQ(GetQueuedSpriteCount(), 6u);
  Flush();
  const std::vector<SpriteDraw> draws = Draws();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].state.textures[0], LabelOf(textures[1]));
  EXPECT_EQ(draws[1].state.textures[0], LabelOf(textures[2]));
  EXPECT_EQ(draws[2].state.textures[0], LabelOf(textures[0]));
  for (const SpriteDraw& d : draws) EXPECT_EQ(d.firstVertex, 0u);  // each batch fills the buffer from its start
  EXPECT_EQ(drawsAtHook, 103u);
  EXPECT_EQ(GetQueuedSpriteCount(), 0u);
  // Flushed sprites dropped their references.
  EXPECT_EQ(textures[0].GetEntry()->GetRefCount(), 1u);
}

// Both batches write from the start of the same buffer. D3DLOCK_DISCARD gives the second one new
// storage, so the first batch's draws keep reading their own vertices.
TEST_F(SpriteRuns, EachBatchLocksItsVerticesIntoFreshStorage) {
  for (int32_t key : {0, 1}) {
    CSprite sprite(SpriteModeAlpha, key);
    sprite.Draw(0, 0, 8, 8);
    sprite.Draw(8, 0, 8, 8);
  }
  Flush();
  std::vector<std::vector<DWORD>> locks;
  for (const platform::D3DCall& call : platform::D3DCalls())
    if (call.method == "IDirect3DVertexBuffer8::Lock") locks.push_back({call.Arg(1), call.Arg(2), call.Arg(3)});
  // Offset, size in bytes and flags: two sprites of six vertices at 32 bytes make 384 bytes, so
  // only the part in use is locked.
  const std::vector<DWORD> fromTheStart{0, 2 * 6 * 32, D3DLOCK_DISCARD};
  EXPECT_EQ(locks, (std::vector<std::vector<DWORD>>{fromTheStart, fromTheStart}));
}

TEST_F(SpriteRuns, ALargeBatchGrowsTheBufferOnce) {
  EXPECT_EQ(GetSpriteCapacity(), 1024u);
  CSprite sprite(SpriteModeAlpha, SpriteDefaultKey);
  // One sprite more than the buffer holds. The modulo keeps every sprite on the 640-wide screen.
  for (int i = 0; i < 1025; ++i) sprite.Draw(static_cast<float>(i % 600), 0, 4, 4);
  Flush();
  // The new capacity is twice the batch size: 2 * 1025 = 2050 sprites, or 12300 vertices of 32
  // bytes.
  EXPECT_EQ(GetSpriteCapacity(), 2050u);
  const std::vector<platform::D3DCall> calls = platform::D3DCalls();
  std::vector<DWORD> made;
  for (const platform::D3DCall& call : calls) {
    if (call.method == "IDirect3DDevice8::CreateVertexBuffer") made.push_back(call.Arg(0));
  }
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0], 12300u * 32u);
  const std::vector<SpriteDraw> draws = Draws();
  // All 1025 sprites still go out in one draw of two triangles each; the growth does not split the
  // batch.
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].triangles, 2050u);

  // The capacity only grows.
  platform::ClearD3DCalls();
  sprite.Draw(0, 0, 4, 4);
  Flush();
  EXPECT_EQ(GetSpriteCapacity(), 2050u);
  EXPECT_EQ(platform::CountD3DCalls("IDirect3DDevice8::CreateVertexBuffer"), 0u);
}

// A failed Lock leaves the sprites queued, and the next flush draws both in one call. Once the
// vertices are written, a failure drops the batch, so the second flush has nothing to draw.
TEST_F(SpriteRuns, FailedLockKeepsTheBatchFailedStreamDropsIt) {
  const struct {
    const char* method;
    size_t queuedAfter;
  } cases[] = {
      {"IDirect3DVertexBuffer8::Lock", 2},
      {"IDirect3DDevice8::SetStreamSource", 0},
      {"IDirect3DVertexBuffer8::Unlock", 0},  // last: the buffer may stay locked
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    platform::ClearD3DCalls();
    CSprite sprite(SpriteModeAlpha, SpriteDefaultKey);
    sprite.Draw(0, 0, 4, 4);
    sprite.Draw(4, 0, 4, 4);
    // Injected after the sprites are queued, so that the failure hits the flush.
    platform::InjectD3DFailure(c.method, D3DERR_INVALIDCALL);
    Flush();
    platform::ClearD3DFailures();
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(GetQueuedSpriteCount(), c.queuedAfter);
    Flush();
    // The log is not cleared between the two flushes, but the first one drew nothing, so this
    // counts the second flush alone.
    EXPECT_EQ(Draws().size(), c.queuedAfter == 0 ? 0u : 1u);
    EXPECT_EQ(GetQueuedSpriteCount(), 0u);
  }
}

TEST_F(SpriteRuns, WithoutAVertexBufferAFlushRaisesNull) {
  ReleaseSpriteVertexBuffer();
  platform::InjectD3DFailure("IDirect3DDevice8::CreateVertexBuffer", E_OUTOFMEMORY);
  CreateSpriteVertexBuffer();
  // The capacity is a wanted size and not proof of a buffer: it reads 1024 although the creation
  // failed.
  EXPECT_EQ(GetSpriteCapacity(), 1024u);
  Flush();  // nothing queued: nothing touched
  CSprite sprite(SpriteModeAlpha, SpriteDefaultKey);
  sprite.Draw(0, 0, 4, 4);
  // The flush throws only when something is queued. The fixture's Flush ends the scene and
  // rethrows, so the exception arrives here.
  EXPECT_THROW(Flush(), Common::CNullPointerException);
}

// While the device is still lost the queue is left alone. The call that finds it resettable drops
// the queued sprites, resets the device and brings back presets and buffer, yet answers false; the
// call after that answers true.
TEST_F(SpriteRuns, DeviceLossDropsQueuedSpritesAndTheResetRestoresThePresets) {
  CSprite sprite(SpriteModeAlpha, SpriteDefaultKey);
  sprite.Draw(0, 0, 4, 4);
  sprite.Draw(4, 0, 4, 4);
  platform::LoseD3DDevice(Device());
  EXPECT_FALSE(D3D().TestCooperativeLevel());
  EXPECT_EQ(GetQueuedSpriteCount(), 2u);  // still lost: nobody told yet
  platform::MakeD3DDeviceResettable(Device());
  EXPECT_FALSE(D3D().TestCooperativeLevel());
  EXPECT_EQ(GetQueuedSpriteCount(), 0u);
  for (uint32_t mode : {0x20u, 0x30u, 0x40u, 0x50u, 0x60u, 0x70u}) EXPECT_TRUE(HasSpritePreset(mode)) << mode;
  EXPECT_EQ(GetSpriteCapacity(), 1024u);
  EXPECT_TRUE(D3D().TestCooperativeLevel());

  // Existing presets are not enough, so a sprite is drawn to show that the restored one sets its
  // blend.
  platform::ClearD3DCalls();
  sprite.Draw(0, 0, 4, 4);
  Flush();
  const std::vector<SpriteDraw> draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].state.RenderState(D3DRS_SRCBLEND), static_cast<DWORD>(D3DBLEND_SRCALPHA));
}

// Here the capacity falls to 0, unlike after a failed buffer creation, where it stays at 1024.
TEST_F(SpriteRuns, DeviceEndDropsEverything) {
  CSprite sprite(SpriteModeAlpha, SpriteDefaultKey);
  sprite.Draw(0, 0, 4, 4);
  D3D().Terminate();
  EXPECT_EQ(GetQueuedSpriteCount(), 0u);
  EXPECT_EQ(GetSpriteCapacity(), 0u);
  EXPECT_FALSE(HasSpritePreset(SpriteModeAlpha));
}

}  // namespace
}  // namespace sprites_test
