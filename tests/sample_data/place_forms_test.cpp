// The kit's one rule for a place's collision forms: which parts of a picture
// the body, camera and hit forms hold and how, the camera form's clearance,
// a form's own changes, and the picture lines that get their forms from it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "sample_fixture.h"
#include "sample_world/manifest_values.h"
#include "sample_world/place_form_entries.h"
#include "sample_world/place_forms.h"
#include "sample_world/place_meshes.h"
#include "sample_world/sample_solids.h"

using namespace vorn_tools;
using sample_data_test::SampleFolder;
using ::testing::FloatEq;
using ::testing::HasSubstr;
using ::testing::Pointwise;

namespace {

Solid Parted(Solid solid, const std::string& part) {
  solid.part = part;
  return solid;
}

// A house of walls and two roofs turned about x, with a door, a tree of a
// trunk and two crowns, a torch, a wall and the ground.
std::vector<Solid> Picture() {
  return {
      Solid::Box({20, 0.1f, 20}, {0, -0.05f, 0}, 0x90D060).Tiled(0.25f),
      Parted(Solid::Box({0.4f, 2.4f, 20}, {-10.2f, 1.2f, 0}, 0xB8AC94), "wall1"),
      Parted(Solid::Box({5, 2.6f, 4}, {4, 1.3f, -5}, 0xE8DCC0), "house1"),
      Parted(Solid::Box({5.4f, 0.15f, 2.5f}, {4, 3.05f, -6.05f}, 0xA04830).Turned({-30, 0, 0}), "house1"),
      Parted(Solid::Box({5.4f, 0.15f, 2.5f}, {4, 3.05f, -3.95f}, 0xA04830).Turned({30, 0, 0}), "house1"),
      Parted(Solid::Cylinder(0.18f, 1.2f, {-3, 0, 4}, 0x7A5030), "tree2"),
      Parted(Solid::Cone(1.1f, 2.2f, {-3, 1, 4}, 0x3C8A3C), "tree2"),
      Parted(Solid::Cone(0.8f, 1.6f, {-3, 2.2f, 4}, 0x48A048), "tree2"),
      Parted(Solid::Cylinder(0.05f, 0.5f, {-9.75f, 1.3f, 2}, 0x7A5030), "torch"),
      Parted(Solid::Sphere({0.1f, 0.16f, 0.1f}, {-9.75f, 1.9f, 2}, 0xFFC040), "torch"),
  };
}

const ManifestEntry* Entry(const SampleGameSources& sources, const std::string& name) {
  for (const ManifestContainer& container : sources.manifest.containers) {
    for (const ManifestEntry& entry : container.entries) {
      if (entry.name == name) return &entry;
    }
  }
  return nullptr;
}

std::vector<float> Numbers(const Solid& s) {
  return {s.size[0], s.size[1], s.size[2], s.at[0], s.at[1], s.at[2]};
}

TEST(PlaceForms, EachPartIsHeldByItsKind) {
  const struct {
    const char* part;
    PartHold hold;
  } cases[] = {{"", PartHold::AsDrawn},          {"wall3", PartHold::AsDrawn},   {"torch", PartHold::None},
               {"kerb12", PartHold::None},         {"trim", PartHold::None},       {"door", PartHold::None},
               {"house5", PartHold::Box},          {"counter", PartHold::Box},     {"table3", PartHold::Box},
               {"tree4", PartHold::Round},         {"barrel", PartHold::Round},    {"barrel7", PartHold::Round},
               {"awning", PartHold::CameraBox},    {"arch", PartHold::CameraAsDrawn},
               {"post2", PartHold::CameraAsDrawn}};
  for (const auto& c : cases) EXPECT_EQ(HoldOf(c.part), c.hold) << c.part;
  try {
    HoldOf("fountain2");
    ADD_FAILURE() << "an unknown kind is held";
  } catch (const std::invalid_argument& error) {
    EXPECT_THAT(error.what(), HasSubstr("\"fountain2\""));
    EXPECT_THAT(error.what(), HasSubstr("house"));
  }
}

TEST(PlaceForms, TheBodyAndHitFormsHoldTheGroundTheWallsTheHouseAndTheTreeButNoTorch) {
  for (PlaceForm form : {PlaceForm::Body, PlaceForm::Hit}) {
    const std::vector<Solid> held = PlaceFormSolids(Picture(), form);
    ASSERT_EQ(held.size(), 4u);
    // As drawn, plain: white, the texture once, uncut.
    EXPECT_THAT(Numbers(held[0]), Pointwise(FloatEq(), std::vector<float>{20, 0.1f, 20, 0, -0.05f, 0}));
    EXPECT_EQ(held[0].colour, 0xFFFFFFu);
    EXPECT_EQ(held[0].tile, 0);
    EXPECT_THAT(Numbers(held[1]), Pointwise(FloatEq(), Numbers(Picture()[1])));
    // The house one box round its walls and its roofs: the roofs' width, their
    // reach out past the walls and the ridge's height.
    const Solid& house = held[2];
    EXPECT_EQ(house.kind, SolidKind::Box);
    EXPECT_EQ(house.turn, (Vec3{0, 0, 0}));
    EXPECT_NEAR(house.size[0], 5.4f, 1e-4f);
    EXPECT_NEAR(house.at[2] - house.size[2] / 2, -6.05f - 1.25f * 0.866f - 0.075f * 0.5f, 1e-3f);
    EXPECT_NEAR(house.at[1] + house.size[1] / 2, 3.05f + 1.25f * 0.5f + 0.075f * 0.866f, 1e-3f);
    EXPECT_NEAR(house.at[1] - house.size[1] / 2, 0, 1e-5f);
    // The tree an upright cylinder about its trunk, out to its wider crown
    // and up to the top of the upper one, as many sides as its crowns.
    const Solid& tree = held[3];
    EXPECT_EQ(tree.kind, SolidKind::Cylinder);
    EXPECT_THAT(Numbers(tree), Pointwise(FloatEq(), std::vector<float>{1.1f, 3.8f, 0, -3, 0, 4}));
    EXPECT_EQ(tree.sides, 8);
  }
}

TEST(PlaceForms, TheCameraFormStandsTheClearanceOutOfEveryPieceAndOnlyAboutTheGround) {
  const std::vector<Solid> body = PlaceFormSolids(Picture(), PlaceForm::Body);
  const std::vector<Solid> camera = PlaceFormSolids(Picture(), PlaceForm::Camera);
  ASSERT_EQ(camera.size(), body.size());
  const float c = CameraClearance;
  EXPECT_LT(c, 0.5f) << "the point the camera looks at, at the hero's body radius, would start inside";
  // The ground widens about itself, its top where it was.
  EXPECT_THAT(Numbers(camera[0]), Pointwise(FloatEq(), std::vector<float>{20 + 2 * c, 0.1f, 20 + 2 * c, 0, -0.05f, 0}));
  // A wall and the house: on every side and twice that above, the foot where it was.
  for (size_t k : {1u, 2u}) {
    const Solid &b = body[k], &w = camera[k];
    EXPECT_NEAR(w.size[0], b.size[0] + 2 * c, 1e-5f);
    EXPECT_NEAR(w.size[2], b.size[2] + 2 * c, 1e-5f);
    EXPECT_NEAR(w.at[1] + w.size[1] / 2, b.at[1] + b.size[1] / 2 + 2 * c, 1e-5f);
    EXPECT_NEAR(w.at[1] - w.size[1] / 2, b.at[1] - b.size[1] / 2, 1e-5f);
  }
  EXPECT_THAT(Numbers(camera[3]), Pointwise(FloatEq(), std::vector<float>{1.1f + c, 3.8f + 2 * c, 0, -3, 0, 4}));
}

TEST(PlaceForms, AnAwningKeepsOnlyTheCameraOut) {
  const std::vector<Solid> stall = {
      Parted(Solid::Box({2, 1, 0.75f}, {0, 0.5f, 0}, 0x8A3030), "counter"),
      Parted(Solid::Box({0.12f, 2.4f, 0.12f}, {-1, 1.2f, 2}, 0xC89868), "awning"),
      Parted(Solid::Box({2.4f, 0.08f, 2.8f}, {0, 2.45f, 0.85f}, 0x8A3030), "awning"),
      Parted(Solid::Box({0.3f, 0.3f, 0.05f}, {0.6f, 1.13f, 0.1f}, 0x806040), "ware"),
  };
  EXPECT_EQ(PlaceFormSolids(stall, PlaceForm::Body).size(), 1u);
  const std::vector<Solid> camera = PlaceFormSolids(stall, PlaceForm::Camera);
  ASSERT_EQ(camera.size(), 2u);
  EXPECT_NEAR(camera[1].size[0], 2.4f + 2 * CameraClearance, 1e-5f);
  EXPECT_NEAR(camera[1].at[1] + camera[1].size[1] / 2, 2.49f + 2 * CameraClearance, 1e-5f);
}

// An arch walked through: two pillars under a lintel. The body walks through
// it; the camera form holds each piece as drawn, the clearance wider, and
// keeps its opening open below the lintel.
TEST(PlaceForms, AnArchKeepsOnlyTheCameraOutOfItsPillarsAndLintel) {
  const std::vector<Solid> arch = {
      Parted(Solid::Box({0.2f, 2, 0.2f}, {-0.8f, 1, 0}, 0xD0D0E0), "arch"),
      Parted(Solid::Box({0.2f, 2, 0.2f}, {0.8f, 1, 0}, 0xD0D0E0), "arch"),
      Parted(Solid::Box({1.8f, 0.25f, 0.25f}, {0, 2.1f, 0}, 0xD0D0E0), "arch"),
  };
  EXPECT_TRUE(PlaceFormSolids(arch, PlaceForm::Body).empty());
  EXPECT_TRUE(PlaceFormSolids(arch, PlaceForm::Hit).empty());
  const std::vector<Solid> camera = PlaceFormSolids(arch, PlaceForm::Camera);
  ASSERT_EQ(camera.size(), 3u);
  const float c = CameraClearance;
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(camera[k].colour, 0xFFFFFFu);
    EXPECT_NEAR(camera[k].size[0], arch[k].size[0] + 2 * c, 1e-5f) << k;
    EXPECT_NEAR(camera[k].size[2], arch[k].size[2] + 2 * c, 1e-5f) << k;
    EXPECT_NEAR(camera[k].at[1] - camera[k].size[1] / 2, arch[k].at[1] - arch[k].size[1] / 2, 1e-5f) << k;
  }
  // The opening between the widened pillars, under the lintel's foot.
  EXPECT_NEAR((camera[1].at[0] - camera[1].size[0] / 2) - (camera[0].at[0] + camera[0].size[0] / 2), 1.4f - 2 * c,
              1e-5f);
  EXPECT_NEAR(camera[2].at[1] - camera[2].size[1] / 2, 1.975f, 1e-5f);
}

