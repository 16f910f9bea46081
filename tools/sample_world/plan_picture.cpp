/*
 * Draws solids as seen from above into a picture with a palette. A solid's colour gets its palette
 * index first, then the solid becomes a mesh whose triangles are drawn one after another. They
 * share one buffer of heights as large as the picture, so where solids overlap the height at the
 * pixel decides, and the order of the list counts just for equal heights.
 */
#include "sample_world/plan_picture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

namespace vorn_tools {

namespace {

struct PlanPoint {
  float x, y, height;
};

// World units become pixels while the height stays in units: x = 2, z = -3 lands at pixel 16, 24.
PlanPoint OnPlan(const MshVertex& v) { return {v.x * PlanPixelsPerUnit, -v.z * PlanPixelsPerUnit, v.y}; }

// Every pixel whose middle the triangle covers keeps the triangle's height
// there when it is above what the pixel holds.
void DrawTriangle(const PlanPoint& a, const PlanPoint& b, const PlanPoint& c, uint8_t index, PtxImage& image,
                  std::vector<float>& heights) {
  // Twice the signed area, its sign given by the winding. The weights below are divided by it with
  // its sign, so they come out positive inside the triangle for either winding.
  const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  if (std::fabs(area) < 1e-6f) return;  // an upright face shows no area from above
  // May start one pixel early (3.2 gives 2, whose middle is 2.5), which the weight test sorts out.
  // A triangle wholly off the picture leaves an empty range or pixels that fail that test.
  const auto low = [](float v) { return std::max(0, static_cast<int>(std::floor(v - 0.5f))); };
  const int x0 = low(std::min({a.x, b.x, c.x})), y0 = low(std::min({a.y, b.y, c.y}));
  const int x1 = std::min<int>(static_cast<int>(image.width) - 1, static_cast<int>(std::max({a.x, b.x, c.x})));
  const int y1 = std::min<int>(static_cast<int>(image.height) - 1, static_cast<int>(std::max({a.y, b.y, c.y})));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      const float wa = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / area;
      const float wb = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / area;
      const float wc = 1.0f - wa - wb;
      if (wa < 0 || wb < 0 || wc < 0) continue;
      const float height = wa * a.height + wb * b.height + wc * c.height;
      const size_t at = static_cast<size_t>(y) * image.width + static_cast<size_t>(x);
      // At equal heights the face drawn first stays.
      if (height <= heights[at]) continue;
      heights[at] = height;
      image.indices[at] = index;
    }
  }
}

}  // namespace

PtxImage MakePlanImage(const std::string& name, uint32_t width, uint32_t height, const std::vector<Solid>& solids,
                       uint32_t background) {
  PtxImage image;
  image.name = name;
  image.width = width;
  image.height = height;
  image.palette[0] = 0xFF000000u | background;
  image.indices.assign(static_cast<size_t>(width) * height, 0);
  // Lower than any face, so that solids below height 0 still cover the background.
  std::vector<float> heights(image.indices.size(), -std::numeric_limits<float>::infinity());
  std::map<uint32_t, uint8_t> indexOf;
  for (const Solid& solid : solids) {
    auto found = indexOf.find(solid.colour);
    if (found == indexOf.end()) {
      // Index 0 is taken by the background, which leaves 1 to 255 in a byte; the 256th colour
      // would wrap round to 0.
      if (indexOf.size() == 255) throw std::invalid_argument("a plan holds at most 255 colours of solids");
      const auto next = static_cast<uint8_t>(indexOf.size() + 1);
      image.palette[next] = 0xFF000000u | solid.colour;
      found = indexOf.emplace(solid.colour, next).first;
    }
    const MshMesh mesh = MakeSolidMsh("plan", "plan", "", {solid});
    const std::vector<MshVertex>& v = mesh.frames.front();
    for (const MshFace& f : mesh.faces) {
      DrawTriangle(OnPlan(v[f.a]), OnPlan(v[f.b]), OnPlan(v[f.c]), found->second, image, heights);
    }
  }
  return image;
}

}  // namespace vorn_tools
