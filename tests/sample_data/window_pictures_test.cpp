// The sample's window and status panel frames darken the scene behind them
// enough that the dimmest text of the menus (grey, half bright) still reads
// on them, light on dark, over the brightest scene, a white one, and over one
// as grey as the text itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "sample_world/picture_fills.h"
#include "sample_world/sample_content.h"
#include "sample_world/sample_manifest.h"

using namespace vorn_tools;

namespace {

// Relative luminance of an sRGB colour given as 0-255 channels.
double Luminance(double red, double green, double blue) {
  const auto linear = [](double channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

bool IsWindowOrPanel(const std::string& name) {
  return name.starts_with("image01.ptx/window") || name == "image00.ptx/gauge00" || name == "image00.ptx/gauge01" ||
         name == "image00.ptx/gauge02";
}

// The inside's middle: of the first box when the picture has boxes.
void InsidePoint(const ManifestEntry& entry, const PtxImage& image, uint32_t& x, uint32_t& y) {
  x = image.width / 2, y = image.height / 2;
  if (!entry.Has("box")) return;
  unsigned bx = 0, by = 0, bw = 0, bh = 0;
  ASSERT_EQ(std::sscanf(entry.Option("box", "").c_str(), "%u,%u,%u,%u", &bx, &by, &bw, &bh), 4);
  x = bx + bw / 2, y = by + bh / 2;
}

TEST(WindowPictures, GreyTextReadsOnEveryWindowAndPanelOverAWhiteAndAGreyScene) {
  constexpr double Grey = 128, White = 255, LeastContrast = 3.0;
  const double text = Luminance(Grey, Grey, Grey);
  const Manifest manifest = LoadManifest(VORN_SAMPLE_MANIFEST);
  int checked = 0;
  for (const ManifestContainer& container : manifest.containers) {
    for (const ManifestEntry& entry : container.entries) {
      if (entry.kind != "texture" || !IsWindowOrPanel(entry.name)) continue;
      SCOPED_TRACE(entry.name);
      const PtxImage image = MakeTextureImage(entry, entry.name);
      uint32_t x = 0, y = 0;
      InsidePoint(entry, image, x, y);
      const size_t at = static_cast<size_t>(y) * image.width + x;
      const double alpha = PtxTypeHasAlpha(image.type) ? image.alpha[at] / 255.0 : 1.0;
      const uint32_t colour = image.palette[image.indices[at]];
      for (const double scene : {White, Grey}) {
        const auto over = [&](uint32_t shift) { return alpha * ((colour >> shift) & 0xFF) + (1 - alpha) * scene; };
        const double inside = Luminance(over(16), over(8), over(0));
        EXPECT_LT(inside, text) << "over a scene of " << scene << ", alpha " << alpha * 255;
        EXPECT_GE(Contrast(text, inside), LeastContrast) << "over a scene of " << scene << ", alpha " << alpha * 255;
      }
      ++checked;
    }
  }
  EXPECT_EQ(checked, 14) << "the ten window frames, the name plate and the panel's three";
}

}  // namespace