// A sphere's size holds its radii: its top is its centre plus its y radius,
// so that one sunk half into the ground still rises out of it.
TEST(PlaceForms, TheCameraFormWidensASphereAboveTheGroundByItsTop) {
  const struct {
    float y;
    bool onGround;
  } cases[] = {{-0.05f, false}, {0.05f, false}, {-0.1f, true}, {-0.3f, true}};
  for (const auto& c : cases) {
    const Solid sphere = Solid::Sphere({0.2f, 0.1f, 0.2f}, {0, c.y, 0}, 0xFFFFFF);
    const Solid wide = CameraWidened(sphere);
    EXPECT_NEAR(wide.size[0], 0.2f + CameraClearance, 1e-6f) << c.y;
    EXPECT_NEAR(wide.size[1], 0.1f + (c.onGround ? 0 : 2 * CameraClearance), 1e-6f) << "a sphere at " << c.y;
  }
}

TEST(PlaceForms, AFormLeavesPartsOutByNameOrKindAndHoldsItsOwnSolidsAsTheyAre) {
  FormChanges changes;
  changes.without = {"wall", "tree2"};
  changes.added = {Solid::Box({64, 12, 0.8f}, {32, 6, -0.4f}, 0xFFFFFF)};
  const std::vector<Solid> camera = PlaceFormSolids(Picture(), PlaceForm::Camera, changes);
  ASSERT_EQ(camera.size(), 3u);
  EXPECT_EQ(camera[1].kind, SolidKind::Box);  // the house
  EXPECT_THAT(Numbers(camera[2]), Pointwise(FloatEq(), std::vector<float>{64, 12, 0.8f, 32, 6, -0.4f}));
  changes.without = {"fountain"};
  EXPECT_THROW(PlaceFormSolids(Picture(), PlaceForm::Body, changes), std::invalid_argument);
}

