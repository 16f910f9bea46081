// The glyph text cache and the text sprite over the recording device with
// made-up glyphs: cache geometry and texture fallback, GDI set-up failure,
// least-recently-used reuse with the mid-frame flush, glyph bitmaps in their
// cells, layout of Shift_JIS texts as queued quads, and the blend presets.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common/vornException.h"
#include "dx/dx8_3d/vornFont8.h"
#include "dx/dx8_3d/vornSprite8.h"
#include "dx/dx8_3d/vornText8.h"
#include "support/log_in_temp_dir.h"
#include "text_fixture.h"

using namespace vornSDK;
using namespace vornSDK::DX8;
using text_test::DrawnQuad;
using text_test::FakeGlyphSource;
using text_test::FlushAndRead;

namespace {

const std::string Gothic = "ＭＳ ゴシック";

// Gives each test the fake glyph source and default adapters, but no device: the test calls Start
// or StartGrey itself, after any change to the adapters. Adapters, injected failures and the glyph
// source are global, so they are put back on the way out as well.
class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetD3DFakeAdapters();
    platform::ClearD3DFailures();
    SetGlyphSource(&glyphs);
  }
  void TearDown() override {
    // The device goes first: its end releases the caches, and each of them gives its context back
    // to `glyphs`, which must still be the glyph source then.
    device.reset();
    SetGlyphSource(nullptr);
    platform::ClearD3DFailures();
    platform::ResetD3DFakeAdapters();
  }
  // A second start within one test needs device.reset() first. The new device is built before the
  // assignment destroys the old one, whose destructor would then terminate the device just
  // started.
  void Start() {
    device = std::make_unique<text_test::TextDevice>(platform::D3DBackend::Recording);
    ASSERT_TRUE(device->Started());
  }
  // An adapter whose glyph format holds grey levels (R5G6B5).
  void StartGrey() {
    platform::D3DFakeAdapter adapter = platform::DefaultD3DAdapter();
    // None of these formats has an alpha channel, so the cache cannot take the A4R4G4B4 it gets on
    // the default adapter and has to keep glyph levels as grey.
    adapter.textureFormats = {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5};
    platform::SetD3DFakeAdapters({adapter});
    Start();
  }
  // 8 x 16 on 128 x 128: 64 cells of 16 x 16.
  uint32_t SmallCache() { return CreateTextCache(CFont8(8, 16, Gothic), 128, 128); }

  FakeGlyphSource glyphs;
  std::unique_ptr<text_test::TextDevice> device;
};

