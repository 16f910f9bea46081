// The shaped pictures of the sample: where each shape is opaque, clear and
// soft, and how a manifest entry's options place it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "sample_world/picture_fills.h"
#include "sample_world/picture_kit.h"
#include "sample_world/plan_picture.h"
#include "sample_world/sample_content.h"

using namespace vorn_tools;

namespace {

ManifestEntry Texture(std::map<std::string, std::string> options) {
  ManifestEntry entry;
  entry.kind = "texture";
  entry.name = "p.ptx/a";
  entry.options = std::move(options);
  entry.place = {"sample/game.manifest", 2};
  return entry;
}

// Alpha and colour of an image pixel.
uint8_t AlphaAt(const PtxImage& image, uint32_t x, uint32_t y) {
  return PtxTypeHasAlpha(image.type) ? image.alpha[y * image.width + x] : 255;
}
uint32_t ColourAt(const PtxImage& image, uint32_t x, uint32_t y) {
  return image.palette[image.indices[y * image.width + x]] & 0xFFFFFF;
}

// The smallest box holding every pixel with alpha above the threshold.
struct Extent {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Extent VisibleExtent(const PtxImage& image, uint8_t threshold = 0) {
  Extent e;
  for (uint32_t y = 0; y < image.height; ++y) {
    for (uint32_t x = 0; x < image.width; ++x) {
      if (AlphaAt(image, x, y) <= threshold) continue;
      e.x0 = std::min<int>(e.x0, x), e.y0 = std::min<int>(e.y0, y);
      e.x1 = std::max<int>(e.x1, x), e.y1 = std::max<int>(e.y1, y);
    }
  }
  return e;
}

TEST(PictureKit, FrameHasItsBorderAndTranslucentInsideOnlyInItsBoxes) {
  const PtxImage image = MakeShapedTexture(
      Texture({{"fill", "frame"}, {"size", "64x32"}, {"box", "0,0,24,20;32,0,24,20"}, {"colour", "#102040"},
               {"alpha", "128"}, {"border", "#ffffff"}, {"width", "2"}, {"radius", "0"}}),
      "a", 64, 32);
  EXPECT_EQ(image.type, 1u);
  EXPECT_EQ(AlphaAt(image, 0, 10), 255);  // the left edge of the first box
  EXPECT_EQ(ColourAt(image, 0, 10), 0xFFFFFFu);
  EXPECT_EQ(AlphaAt(image, 12, 10), 128);  // its inside
  EXPECT_EQ(ColourAt(image, 12, 10), 0x102040u);
  EXPECT_EQ(AlphaAt(image, 44, 10), 128);  // the second box's inside
  EXPECT_EQ(AlphaAt(image, 28, 10), 0);    // between the boxes
  EXPECT_EQ(AlphaAt(image, 12, 25), 0);    // below them: the field shows
}

TEST(PictureKit, DiscsRingsAndDiamondsAreSolidWhereTheyShouldBe) {
  struct Case {
    const char* fill;
    const char* thickness;
    uint8_t centre, corner, edgeMiddle, nearCorner;  // alpha at (16,16), (1,1), (16,1), (6,6)
  };
  const Case cases[] = {{"disc", "", 255, 0, 255, 255},
                        {"ring", "4", 0, 0, 255, 255},
                        {"diamond", "", 255, 0, 255, 0},
                        {"diamond", "4", 0, 0, 255, 0}};
  for (const Case& c : cases) {
    std::map<std::string, std::string> options{{"fill", c.fill}, {"size", "32x32"}};
    if (*c.thickness) options["thickness"] = c.thickness;
    const PtxImage image = MakeShapedTexture(Texture(options), "a", 32, 32);
    EXPECT_EQ(AlphaAt(image, 16, 16), c.centre) << c.fill << c.thickness;
    EXPECT_EQ(AlphaAt(image, 1, 1), c.corner) << c.fill << c.thickness;
    EXPECT_EQ(AlphaAt(image, 16, 1), c.edgeMiddle) << c.fill << c.thickness;
    EXPECT_EQ(AlphaAt(image, 6, 6), c.nearCorner) << c.fill << c.thickness;
  }
}

TEST(PictureKit, ArrowsAndHandsPointWhereTheySay) {
  for (const char* fill : {"arrow", "hand"}) {
    const PtxImage right =
        MakeShapedTexture(Texture({{"fill", fill}, {"size", "16x16"}, {"direction", "right"}}), "a", 16, 16);
    const PtxImage left =
        MakeShapedTexture(Texture({{"fill", fill}, {"size", "16x16"}, {"direction", "left"}}), "a", 16, 16);
    // Mirror images of each other.
    for (uint32_t y = 0; y < 16; ++y) {
      for (uint32_t x = 0; x < 16; ++x) ASSERT_EQ(AlphaAt(right, x, y), AlphaAt(left, 15 - x, y)) << fill;
    }
  }
  // The arrow's head is its widest part: at the tip's side it is one point.
  const PtxImage down =
      MakeShapedTexture(Texture({{"fill", "arrow"}, {"size", "16x16"}, {"direction", "down"}}), "a", 16, 16);
  int headRow = 0, tailRow = 0;
  for (uint32_t x = 0; x < 16; ++x) {
    headRow += AlphaAt(down, x, 8) > 128;
    tailRow += AlphaAt(down, x, 3) > 128;
  }
  EXPECT_GT(headRow, tailRow);
  EXPECT_GT(tailRow, 0);
}

TEST(PictureKit, SparkFallsOffFromItsCentreToNothingAtItsBox) {
  const PtxImage image =
      MakeShapedTexture(Texture({{"fill", "spark"}, {"size", "64x64"}, {"box", "20,20,24,24"}, {"rays", "0"}}), "a",
                        64, 64);
  EXPECT_GT(AlphaAt(image, 32, 32), 200);
  uint8_t previous = 255;
  for (uint32_t x = 32; x < 44; ++x) {
    EXPECT_LE(AlphaAt(image, x, 29), previous) << x;
    previous = AlphaAt(image, x, 29);
  }
  const Extent e = VisibleExtent(image);
  EXPECT_GE(e.x0, 20);
  EXPECT_LE(e.x1, 43);
  EXPECT_GE(e.y0, 20);
  EXPECT_LE(e.y1, 43);
}

// A light the game adds shows its colour wherever the alpha test lets it
// through: its colour falls off as its alpha does, to a hot core in a faint
// halo, and the same spark for alpha blending keeps its colour whole.
TEST(PictureKit, AddedSparkDimsItsColourOutsideItsCore) {
  const auto spark = [](const char* blend) {
    return MakeShapedTexture(Texture({{"fill", "spark"}, {"size", "64x64"}, {"box", "20,20,24,24"},
                                      {"colour", "#ffffff"}, {"rays", "4"}, {"blend", blend}}),
                             "a", 64, 64);
  };
  const PtxImage added = spark("add"), blended = spark("alpha");
  const auto red = [](const PtxImage& image, uint32_t x, uint32_t y) { return ColourAt(image, x, y) >> 16; };
  EXPECT_GT(red(added, 32, 32), 200u);
  for (const auto& [x, y] : {std::pair{36u, 32u}, {32u, 38u}, {37u, 35u}}) {
    EXPECT_GT(AlphaAt(added, x, y), 0) << x << "," << y;
    EXPECT_LT(red(added, x, y), 52u) << x << "," << y;
    EXPECT_EQ(red(blended, x, y), 255u) << x << "," << y;
  }
  EXPECT_EQ(AlphaAt(added, 10, 10), 0);
}

TEST(PictureKit, CheckerAndGridAlternateByCell) {
  const PtxImage checker = MakeShapedTexture(
      Texture({{"fill", "checker"}, {"size", "16x16"}, {"cell", "4"}, {"from", "#000000"}, {"to", "#ffffff"}}), "a",
      16, 16);
  EXPECT_EQ(checker.type, 0u);
  EXPECT_EQ(ColourAt(checker, 1, 1), 0x000000u);
  EXPECT_EQ(ColourAt(checker, 5, 1), 0xFFFFFFu);
  EXPECT_EQ(ColourAt(checker, 5, 5), 0x000000u);
  const PtxImage grid = MakeShapedTexture(
      Texture({{"fill", "grid"}, {"size", "16x16"}, {"cell", "8"}, {"colour", "#ff0000"}, {"background", "#0000ff"}}),
      "a", 16, 16);
  EXPECT_EQ(ColourAt(grid, 8, 3), 0xFF0000u);
  EXPECT_EQ(ColourAt(grid, 3, 3), 0x0000FFu);
}

TEST(PictureKit, IconIsASymbolOnADiscOfTheKindsColour) {
  const PtxImage image = MakeShapedTexture(
      Texture({{"fill", "icon"}, {"size", "24x24"}, {"symbol", "potion"}, {"colour", "#208040"}, {"ink", "#ffffff"}}),
      "a", 24, 24);
  EXPECT_EQ(AlphaAt(image, 0, 0), 0);          // outside the disc
  EXPECT_EQ(ColourAt(image, 12, 16), 0xFFFFFFu);  // the flask's body
  EXPECT_EQ(ColourAt(image, 4, 12), 0x208040u);   // the disc beside it
  // Every symbol draws something of its ink.
  for (const std::string& symbol : IconSymbols()) {
    const PtxImage icon = MakeShapedTexture(
        Texture({{"fill", "icon"}, {"size", "24x24"}, {"symbol", symbol}, {"colour", "#000000"}, {"ink", "#ffffff"}}),
        "a", 24, 24);
    int inked = 0;  // pixels nearer the ink than the disc
    for (uint32_t i = 0; i < icon.indices.size(); ++i) inked += (icon.palette[icon.indices[i]] & 0xFF) > 0x80;
    EXPECT_GT(inked, 16) << symbol;
  }
}

TEST(PictureKit, ManyColoursKeepTheMostUsedAndMapTheRestNearest) {
  Canvas canvas(32, 32, MakeRgba(0x000000));
  // 1024 distinct greys and blues; the 256 most used are the palette.
  for (uint32_t y = 0; y < 32; ++y) {
    for (uint32_t x = 0; x < 32; ++x) canvas.Replace(x, y, MakeRgba((y * 32 + x) % 1024 * 0x40 / 64 | 0x800000), 1);
  }
  for (uint32_t x = 0; x < 32; ++x) canvas.Replace(x, 0, MakeRgba(0x00ff00), 1);
  const PtxImage image = CanvasToPtxImage(canvas, "a");
  EXPECT_EQ(image.type, 0u);
  EXPECT_EQ(image.palette[0] & 0xFFFFFF, 0x00FF00u);  // the most used first
  EXPECT_EQ(ColourAt(image, 3, 0), 0x00FF00u);
  // Every other pixel is within a step of its colour.
  for (uint32_t y = 1; y < 32; ++y) {
    for (uint32_t x = 0; x < 32; ++x) {
      const uint32_t want = (y * 32 + x) % 1024 * 0x40 / 64 | 0x800000, got = ColourAt(image, x, y);
      EXPECT_LE(std::abs(static_cast<int>(want & 0xFF) - static_cast<int>(got & 0xFF)), 4);
    }
  }
}

TEST(PictureKit, PlanShowsTheHighestSolidOverEachPointFromTheOrigin) {
  // A low green slab under a red block, at 8 pixels a unit from the corner.
  const std::vector<Solid> solids = {Solid::Box({4, 0.1f, 4}, {2, 0.05f, -2}, 0x00FF00),
                                     Solid::Box({1, 1, 1}, {1.5f, 0.5f, -2.5f}, 0xFF0000)};
  const PtxImage image = MakePlanImage("plan", 48, 40, solids, 0x000080);
  EXPECT_EQ(ColourAt(image, 2, 2), 0x00FF00u);    // (0.25, -0.25) on the slab
  EXPECT_EQ(ColourAt(image, 12, 20), 0xFF0000u);  // (1.5, -2.5) on the block above it
  EXPECT_EQ(ColourAt(image, 7, 20), 0x00FF00u);   // just west of the block
  EXPECT_EQ(ColourAt(image, 33, 2), 0x000080u);   // past the slab's east edge
  EXPECT_EQ(ColourAt(image, 2, 33), 0x000080u);   // past its south edge
}

// The extent of the text's shape within the band of rows top..top + rows.
Extent BandExtent(const PtxImage& image, uint32_t top, uint32_t rows) {
  Extent e;
  for (uint32_t y = top; y < top + rows; ++y) {
    for (uint32_t x = 0; x < image.width; ++x) {
      if (AlphaAt(image, x, y) == 0) continue;
      e.x0 = std::min<int>(e.x0, x), e.x1 = std::max<int>(e.x1, x);
    }
  }
  return e;
}

TEST(PictureKit, TextStandsAtTheLeftOrEachLineCentredAcrossThePicture) {
  // A short line over a long one, each in a band of 24 rows.
  for (const char* align : {"", "left", "centre"}) {
    SCOPED_TRACE(align);
    std::map<std::string, std::string> options{{"fill", "text"}, {"size", "160x48"}, {"rows", "24"},
                                               {"text", "AB|VORN SOFT"}, {"height", "16"}};
    if (*align) options["align"] = align;
    const PtxImage image = MakeTextureImage(Texture(options), "a");
    for (const uint32_t top : {0u, 24u}) {
      const Extent line = BandExtent(image, top, 24);
      ASSERT_GE(line.x1, line.x0) << "line at " << top << " drawn";
      const int left = line.x0, right = static_cast<int>(image.width) - 1 - line.x1;
      if (std::string(align) == "centre") {
        EXPECT_LE(std::abs(left - right), 3) << "line at " << top << ": " << left << " | " << right;
      } else {
        EXPECT_LE(left, 4) << "line at " << top;
        EXPECT_GT(right, left + 40) << "line at " << top;
      }
    }
  }
}

TEST(PictureKit, EntriesRefuseBadShapesWithTheirLine) {
  struct Case {
    std::map<std::string, std::string> options;
    std::string expected;
  };
  const Case cases[] = {
      {{{"fill", "frame"}, {"size", "8x8"}, {"box", "0,0,9,8"}}, "sample/game.manifest:2: p.ptx/a: box=0,0,9,8 is not"},
      {{{"fill", "frame"}, {"size", "8x8"}, {"box", "0,0,4"}}, "sample/game.manifest:2: p.ptx/a: box=0,0,4 is not"},
      {{{"fill", "icon"}, {"size", "8x8"}, {"symbol", "teapot"}}, "sample/game.manifest:2: p.ptx/a: symbol=teapot is not one of sword"},
      {{{"fill", "hand"}, {"size", "8x8"}, {"direction", "up"}}, "sample/game.manifest:2: p.ptx/a: direction=up is not left or right"},
      {{{"fill", "spark"}, {"size", "8x8"}, {"rays", "3"}}, "sample/game.manifest:2: p.ptx/a: rays= is 0, 4 or 8"},
      {{{"fill", "spark"}, {"size", "8x8"}, {"blend", "glow"}}, "sample/game.manifest:2: p.ptx/a: blend= is alpha or add"},
      {{{"fill", "disc"}, {"size", "8x8"}, {"thickness", "3"}}, "sample/game.manifest:2: texture p.ptx/a: unknown option thickness="},
      {{{"fill", "text"}, {"size", "8x8"}, {"text", "A"}, {"align", "middle"}}, "sample/game.manifest:2: p.ptx/a: align= is left or centre"},
  };
  for (const Case& c : cases) {
    std::string error;
    try {
      MakeTextureImage(Texture(c.options), "a");
    } catch (const ManifestError& e) {
      error = e.what();
    }
    EXPECT_EQ(error.substr(0, c.expected.size()), c.expected) << error;
  }
}

}  // namespace