TEST(PlaceForms, TheSolidsTextReadsBackFloatForFloat) {
  std::vector<Solid> solids = Picture();
  solids.push_back(Solid::Cylinder(0.3f, 1.7f, {0.1f, 0, -2.3f}, 0x102030).Sides(14));
  solids.back().size[2] = 0.2f;
  solids.back().open = Solid::OpenTop;
  SampleFolder sample;
  const std::string text = SolidsText(solids);
  sample.Write("game.manifest", std::u8string(u8"[archive main.cr]\nmesh a.msh shape=solid shapes=\"") +
                                    std::u8string(text.begin(), text.end()) + u8"\"\n");
  const SampleGameSources sources = sample.Load();
  const std::vector<Solid> back = ManifestSolids(*Entry(sources, "a.msh"), "shapes");
  ASSERT_EQ(back.size(), solids.size());
  for (size_t k = 0; k < solids.size(); ++k) {
    EXPECT_EQ(back[k].kind, solids[k].kind) << k;
    // A cone's third size is not written: it has none of its own.
    const int sizes = solids[k].kind == SolidKind::Cone ? 2 : 3;
    for (int i = 0; i < sizes; ++i) EXPECT_EQ(back[k].size[i], solids[k].size[i]) << k;
    EXPECT_EQ(back[k].at, solids[k].at) << k;
    EXPECT_EQ(back[k].turn, solids[k].turn) << k;
    EXPECT_EQ(back[k].colour, solids[k].colour) << k;
    EXPECT_EQ(back[k].tile, solids[k].tile) << k;
    EXPECT_EQ(back[k].sides, solids[k].sides) << k;
    EXPECT_EQ(back[k].open, solids[k].open) << k;
    EXPECT_EQ(back[k].part, solids[k].part) << k;
  }
}

