// The flat tops of the towns' and the street's meshes (grass, sand roads,
// the square's paving, the posts and the houses): no two that overlap lie in
// one plane, or nearly so, where the depth buffer cannot tell which is in
// front and they tear and flicker; and every decal on the ground stays below
// the shadows, which lie 0.01 above the ground a figure stands on, so that a
// shadow is neither drawn in the plane of a road nor hidden under one, and
// none below the ground, where the grass would hide it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "sample_world/sample_manifest.h"
#include "sample_world/sample_solids.h"

namespace {

using vorn_tools::Solid;
using vorn_tools::SolidKind;

// Two tops closer than this in height are one plane to the depth buffer
// seen from across a town.
constexpr float SamePlane = 0.002f;
// The shadows' lift above the ground (the body form's ground lies at 0).
constexpr float ShadowLift = 0.01f;
// Tops this low are decals on the ground, walked over.
constexpr float DecalTop = 0.05f;

struct Top {
  float y, minX, maxX, minZ, maxZ;
  std::string what;
};

// The up-facing flat top of a solid standing upright; none for a turned one.
bool FlatTop(const Solid& s, Top* top) {
  if (std::fabs(s.turn[0]) > 0.01f || std::fabs(s.turn[2]) > 0.01f) return false;
  if (s.kind == SolidKind::Box) {
    const float quarters = s.turn[1] / 90.0f;
    if (std::fabs(quarters - std::round(quarters)) > 0.001f) return false;
    const bool across = std::lround(std::fabs(quarters)) % 2 == 1;
    const float hx = (across ? s.size[2] : s.size[0]) * 0.5f, hz = (across ? s.size[0] : s.size[2]) * 0.5f;
    *top = {s.at[1] + s.size[1] * 0.5f, s.at[0] - hx, s.at[0] + hx, s.at[2] - hz, s.at[2] + hz, ""};
    return true;
  }
  if (s.kind == SolidKind::Cylinder) {
    const float r = s.size[2] > 0 ? s.size[2] : s.size[0];  // the top's radius
    *top = {s.at[1] + s.size[1], s.at[0] - r, s.at[0] + r, s.at[2] - r, s.at[2] + r, ""};
    return true;
  }
  return false;
}

// Tops that only meet along an edge do not overlap.
bool Overlap(const Top& a, const Top& b) {
  constexpr float Edge = 0.001f;
  return a.minX < b.maxX - Edge && b.minX < a.maxX - Edge && a.minZ < b.maxZ - Edge && b.minZ < a.maxZ - Edge;
}

class TownPlanes : public ::testing::TestWithParam<const char*> {};

TEST_P(TownPlanes, NoTwoOverlappingTopsShareAPlaneAndEveryDecalLiesUnderTheShadows) {
  const vorn_tools::Manifest manifest = vorn_tools::LoadManifest(VORN_SAMPLE_MANIFEST);
  std::vector<Top> tops;
  for (const vorn_tools::ManifestContainer& container : manifest.containers) {
    for (const vorn_tools::ManifestEntry& entry : container.entries) {
      if (entry.kind != "mesh" || entry.name != GetParam()) continue;
      for (const Solid& solid : vorn_tools::ManifestSolids(entry, "shapes")) {
        Top top;
        if (!FlatTop(solid, &top)) continue;
        top.what = std::string(solid.kind == SolidKind::Box ? "box" : "cylinder") + " at (" +
                   std::to_string(solid.at[0]) + ", " + std::to_string(solid.at[1]) + ", " +
                   std::to_string(solid.at[2]) + ")";
        tops.push_back(top);
      }
    }
  }
  ASSERT_GE(tops.size(), 2u) << GetParam() << ": its ground and a road at least";
  for (size_t i = 0; i < tops.size(); ++i) {
    if (tops[i].y < -0.0005f && tops[i].y > -DecalTop) {
      ADD_FAILURE() << GetParam() << ": the top of the " << tops[i].what << " at " << tops[i].y
                    << " lies under the ground";
    }
    if (tops[i].y > 0.0005f && tops[i].y < DecalTop) {
      EXPECT_LT(tops[i].y, ShadowLift - SamePlane) << GetParam() << ": the top of the " << tops[i].what << " at "
                                                   << tops[i].y << " covers or meets the shadows at " << ShadowLift;
    }
    for (size_t j = i + 1; j < tops.size(); ++j) {
      if (!Overlap(tops[i], tops[j])) continue;
      EXPECT_GE(std::fabs(tops[i].y - tops[j].y), SamePlane)
          << GetParam() << ": the tops of the " << tops[i].what << " and the " << tops[j].what << " lie at "
          << tops[i].y << " and " << tops[j].y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TownMeshes, TownPlanes, ::testing::Values("town.msh", "street.msh"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           const std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
