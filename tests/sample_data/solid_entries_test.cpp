// The generator's solids and figures: closed meshes that face outward, poses
// that move their pieces, cloth nodes that follow them, motion styles that
// name only poses the figures have, and the manifest faults of the kit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

#include "formats/msh_writer.h"
#include "sample_fixture.h"
#include "sample_world/figure_kit.h"
#include "sample_world/pattern_textures.h"
#include "sample_world/place_meshes.h"
#include "sample_world/sample_content.h"
#include "sample_world/sample_solids.h"
#include "sample_world/solid_shapes.h"

using namespace vorn_tools;
using sample_data_test::SampleFolder;

namespace {

Vec3 At(const MshVertex& v) { return {v.x, v.y, v.z}; }
Vec3 Minus(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 CrossOf(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
float DotOf(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Positions rounded so that seam vertices (same place, other texture
// coordinates) count as one.
std::tuple<long, long, long> Key(const MshVertex& v) {
  return {std::lround(v.x * 1000), std::lround(v.y * 1000), std::lround(v.z * 1000)};
}

// Closed: every edge of a face is met once in the opposite direction by
// another face. Outward: the volume the faces enclose, by their winding, is
// positive (with the floors' winding, whose normal is the cross of the first
// two edges).
struct Closure {
  bool closed = true;
  double volume = 0;
};

Closure Examine(const MshMesh& mesh, size_t frame = 0) {
  const std::vector<MshVertex>& v = mesh.frames.at(frame);
  std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
  Closure result;
  for (const MshFace& f : mesh.faces) {
    const uint16_t corners[3] = {f.a, f.b, f.c};
    for (int k = 0; k < 3; ++k) {
      const auto from = Key(v[corners[k]]), to = Key(v[corners[(k + 1) % 3]]);
      if (from == to) continue;  // a pole's sliver
      ++edges[{from, to}];
    }
    const Vec3 a = At(v[f.a]), b = At(v[f.b]), c = At(v[f.c]);
    result.volume += DotOf(a, CrossOf(Minus(b, a), Minus(c, a))) / 6.0;
  }
  for (const auto& [edge, count] : edges) {
    const auto back = edges.find({edge.second, edge.first});
    if (back == edges.end() || back->second != count) result.closed = false;
  }
  return result;
}

TEST(SolidShapes, EveryKindIsClosedAndFacesOutwardWithItsVolume) {
  struct Case {
    Solid solid;
    double volume;
    double slack;  // the flat sides of the round solids cut a little off
  } cases[] = {
      {Solid::Box({1, 2, 3}, {5, 1, -2}, 0xFFFFFF), 6.0, 0.001},
      {Solid::Cylinder(0.5f, 2, {0, 0, 0}, 0xFFFFFF).Sides(32), 3.14159 * 0.25 * 2, 0.02},
      {Solid::Sphere({1, 1, 1}, {0, 3, 0}, 0xFFFFFF).Sides(32), 4.18879, 0.05},
      {Solid::Cone(1, 3, {0, 0, 0}, 0xFFFFFF).Sides(32), 3.14159, 0.02},
      {Solid::Box({1, 1, 1}, {0, 0, 0}, 0xFFFFFF).Turned({30, 45, 60}), 1.0, 0.001},
  };
  for (const Case& c : cases) {
    const Closure closure = Examine(MakeSolidMsh("s", "OPAQUE", "", {c.solid}));
    EXPECT_TRUE(closure.closed) << static_cast<int>(c.solid.kind);
    EXPECT_NEAR(closure.volume, c.volume, c.volume * c.slack) << static_cast<int>(c.solid.kind);
  }
}

// An open end leaves out its cap, and only its own: the other end and the
// side stay.
TEST(SolidShapes, ACylinderLeavesOutTheCapsOfItsOpenEnds) {
  const auto topAndBottom = [](uint8_t open) {
    Solid cylinder = Solid::Cylinder(0.5f, 2, {0, 0, 0}, 0xFFFFFF).Sides(8);
    cylinder.open = open;
    const MshMesh mesh = MakeSolidMsh("s", "OPAQUE", "", {cylinder});
    std::pair<int, int> caps{0, 0};
    for (const MshFace& f : mesh.faces) {
      const auto& v = mesh.frames[0];
      if (v[f.a].y == v[f.b].y && v[f.b].y == v[f.c].y) ++(v[f.a].y > 1 ? caps.first : caps.second);
    }
    return std::tuple{caps, mesh.faces.size(), Examine(mesh).closed};
  };
  EXPECT_EQ(topAndBottom(0), std::tuple(std::pair(8, 8), size_t{32}, true));
  EXPECT_EQ(topAndBottom(Solid::OpenBottom), std::tuple(std::pair(8, 0), size_t{24}, false));
  EXPECT_EQ(topAndBottom(Solid::OpenTop), std::tuple(std::pair(0, 8), size_t{24}, false));
  EXPECT_EQ(topAndBottom(Solid::OpenBottom | Solid::OpenTop), std::tuple(std::pair(0, 0), size_t{16}, false));
}

TEST(SolidShapes, TheLitSideIsBrighterThanTheSideAwayFromTheLight) {
  const MshMesh box = MakeSolidMsh("s", "OPAQUE", "", {Solid::Box({1, 1, 1}, {0, 0, 0}, 0x808080)});
  uint32_t top = 0, bottom = 0;
  for (const MshFace& f : box.faces) {
    const auto& v = box.frames[0];
    const Vec3 normal = CrossOf(Minus(At(v[f.b]), At(v[f.a])), Minus(At(v[f.c]), At(v[f.a])));
    if (normal[1] > 0.5f) top = v[f.a].diffuse;
    if (normal[1] < -0.5f) bottom = v[f.a].diffuse;
  }
  for (const MshVertex& v : box.frames[0]) EXPECT_EQ(v.diffuse >> 24, 0xFFu);
  EXPECT_GT(top & 0xFF, (bottom & 0xFF) + 40);
}

TEST(SolidShapes, APoseTurnsItsPieceAndWhatHangsFromItAboutThePivot) {
  const std::vector<RigPiece> rig = {{"arm", {0, 1, 0}, ""}, {"hand", {0, 0, 0}, "arm"}};
  const Pose raised{"raised", {{"arm", {{180, 0, 0}, {1, 1, 1}, {0, 0, 0}}}}};
  const auto placed = PoseTransforms(rig, raised);
  const Vec3 hand = placed.at("hand").Point({0, 0, 0});  // hangs one below the shoulder at rest
  EXPECT_NEAR(hand[1], 2.0f, 1e-5f);
  EXPECT_NEAR(hand[2], 0.0f, 1e-5f);
  const Pose stranger{"x", {{"tail", {}}}};
  EXPECT_THROW(PoseTransforms(rig, stranger), std::invalid_argument);
  EXPECT_THROW(MakeSolidMsh("s", "OPAQUE", "", {Solid::Box({1, 1, 1}, {0, 0, 0}, 0, "tail")}, rig), std::invalid_argument);
}

// The highest and lowest y of the vertices of a frame.
std::pair<float, float> Heights(const MshMesh& mesh, size_t frame) {
  float low = 1e9f, high = -1e9f;
  for (const MshVertex& v : mesh.frames[frame]) {
    low = std::min(low, v.y);
    high = std::max(high, v.y);
  }
  return {low, high};
}

size_t PoseIndex(const MshMesh& mesh, const std::string& name) {
  for (size_t i = 0; i < mesh.frameNames.size(); ++i) {
    if (mesh.frameNames[i] == name) return i;
  }
  ADD_FAILURE() << "no pose " << name;
  return 0;
}

TEST(FigureKit, EveryCreatureHasThePosesInOneOrderAndStaysClosedInEach) {
  for (const auto& [figure, part] : std::vector<std::pair<std::string, std::string>>{
           {"hero", "body"}, {"hero", "hands"}, {"hero", "feet"}, {"hero", "face"}, {"person", "whole"},
           {"golem", "whole"}, {"guardian", "whole"}, {"demon", "whole"}, {"slime", "whole"}, {"wyvern", "whole"}}) {
    const MshMesh mesh = MakeFigureMsh(figure, "", MakeFigure(figure, part, {}));
    ASSERT_TRUE(mesh.animated) << figure;
    EXPECT_EQ(mesh.frameNames, CreaturePoses()) << figure;
    const ExmFile cloth = MakeFigureCloth(figure);
    EXPECT_EQ(cloth.poseNames, CreaturePoses()) << figure;
    ASSERT_EQ(cloth.frames.size(), 8u) << figure;
    for (size_t pose = 0; pose < mesh.frames.size(); ++pose) {
      const Closure closure = Examine(mesh, pose);
      EXPECT_TRUE(closure.closed) << figure << " " << part << " " << mesh.frameNames[pose];
      EXPECT_GT(closure.volume, 0) << figure << " " << part << " " << mesh.frameNames[pose];
    }
  }
}

TEST(FigureKit, TheHeroStandsUpRaisesItsSwordAndLiesDownWhenFallen) {
  const MshMesh body = MakeFigureMsh("cloth10", "", MakeFigure("hero", "body", {}));
  const auto [standLow, standHigh] = Heights(body, PoseIndex(body, "stand"));
  EXPECT_NEAR(standLow, 0.14f, 0.05f);  // the trousers end above the shoes
  EXPECT_GT(standHigh, 1.4f);
  EXPECT_LT(Heights(body, PoseIndex(body, "fallen")).second, 0.6f);
  // Raising lifts the sword arm above the shoulders.
  EXPECT_GT(Heights(body, PoseIndex(body, "raise")).second, standHigh + 0.2f);

  const ExmFile cloth = MakeFigureCloth("hero");
  const auto node = [&](uint32_t id, const std::string& pose) {
    for (const ExmFrame& f : cloth.frames) {
      if (f.id == id) return f.poses.at(PoseIndex(body, pose));
    }
    ADD_FAILURE() << "no node " << id;
    return ExmPose{};
  };
  // The blade runs along the node's -z: forward standing, up and back raised.
  const auto blade = [&](const std::string& pose) {
    const ExmPose p = node(0, pose);
    Transform t;
    const float x = p.rotation[0], y = p.rotation[1], z = p.rotation[2], w = p.rotation[3];
    t.m = {{{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w), 0},
            {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w), 0},
            {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y), 0}}};
    return t.Direction({0, 0, -1});
  };
  EXPECT_LT(blade("stand")[2], -0.9f);
  EXPECT_GT(blade("raise")[2], 0.5f);
  EXPECT_LT(blade("strike")[2], -0.8f);
  EXPECT_GT(node(0, "raise").position[1], 1.8f);  // the hand above the head
  EXPECT_NEAR(node(6, "stand").position[1], 1.62f, 0.01f);
  EXPECT_LT(node(6, "fallen").position[1], 0.5f);  // the face goes down with the head
  EXPECT_EQ(node(7, "stand").position[1], node(7, "fallen").position[1]);  // the body's centre stays
}

TEST(FigureKit, TheChestOpensItsLidAndTheSlimeSquashes) {
  const MshMesh chest = MakeFigureMsh("treasure00", "", MakeFigure("chest", "whole", {}));
  ASSERT_EQ(chest.frameNames, (std::vector<std::string>{"closed", "open"}));
  EXPECT_GT(Heights(chest, 1).second, Heights(chest, 0).second + 0.1f);  // the lid stands up behind
  const MshMesh slime = MakeFigureMsh("mon00", "", MakeFigure("slime", "whole", {}));
  EXPECT_LT(Heights(slime, PoseIndex(slime, "fallen")).second, Heights(slime, PoseIndex(slime, "stand")).second - 0.3f);
}

// Thirty slimes fight at once on the software renderer, which pays for every
// face: a slime stays within 140 faces.
TEST(FigureKit, TheSlimeStaysLightForAFightOfThirty) {
  const MshMesh slime = MakeFigureMsh("mon00", "", MakeFigure("slime", "whole", {}));
  EXPECT_LE(slime.faces.size(), 140u);
  EXPECT_GE(slime.faces.size(), 100u) << "the dome, the shine, two eyes and the mouth";
}

TEST(FigureKit, StylesSpreadTheirPosesOverTheFramesAndNameOnlyKnownPoses) {
  const std::vector<AniMotion> motions = MakeStyledMotions({40, 16, 1}, {"walk", "swing", "stand"});
  ASSERT_EQ(motions.size(), 3u);
  EXPECT_EQ(motions[0].keys, (std::vector<std::pair<uint16_t, std::string>>{
                                {0, "stepL"}, {10, "stride"}, {20, "stepR"}, {29, "stride"}, {39, "stepL"}}));
  EXPECT_EQ(motions[1].keys.front().second, "stand");
  EXPECT_EQ(motions[1].keys.back(), (std::pair<uint16_t, std::string>{15, "strike"}));
  EXPECT_EQ(motions[2].keys.size(), 1u);  // a one-frame motion holds one pose
  const std::set<std::string> known(CreaturePoses().begin(), CreaturePoses().end());
  for (const char* style : {"stand", "walk", "run", "runstart", "swing", "recover", "cast", "castend", "flinch", "fall",
                            "lie", "getup", "kneel", "reach", "guard", "blink"}) {
    ASSERT_TRUE(IsMotionStyle(style)) << style;
    const std::vector<AniMotion> styled = MakeStyledMotions({30}, {style});
    for (const auto& [frame, pose] : styled[0].keys) EXPECT_TRUE(known.count(pose)) << style;
  }
  EXPECT_THROW(MakeStyledMotions({10}, {"dance"}), std::invalid_argument);
}

// Walking and running, a humanoid keeps a sole on the floor in every frame
// the game shows, its vertices blended between the keys of the style: the
// lowest point of the figure stays at the floor, where its shadow lies.
TEST(FigureKit, AWalkingOrRunningHumanoidKeepsASoleOnTheFloorInEveryFrame) {
  const std::pair<const char*, const char*> figures[] = {{"hero", "feet"}, {"person", "whole"}, {"woman", "whole"},
                                                         {"golem", "whole"}, {"guardian", "whole"}, {"demon", "whole"}};
  for (const auto& [figure, part] : figures) {
    const MshMesh mesh = MakeFigureMsh("f", "", MakeFigure(figure, part, {}));
    const auto poseIndex = [&](const std::string& pose) {
      return std::find(mesh.frameNames.begin(), mesh.frameNames.end(), pose) - mesh.frameNames.begin();
    };
    for (const char* style : {"walk", "run", "runstart"}) {
      const AniMotion motion = MakeStyledMotions({30}, {style})[0];
      for (size_t k = 0; k + 1 < motion.keys.size(); ++k) {
        const auto& [from, fromPose] = motion.keys[k];
        const auto& [to, toPose] = motion.keys[k + 1];
        const std::vector<MshVertex>& a = mesh.frames.at(poseIndex(fromPose));
        const std::vector<MshVertex>& b = mesh.frames.at(poseIndex(toPose));
        for (uint16_t frame = from; frame <= to; ++frame) {
          const float t = static_cast<float>(frame - from) / static_cast<float>(to - from);
          float lowest = 1e9f;
          for (size_t v = 0; v < a.size(); ++v) lowest = std::min(lowest, a[v].y + (b[v].y - a[v].y) * t);
          EXPECT_NEAR(lowest, 0.0f, 0.02f) << figure << " " << part << ", " << style << " frame " << frame;
        }
      }
    }
  }
}

TEST(PlaceMeshes, AChipsWallsStandOnTheNamedSidesFacingInward) {
  ChipLook look;
  look.walls = "nw";
  const MshMesh chip = MakeChipMsh("c", "OPAQUE", "", look);
  ASSERT_EQ(chip.faces.size(), 6u);  // the floor and two walls
  const auto& v = chip.frames[0];
  std::vector<Vec3> normals;
  for (const MshFace& f : chip.faces) {
    normals.push_back(CrossOf(Minus(At(v[f.b]), At(v[f.a])), Minus(At(v[f.c]), At(v[f.a]))));
  }
  EXPECT_GT(normals[0][1], 0);  // the floor faces up
  EXPECT_LT(normals[2][2], 0);  // the north wall (z = 0) faces into the chip, -z
  EXPECT_GT(normals[4][0], 0);  // the west wall (x = 0) faces +x
  // The texture repeats at one scale: half a repeat a unit by default.
  float most = 0;
  for (const MshVertex& vertex : v) most = std::max(most, vertex.u);
  EXPECT_FLOAT_EQ(most, 2.0f);
}

TEST(SolidEntries, RefuseWhatTheKitDoesNotKnow) {
  struct Case {
    std::u8string entry;
    const char* error;
  } cases[] = {
      {u8"model a.tob figure=dragon", "figure \"dragon\" is not hero"},
      {u8"model a.tob figure=hero part=tail", "has the parts body, hands, gloves, feet and face"},
      {u8"model a.tob figure=slime colour=red", "colour=red is not a colour"},
      {u8"model a.tob figure=slime poses=2", "unknown option poses="},
      {u8"cloth a.exm figure=ghost", "figure \"ghost\""},
      {u8"motions a.ani frames=10 styles=\"0:dance\"", "is not motion:style"},
      {u8"motions a.ani frames=10 styles=\"3:walk\"", "names motion 3 past the 1 motions"},
      {u8"mesh a.msh shape=solid shapes=\"pyramid size=1,1,1\"", "the kind is box, cylinder, sphere, cone or door"},
      {u8"mesh a.msh shape=solid shapes=\"door at=0,0,0\"", "a door needs at= and facing="},
      {u8"mesh a.msh shape=solid shapes=\"door at=0,0,0 facing=up\"", "facing= is n, s, e or w"},
      {u8"mesh a.msh shape=solid shapes=\"door at=0,0,0 facing=n size=1,2,1\"", "a door takes no \"size=1,2,1\""},
      {u8"mesh a.msh shape=solid shapes=\"box radius=1\"", "a box takes no \"radius=1\""},
      {u8"mesh a.msh shape=solid shapes=\"sphere radius=-1\"", "is not above 0"},
      {u8"mesh a.msh shape=solid shapes=\"box at=1,2\"", "\"1,2\" is not x,y,z"},
      {u8"mesh a.msh shape=solid shapes=\"cylinder open=side\"", "open= is bottom, top or both"},
      {u8"mesh a.msh shape=solid shapes=\"cone open=top\"", "a cone takes no \"open=top\""},
      {u8"mesh a.msh shape=chip walls=nx", "walls= is any of n, s, e and w"},
      {u8"mesh a.msh shape=solid shapes=\"box\" emissive=white", "emissive=white is not a colour"},
      {u8"mesh a.msh shape=floor emissive=#ffffff", "unknown option emissive="},
      {u8"texture p.ptx/a fill=tiles size=8x8 colour=#ffffff", "unknown option colour="},
      {u8"effect effect.mta/3 looks=\"Scale:40=1,1,1\"", "is not Scale:frame=x,y,z or Emissive"},
      {u8"effect effect.mta/3 texture=p.ptx/a", "texture= needs model="},
  };
  for (const auto& c : cases) {
    SampleFolder sample;
    sample.Write("game.manifest", u8"[archive main.cr]\n" + c.entry + u8"\n");
    std::string error = sample.LoadError();
    if (error.empty()) {
      try {
        WriteSampleGame(sample.Load(), sample.Game());
      } catch (const std::exception& e) {
        error = e.what();
      }
    }
    EXPECT_THAT(error, ::testing::HasSubstr(c.error)) << sample_data_test::Utf8(c.entry);
  }
}

// A door's pieces each stand out of the wall on the side the door faces, by
// no more than a house's body form reaches past its walls, and reach back
// into the wall (the handle into the leaf): none lies in the wall's plane or
// the leaf's, where the two would tear.
TEST(SolidEntries, EachPieceOfADoorStandsALittleProudOfItsWallOnTheSideItFaces) {
  for (const char facing : {'n', 's', 'e', 'w'}) {
    vorn_tools::ManifestDoor door;
    door.at = {10, 0, -5};
    door.facing = facing;
    const std::vector<vorn_tools::Solid> pieces = vorn_tools::DoorSolids(door);
    ASSERT_FALSE(pieces.empty());
    const int axis = facing == 'n' || facing == 's' ? 2 : 0;
    const float out = facing == 'n' || facing == 'e' ? 1.0f : -1.0f;
    for (const vorn_tools::Solid& piece : pieces) {
      const float a = out * (piece.at[axis] - piece.size[axis] / 2 - door.at[axis]);
      const float b = out * (piece.at[axis] + piece.size[axis] / 2 - door.at[axis]);
      // The leaf's front stands 0.06 out.
      EXPECT_LT(std::min(a, b), 0.055f) << facing << ": a piece at " << piece.at[0] << ", " << piece.at[2];
      EXPECT_GT(std::max(a, b), 0.01f) << facing << ": a piece at " << piece.at[0] << ", " << piece.at[2];
      EXPECT_LE(std::max(a, b), 0.1501f) << facing << ": a piece at " << piece.at[0] << ", " << piece.at[2];
    }
  }
}

// Whether the written mesh holds the four floats in a row (a material colour).
bool HoldsColour(const Bytes& file, const std::array<float, 4>& colour) {
  Bytes pattern(sizeof(colour));
  std::memcpy(pattern.data(), colour.data(), sizeof(colour));
  return std::search(file.begin(), file.end(), pattern.begin(), pattern.end()) != file.end();
}

TEST(SolidEntries, AnEmissiveColourIsTheSubsetsAndBlackWithoutOne) {
  ManifestEntry entry{"mesh", "blade.msh", {{"shape", "solid"}, {"shapes", "box size=0.1,0.1,1"}}, {}};
  EXPECT_FALSE(HoldsColour(WriteMsh(MakeMeshModel(entry)), {1.0f, 128 / 255.0f, 0.0f, 1.0f}));
  EXPECT_TRUE(HoldsColour(WriteMsh(MakeMeshModel(entry)), {0.0f, 0.0f, 0.0f, 0.0f}));
  entry.options["emissive"] = "#ff8000";
  EXPECT_TRUE(HoldsColour(WriteMsh(MakeMeshModel(entry)), {1.0f, 128 / 255.0f, 0.0f, 1.0f}));
}

TEST(PatternTextures, ABlobFadesFromItsCentreAndTilesHaveMortar) {
  ManifestEntry blob{"texture", "p.ptx/s", {{"fill", "blob"}, {"size", "16x16"}, {"colour", "#000000"}}, {}};
  PtxImage image;
  image.width = image.height = 16;
  image.indices.assign(256, 0);
  FillPatternImage(blob, image);
  ASSERT_TRUE(PtxTypeHasAlpha(image.type));
  EXPECT_GT(image.alpha[8 * 16 + 8], 200);
  EXPECT_LT(image.alpha[8 * 16 + 14], image.alpha[8 * 16 + 10]);
  EXPECT_EQ(image.alpha[0], 0);

  ManifestEntry tiles{"texture", "p.ptx/t", {{"fill", "tiles"}, {"size", "16x16"}, {"cells", "2"}}, {}};
  FillPatternImage(tiles, image);
  EXPECT_LT(image.indices[0], 60);            // a corner of mortar
  EXPECT_GT(image.indices[4 * 16 + 4], 120);  // inside a slab
}

TEST(PatternTextures, AHazeIsClearOverTheMiddleAndThickensToTheCornersWithoutHidingThem) {
  ManifestEntry haze{"texture", "p.ptx/h", {{"fill", "haze"}, {"size", "64x64"}, {"colour", "#102030"}}, {}};
  PtxImage image;
  image.width = image.height = 64;
  image.indices.assign(64 * 64, 0);
  FillPatternImage(haze, image);
  ASSERT_TRUE(PtxTypeHasAlpha(image.type));
  EXPECT_EQ(image.palette[image.indices[0]], 0x102030u);
  const auto at = [&](int x, int y) { return image.alpha[static_cast<size_t>(y) * 64 + x]; };
  for (int x = 20; x < 44; ++x) EXPECT_EQ(at(x, 32), 0) << x;
  EXPECT_LT(at(52, 32), at(60, 32));
  EXPECT_LT(at(63, 32), at(63, 63));
  EXPECT_LT(at(0, 0), 255) << "the corners darkened, not hidden";
  EXPECT_GT(at(0, 0), 200);
}

}  // namespace