// The texels of level 0 of a 16-bit texture.
std::vector<uint16_t> Texels16(IDirect3DTexture8* texture, UINT& width) {
  D3DSURFACE_DESC desc{};
  texture->GetLevelDesc(0, &desc);
  width = desc.Width;
  std::vector<uint16_t> texels(desc.Width * desc.Height);
  D3DLOCKED_RECT locked{};
  if (FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return {};
  // Copied row by row because the pitch may be larger than the row's own bytes. The result has no
  // gaps: texel (x, y) is at y * width + x.
  for (UINT y = 0; y < desc.Height; ++y) {
    std::memcpy(&texels[y * desc.Width], static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch,
                desc.Width * 2);
  }
  texture->UnlockRect(0);
  return texels;
}

TEST(FontTest, FaceNamesAreCutInsideTheFieldAndCopiesShareTheFont) {
  struct Case {
    std::string face;
    size_t kept;
  };
  // lfFaceName has 32 bytes with its terminator, so 31 characters fit. In the last case 30 letters
  // and a two-byte character make 32 bytes; a plain cut at 31 would keep half of that character,
  // so it is dropped whole.
  const Case cases[] = {
      {Gothic, Gothic.size()},
      {std::string(40, 'F'), 31},
      {std::string(30, 'F') + "ゴ", 30},  // the double-byte character would not fit whole
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    CFont8 font(6, 12, c.face);
    EXPECT_EQ(std::strlen(font.GetDescription().lfFaceName), c.kept);
    EXPECT_EQ(font.GetDescription().lfWidth, 6);
    EXPECT_EQ(font.GetDescription().lfHeight, 12);
  }
  CFont8 font(6, 12, Gothic);
  CFont8 copy = font;
  EXPECT_NE(font.GetHandle(), nullptr);
  EXPECT_EQ(copy.GetHandle(), font.GetHandle());
  // Editing the description does not touch the shared font. Only Recreate gives the copy a handle
  // of its own, and `font` still holds the old one, so the two must differ.
  copy.GetDescription().lfHeight = 20;
  copy.Recreate();
  EXPECT_NE(copy.GetHandle(), font.GetHandle());
}

TEST_F(TextTest, CacheGeometryFollowsTheFont) {
  Start();
  struct Case {
    int32_t width, height;
    uint32_t cellWidth, cellHeight, columns, rows;
    float verticalScale;
    int32_t lineHeight;
  };
  // A cell is twice the font's width, room for a double-byte glyph: 6 gives 12, and 512 / 12 gives
  // 42 columns. Cells 20 high give 25 rows. The vertical scale is font height over cell height, 12
  // / 20 = 0.6. The last font's line is 17 high rather than 18: 0.9f is slightly less than 0.9, so
  // 20 times it, cut to a whole number, falls short.
  const Case cases[] = {
      {6, 12, 12, 20, 42, 25, 0.6f, 12},  // the game's font: rendered 20 high
      {8, 16, 16, 16, 32, 32, 1.0f, 16},
      {6, 18, 12, 20, 42, 25, 0.9f, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    const uint32_t handle = CreateTextCache(CFont8(c.width, c.height, Gothic), 512, 512);
    ASSERT_NE(handle, 0u);
    const CTextCache8* cache = FindTextCache(handle);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->GetCellWidth(), c.cellWidth);
    EXPECT_EQ(cache->GetCellHeight(), c.cellHeight);
    EXPECT_EQ(cache->GetColumns(), c.columns);
    EXPECT_EQ(cache->GetRows(), c.rows);
    EXPECT_EQ(cache->GetVerticalScale(), c.verticalScale);
    EXPECT_EQ(cache->GetLineHeight(), c.lineHeight);
    EXPECT_EQ(cache->GetUnit(), c.width);
    EXPECT_EQ(cache->GetFormat(), D3DFMT_A4R4G4B4);
    // The last cell closes the grid: with 42 columns and 25 rows it is at column 41, row 24.
    const GlyphCell& last = cache->GetCell(cache->GetCellCount() - 1);
    EXPECT_EQ(last.column, c.columns - 1);
    EXPECT_EQ(last.row, c.rows - 1);
    EXPECT_EQ(GetTextCacheTexture(handle).GetWidth(), 512u);
    // The cache's texture can also be looked up by name, one that ends in the handle as a decimal
    // number.
    EXPECT_EQ(CTexture8::Find("vOrNtXtChId" + std::to_string(handle)).GetTexture(),
              cache->GetTexture().GetTexture());
  }
}

TEST_F(TextTest, RefusedTexturesAreHalvedUntilTooFewCellsRemain) {
  Start();
  struct Case {
    const char* what;
    int32_t width, height;
    uint32_t request;
    // How many CreateTexture calls fail: 1 refuses just the first size, -1 goes on refusing until
    // the failures are cleared, which is why each case begins by clearing them.
    int failures;
    std::vector<DWORD> tried;
    uint32_t made;  // 0: no cache
  };
  // Sizes are halved after each refusal. In the third case cells are 20 wide, so a texture of 128
  // has 6 columns; even with cells only 16 high that is 6 * 8 = 48 cells, under the 64 required,
  // and the search ends at 256.
  const Case cases[] = {
      {"the second size is taken", 6, 12, 512, 1, {512, 256}, 256},
      {"down to 128 x 128", 6, 12, 512, -1, {512, 256, 128}, 0},
      {"stops before fewer than 64 cells", 10, 16, 512, -1, {512, 256}, 0},
      {"a small request tries nothing", 6, 12, 100, 0, {}, 0},
      {"a font without a width makes no cells", 0, 12, 512, 0, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::ClearD3DFailures();
    if (c.failures != 0) platform::InjectD3DFailure("IDirect3DDevice8::CreateTexture", E_OUTOFMEMORY, c.failures);
    platform::ClearD3DCalls();
    // The log keeps growing over the cases, so only what is added from here on is searched.
    // Otherwise an earlier case's message could satisfy this one.
    const size_t logStart = vorn_test::ReadLog().size();
    const uint32_t handle = CreateTextCache(CFont8(c.width, c.height, Gothic), c.request, c.request);
    std::vector<DWORD> tried;
    for (const platform::D3DCall& call : platform::D3DCalls()) {
      // The first argument of CreateTexture is the width. Refused calls are recorded too, so the
      // list shows each size tried, in order.
      if (call.method == "IDirect3DDevice8::CreateTexture") tried.push_back(call.Arg(0));
    }
    EXPECT_EQ(tried, c.tried);
    if (c.made != 0) {
      ASSERT_NE(handle, 0u);
      EXPECT_EQ(GetTextCacheTexture(handle).GetWidth(), c.made);
    } else {
      EXPECT_EQ(handle, 0u);
      const std::string log = vorn_test::ReadLog().substr(logStart);
      EXPECT_NE(log.find("exception CatchHandler"), std::string::npos) << log;
      EXPECT_NE(log.find("pTextTexture"), std::string::npos) << log;
    }
  }
  platform::ClearD3DFailures();
}

// A cache without GDI is still created and has a valid handle, so callers can go on drawing. It
// answers the first cell for whatever glyph is asked, without assigning, locking or rendering
// anything.
TEST_F(TextTest, FailedGdiSetUpIsLoggedAndRendersNothing) {
  Start();
  struct Case {
    bool context, select, metrics;
  };
  const Case cases[] = {{true, false, false}, {false, true, false}, {false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.context << c.select << c.metrics);
    glyphs.failContext = c.context;
    glyphs.failSelect = c.select;
    glyphs.failMetrics = c.metrics;
    glyphs.rendered.clear();
    const size_t logStart = vorn_test::ReadLog().size();
    const uint32_t handle = SmallCache();
    ASSERT_NE(handle, 0u);
    CTextCache8* cache = FindTextCache(handle);
    EXPECT_FALSE(cache->HasGdi());
    // Holds in each case: a refused context counts on neither side, while a context made before
    // Select or GetMetrics failed has to be given back.
    EXPECT_EQ(glyphs.deletedContexts, glyphs.contexts);
    EXPECT_NE(vorn_test::ReadLog().substr(logStart).find("Failed CTextCache8 setup GDI"), std::string::npos);
    EXPECT_EQ(cache->GetGlyphCell({false, 'A'}), &cache->GetCell(0));
    EXPECT_EQ(cache->GetGlyphCell({false, 'B'}), &cache->GetCell(0));
    EXPECT_TRUE(glyphs.rendered.empty());
    EXPECT_FALSE(cache->IsLocked());
  }
}

// The cell is assigned before the texture is locked, so a failed lock leaves 'A' in cell 0 without
// a picture. The next request for 'A' finds it there and does not try to render again. The
// injected failure covers one lock, so 'B' is rendered normally into cell 1.
TEST_F(TextTest, AFailedLockLeavesTheGlyphAssignedButUnrendered) {
  Start();
  CTextCache8* cache = FindTextCache(SmallCache());
  platform::InjectD3DFailure("IDirect3DTexture8::LockRect", D3DERR_INVALIDCALL);
  EXPECT_EQ(cache->GetGlyphCell({false, 'A'}), &cache->GetCell(0));
  EXPECT_EQ(cache->GetCell(0).code, static_cast<uint32_t>('A'));
  EXPECT_FALSE(cache->IsLocked());
  EXPECT_TRUE(glyphs.rendered.empty());
  EXPECT_EQ(cache->GetGlyphCell({false, 'A'}), &cache->GetCell(0));  // a hit from now on
  EXPECT_EQ(cache->GetGlyphCell({false, 'B'}), &cache->GetCell(1));
  EXPECT_EQ(glyphs.rendered, std::vector<uint32_t>{'B'});
}

TEST_F(TextTest, CellsAreReusedLeastRecentlyUsedFirst) {
  Start();
  CTextCache8* cache = FindTextCache(SmallCache());
  ASSERT_NE(cache, nullptr);
  ASSERT_EQ(cache->GetCellCount(), 64u);
  // Turns the answered cell into its index; this relies on the cells lying next to each other in
  // memory. The codes are marked as double-byte.
  auto cellOf = [&](uint32_t code) {
    return static_cast<uint32_t>(cache->GetGlyphCell({true, code}) - &cache->GetCell(0));
  };
  // Never-used cells fill in order.
  for (uint32_t i = 0; i < 64; ++i) EXPECT_EQ(cellOf(0x8240 + i), i);
  EXPECT_EQ(glyphs.rendered.size(), 64u);
  // A hit renders nothing and makes the cell the most recent.
  EXPECT_EQ(cellOf(0x8240), 0u);
  EXPECT_EQ(glyphs.rendered.size(), 64u);
  // The next miss takes the oldest cell (the second glyph's), which forgets it.
  EXPECT_EQ(cellOf(0x8300), 1u);
  // 0x8241 lost cell 1 to 0x8300 just before, so this is a miss as well. Cell 0 was refreshed by
  // the hit, which leaves cell 2 as the oldest; the two misses bring the renderings from 64 to 66.
  EXPECT_EQ(cellOf(0x8241), 2u);
  EXPECT_EQ(glyphs.rendered.size(), 66u);
  EXPECT_EQ(cache->GetCell(2).code, 0x8241u);

  // At the counter's end every stamp restarts at 1: the first cell in order
  // then gives way, whatever it held.
  cache->SetUseCounter(0xFFFFFFFF);
  EXPECT_EQ(cellOf(0x8300), 1u);  // a hit: stamps reset, then this one is 2
  EXPECT_EQ(cache->GetUseCounter(), 2u);
  EXPECT_EQ(cache->GetCell(5).stamp, 1u);
  // Without the restart cell 3 would be next, untouched since the fill, while cell 0 was used
  // again after it. With all stamps but cell 1's equal, the lowest index wins.
  EXPECT_EQ(cellOf(0x8301), 0u);
  // No glyph was queued, so nothing was flushed.
  EXPECT_EQ(platform::CountD3DCalls("IDirect3DDevice8::DrawPrimitive"), 0u);
}

TEST_F(TextTest, ReusingACellWhoseGlyphIsQueuedFlushesTheSpritesFirst) {
  Start();
  const uint32_t handle = SmallCache();
  std::string all;
  // Two lines of 32 different glyphs fill the 64 cells exactly, so that any further glyph has to
  // take over a cell whose quad is still queued.
  for (int i = 0; i < 32; ++i) all += std::string("\x82") + static_cast<char>(0x40 + i);  // 32 glyphs a line
  all += "\n";
  for (int i = 0; i < 32; ++i) all += std::string("\x83") + static_cast<char>(0x40 + i);
  CText8 page(handle, all);
  platform::ClearD3DCalls();
  page.Draw(0, 0, -1, nullptr, false);
  EXPECT_EQ(GetQueuedSpriteCount(), 64u);
  EXPECT_EQ(platform::CountD3DCalls("IDirect3DDevice8::DrawPrimitive"), 0u);
  EXPECT_FALSE(FindTextCache(handle)->IsLocked());

  CText8 more(handle, "Z");
  more.Draw(0, 100, -1, nullptr, false);
  // 'Z' takes over a cell that a queued quad still refers to. The 64 sprites must be drawn before
  // its texels change, or that quad would show 'Z'. They share one texture and go out in one draw
  // call; only the new glyph stays queued.
  EXPECT_EQ(platform::CountD3DCalls("IDirect3DDevice8::DrawPrimitive"), 1u);
  EXPECT_EQ(GetQueuedSpriteCount(), 1u);

  // After the frame's flush nothing is queued: the next reuse flushes nothing.
  FlushSprites();
  // The flush ends the pending state, so 'Y' can replace a cell at once although the cache is
  // still full.
  EXPECT_FALSE(FindTextCache(handle)->IsPending('Z'));
  platform::ClearD3DCalls();
  CText8 last(handle, "Y");
  last.Draw(0, 100, -1, nullptr, false);
  EXPECT_EQ(platform::CountD3DCalls("IDirect3DDevice8::DrawPrimitive"), 0u);
  EXPECT_EQ(GetQueuedSpriteCount(), 1u);
}

TEST_F(TextTest, GlyphsAreWrittenIntoTheirCellOnly) {
  Start();  // A4R4G4B4
  glyphs.ascent = 10;
  // A box starts at row ascent - originY and column originX. 'A' begins at row 10 - 7 = 3. 'B'
  // begins at row and column -2 and reaches 17, so it must be cut to 0 to 15 on every side. 'C' is
  // not listed and takes the default glyph.
  glyphs.defaultGlyph = {4, 4, 0, 10, 16, false};   // the top left 4 x 4
  glyphs.glyphs['A'] = {3, 2, 2, 7, 16, false};     // rows 3 and 4, columns 2 to 4
  glyphs.glyphs['B'] = {20, 20, -2, 12, 8, false};  // larger than the cell on every side
  glyphs.glyphs['D'] = {1, 1, 0, 0, 0, true};       // no ink
  const uint32_t handle = SmallCache();
  CTextCache8* cache = FindTextCache(handle);
  CText8 text(handle, "ABC");
  text.Draw(0, 0, -1, nullptr, false);
  ASSERT_FALSE(cache->IsLocked());
  UINT width = 0;
  std::vector<uint16_t> texels = Texels16(cache->GetTexture().GetTexture(), width);
  ASSERT_EQ(width, 128u);
  // 'A', 'B' and 'C' take cells 0, 1 and 2, hence x / 16. Colour is full white throughout and the
  // level sits in the top four bits: level 16 gives 0xF, level 8 gives 8. Rows 16 and below must
  // stay 0, which shows that 'B' did not spill into the cells underneath.
  auto expected = [](UINT x, UINT y) -> uint16_t {
    if (y >= 16 || x >= 48) return 0;
    const UINT cx = x % 16;
    switch (x / 16) {
      case 0: return (y == 3 || y == 4) && cx >= 2 && cx <= 4 ? 0xFFFF : 0;
      case 1: return 0x8FFF;
      default: return y < 4 && cx < 4 ? 0xFFFF : 0;
    }
  };
  for (UINT y = 0; y < 32; ++y) {
    for (UINT x = 0; x < width; ++x) ASSERT_EQ(texels[y * width + x], expected(x, y)) << x << "," << y;
  }

  // A glyph without ink taking over the oldest cell leaves it cleared.
  FlushSprites();
  // Three cells are taken, so 61 more glyphs fill the cache without replacing any. Cell 0, with
  // 'A', is then the oldest and goes to 'D'.
  for (uint32_t code = 0x8240; code < 0x8240 + 61; ++code) cache->GetGlyphCell({true, code});
  CText8 blank(handle, "D");
  blank.Draw(0, 0, -1, nullptr, false);
  EXPECT_EQ(cache->GetCell(0).code, static_cast<uint32_t>('D'));
  texels = Texels16(cache->GetTexture().GetTexture(), width);
  for (UINT y = 0; y < 16; ++y) {
    // The old picture of 'A' is gone, while 'B' next to it keeps its texels: the clearing stays
    // inside the cell too.
    for (UINT x = 0; x < 32; ++x) ASSERT_EQ(texels[y * width + x], x < 16 ? 0 : 0x8FFF) << x << "," << y;
  }
}

// Quads of the game's font (6 x 12: unit 6, lines 12 high, cells of 12 x 20
// on 512 x 512) drawn from (100, 50).
struct Box {
  float x, y, width, height;
  bool operator==(const Box&) const = default;
};
// Lets a failed comparison print the boxes as numbers. It has to be in the namespace of Box to be
// found by gtest.
std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.x << "," << b.y << " " << b.width << "x" << b.height << ")";
}

TEST_F(TextTest, TextsAreLaidOutWithTabStopsLineBreaksAndClipping) {
  Start();
  const uint32_t handle = CreateTextCache(CFont8(6, 12, Gothic), 512, 512);
  struct Case {
    const char* what;
    std::string text;
    int32_t spacing;
    std::optional<RECT> clip;
    std::vector<Box> boxes;
  };
  // Tab stops are 4 units of 6 apart, counted from the start: after 'A' the pen is at 106 and the
  // tab moves it to 124, the next one to 148. Spacing -1 means the font's own line height. With a
  // clip top of 75 the lines lie at 50, 62, 74 and 86: the first two end above it, and the third
  // loses one row and is 11 high. With a clip left of 113, 'C' from 112 to 118 keeps 5 columns.
  const Case cases[] = {
      {"a tab after one unit moves three", "A\tB", -1, {}, {{100, 50, 6, 12}, {124, 50, 6, 12}}},
      {"a second tab moves four", "A\t\tB", -1, {}, {{100, 50, 6, 12}, {148, 50, 6, 12}}},
      {"double-byte glyphs and the wide space take two units", "ア　B", -1, {},
       {{100, 50, 12, 12}, {124, 50, 6, 12}}},
      {"a line break returns to the start", "AB\nC", -1, {},
       {{100, 50, 6, 12}, {106, 50, 6, 12}, {100, 62, 6, 12}}},
      {"explicit spacing", "A\nB", 20, {}, {{100, 50, 6, 12}, {100, 70, 6, 12}}},
      {"lines above the clip are skipped, the one reaching it trimmed", "A\nB\nC\nD", -1, RECT{0, 75, 640, 480},
       {{100, 75, 6, 11}, {100, 86, 6, 12}}},
      {"drawing stops below the bottom", "A\nB\nC", -1, RECT{0, 0, 640, 61}, {{100, 50, 6, 11}}},
      {"glyphs left of the clip are not drawn", "ABCD", -1, RECT{113, 0, 640, 480},
       {{113, 50, 5, 12}, {118, 50, 6, 12}}},
      {"the rest of a line right of the clip is dropped", "ABCD\nE", -1, RECT{0, 0, 105, 480},
       {{100, 50, 5, 12}, {100, 62, 5, 12}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CText8 text(handle, c.text);
    text.Draw(100, 50, c.spacing, c.clip ? &*c.clip : nullptr, false);
    std::vector<Box> boxes;
    // Reading also empties the sprite queue, so no case sees the quads of the one before.
    for (const DrawnQuad& q : FlushAndRead()) boxes.push_back({q.x, q.y, q.width, q.height});
    EXPECT_EQ(boxes, c.boxes);
  }

  // Source rectangles: a single-byte glyph takes the left half of its cell, a
  // double-byte one the whole cell, 20 texels high.
  CTextCache8* cache = FindTextCache(handle);
  CText8 text(handle, "Aア");
  text.Draw(0, 0, -1, nullptr, false);
  const std::vector<DrawnQuad> quads = FlushAndRead();
  ASSERT_EQ(quads.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    // Both glyphs were just drawn, so this is a hit and answers the cell their quads were made
    // from.
    const GlyphCell* cell = cache->GetGlyphCell(ParseText("Aア")[i]);
    EXPECT_FLOAT_EQ(quads[i].u0 * 512, cell->column * 12.0f);
    EXPECT_FLOAT_EQ(quads[i].v0 * 512, cell->row * 20.0f);
    EXPECT_FLOAT_EQ((quads[i].u1 - quads[i].u0) * 512, i == 0 ? 6.0f : 12.0f);
    // The source is 20 texels high though the quad is 12: the vertical scale of 0.6 is applied
    // when the sprite is drawn.
    EXPECT_FLOAT_EQ((quads[i].v1 - quads[i].v0) * 512, 20.0f);
    EXPECT_EQ(quads[i].texture, platform::D3DLabelOf(cache->GetTexture().GetTexture()));
  }
}

TEST_F(TextTest, LevelsAndColoursChooseTheBlendPreset) {
  struct Case {
    const char* what;
    bool grey;
    std::optional<uint32_t> level;  // else black text drawn as it stands
    D3DCOLOR drawn;
    DWORD source, destination;
  };
  // Level 0x180 becomes alpha 0x80: only the low byte counts. On grey glyphs 0x80 goes into red,
  // green and blue, and the quad is added to the picture. Black could add nothing there, so the
  // glyph is drawn in white and the picture multiplied by one minus its brightness: full ink gives
  // black, no ink leaves the picture as it was.
  const Case cases[] = {
      {"alpha glyphs take the level as alpha", false, 0x180, 0x80FFFFFF, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
      {"grey glyphs take it as brightness and add", true, 0x80, 0xFF808080, D3DBLEND_ONE, D3DBLEND_ONE},
      {"black text on grey glyphs darkens", true, std::nullopt, 0xFFFFFFFF, D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.grey) {
      StartGrey();
    } else {
      Start();
    }
    EXPECT_EQ(IsAlphaGlyphFormat(), !c.grey);
    const uint32_t handle = CreateTextCache(CFont8(6, 12, Gothic), 512, 512);
    CText8 text(handle, "A");
    if (c.level) {
      text.Draw(0, 0, *c.level, -1, nullptr, false);
    } else {
      CSprite::SetColor(text, 0xFF000000);
      text.Draw(0, 0, -1, nullptr, false);
      // The white is used for the queued quad only; the text keeps the colour it was given.
      EXPECT_EQ(text.corners[SpriteBottomRight].diffuse, 0xFF000000u);
    }
    const std::vector<DrawnQuad> quads = FlushAndRead();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].color, c.drawn);
    EXPECT_EQ(quads[0].sourceBlend, c.source);
    EXPECT_EQ(quads[0].destinationBlend, c.destination);
    device.reset();
    // Puts the default adapter back for a following case that calls Start, which does not choose
    // one itself.
    platform::ResetD3DFakeAdapters();
  }
}

TEST_F(TextTest, TheDeviceEndReleasesEveryCache) {
  Start();
  const uint32_t first = SmallCache();
  // The same font and size again gives a second cache with its own handle and context, not a
  // shared one.
  const uint32_t second = SmallCache();
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, 0u);
  EXPECT_NE(first, second);
  CText8 text(first, "A");
  EXPECT_EQ(text.texture.GetTexture(), GetTextCacheTexture(first).GetTexture());
  // Ends the device under a text that is still alive. The handle in `text` then finds no cache, so
  // drawing it throws, as does making a new text with that handle. TextDevice's destructor copes
  // with this: it checks whether the device is still initialized.
  CD3D8::GetInstance().Terminate();
  EXPECT_EQ(FindTextCache(first), nullptr);
  EXPECT_EQ(FindTextCache(second), nullptr);
  EXPECT_EQ(glyphs.deletedContexts, 2);
  EXPECT_THROW(text.Draw(0, 0), Common::CNullPointerException);
  EXPECT_THROW(CText8(first, "A"), Common::CNullPointerException);
}

}  // namespace