TEST(PlaceForms, APictureLineGetsTheFormsItNamesAsLinesOfTheirOwn) {
  SampleFolder sample;
  sample.Write("game.manifest",
               u8"[archive main.cr]\n"
               u8"mesh hall.msh shape=solid texture=kit.ptx/white forms=body,camera part=house "
               u8"camera=\"+box size=1,12,1 at=0,6,0\" shapes=\"box size=4,3,4 at=0,1.5,0 colour=#a0a0a0; "
               u8"cylinder radius=0.05 height=0.5 at=0,1.3,-2.1 part=torch\"\n"
               u8"mesh td_a0_00.msh shape=chip walls=nw texture=kit.ptx/white forms=body,camera,hit "
               u8"shapes=\"box size=2,2.5,2 at=3,1.25,-3 colour=#ffffff; sphere radius=0.1 at=1,2,-1 part=torch\"\n"
               u8"texture kit.ptx/white fill=flat size=8x8\n");
  const SampleGameSources sources = sample.Load();
  EXPECT_EQ(Entry(sources, "2_hall.msh"), nullptr);
  const ManifestEntry* body = Entry(sources, "0_hall.msh");
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->Has("texture"));
  EXPECT_EQ(body->Option("shapes", ""), "box size=4,3,4 at=0,1.5,0");
  const ManifestEntry* camera = Entry(sources, "1_hall.msh");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(ManifestSolids(*camera, "shapes").size(), 2u);
  for (const char* prefix : {"0_", "1_", "2_"}) {
    const ManifestEntry* chip = Entry(sources, prefix + std::string("td_a0_00.msh"));
    ASSERT_NE(chip, nullptr) << prefix;
    EXPECT_EQ(chip->Option("walls", ""), "nw");
    EXPECT_EQ(ManifestSolids(*chip, "shapes").size(), 1u);
    EXPECT_EQ(chip->Has("inset"), prefix == std::string("1_")) << prefix;
  }
}

TEST(PlaceForms, FaultsOfAPictureLinesFormsAreNamed) {
  const struct {
    const char* options;
    const char* message;
  } cases[] = {
      {"forms=body,roof", "\"roof\""},
      {"forms=body camera=\"-house\"", "camera= changes a form"},
      {"forms=body body=\"-fountain\"", "no part \"fountain\""},
      {"forms=body body=\"house\"", "neither -<part> nor +<solid>"},
      {"forms=body part=fountain", "\"fountain\" is of no kind"},
      {"forms=body body=\"-house\"", "the body form holds nothing"},
  };
  for (const auto& c : cases) {
    SampleFolder sample;
    const std::string part = std::string(c.options).find("part=") == std::string::npos ? "part=house " : "";
    const std::string manifest = "[archive main.cr]\nmesh hall.msh shape=solid " + part + c.options +
                                 " shapes=\"box size=4,3,4 at=0,1.5,0\"\n";
    sample.Write("game.manifest", std::u8string(manifest.begin(), manifest.end()));
    const std::string error = sample.LoadError();
    EXPECT_THAT(error, HasSubstr("hall.msh")) << c.options;
    EXPECT_THAT(error, HasSubstr(c.message)) << c.options;
  }
}

// The chip's walls as the camera form holds them: the clearance into the
// square, past its corners and above the picture's walls.
TEST(PlaceForms, ACameraChipsWallsStandTheInsetIn) {
  ChipLook look;
  look.walls = "n";
  const MshMesh plain = MakeChipMsh("c", "OPAQUE", "", look);
  look.inset = CameraClearance;
  const MshMesh inset = MakeChipMsh("c", "OPAQUE", "", look);
  ASSERT_EQ(plain.frames.front().size(), 8u);
  ASSERT_EQ(inset.frames.front().size(), 8u);
  for (size_t k = 4; k < 8; ++k) {
    const MshVertex &p = plain.frames.front()[k], &i = inset.frames.front()[k];
    EXPECT_FLOAT_EQ(p.z, 0);
    EXPECT_FLOAT_EQ(i.z, -CameraClearance);
    EXPECT_FLOAT_EQ(i.x, p.x == 0 ? -CameraClearance : p.x + CameraClearance);
    EXPECT_FLOAT_EQ(i.y, p.y == 0 ? 0 : p.y + CameraClearance);
  }
  // The floor stays the chip's square.
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(inset.frames.front()[k].x, plain.frames.front()[k].x);
}

// The sample writes no collision form by hand where its picture gives it: a
// mesh line named as a form ("0_", "1_", "2_") lists no solids of its own.
TEST(PlaceForms, TheSamplesFormsAreMadeFromTheirPicturesNotWrittenBesideThem) {
  const Manifest manifest = LoadManifest(VORN_SAMPLE_MANIFEST);
  const std::regex formName("[012]_.*\\.msh");
  for (const ManifestContainer& container : manifest.containers) {
    for (const ManifestEntry& entry : container.entries) {
      if (entry.kind != "mesh" || !std::regex_match(entry.name, formName)) continue;
      EXPECT_FALSE(entry.Has("shapes")) << entry.place.file << ":" << entry.place.line << " " << entry.name;
      // A flat body or camera form holds no wall: the hero and the eye would
      // pass through every one the picture draws.
      if (entry.name[0] != '2') {
        EXPECT_NE(entry.Option("shape", ""), "floor") << entry.place.file << ":" << entry.place.line << " " << entry.name;
      }
    }
  }
}

// A map drawn by a picture that makes a camera form reads it: without
// camera=yes the game takes the body form, which stands no clearance off
// the walls.
TEST(PlaceForms, AMapWhosePictureMakesACameraFormReadsIt) {
  const Manifest manifest = LoadManifest(VORN_SAMPLE_MANIFEST);
  std::set<std::string> withCamera;
  for (const ManifestContainer& container : manifest.containers) {
    for (const ManifestEntry& entry : container.entries) {
      if (entry.kind != "mesh" || !entry.Has("forms")) continue;
      for (const std::string& form : ManifestFields(entry.Required("forms"), ','))
        if (form == "camera") withCamera.insert(entry.name);
    }
  }
  ASSERT_TRUE(withCamera.contains("town.msh"));
  int maps = 0;
  for (const ManifestContainer& container : manifest.containers) {
    for (const ManifestEntry& entry : container.entries) {
      if (entry.kind != "map" || !entry.Has("mesh") || !withCamera.contains(entry.Required("mesh"))) continue;
      ++maps;
      EXPECT_EQ(entry.Option("camera", "no"), "yes") << entry.place.file << ":" << entry.place.line << " " << entry.name;
    }
  }
  EXPECT_GT(maps, 10);
}

}  // namespace
