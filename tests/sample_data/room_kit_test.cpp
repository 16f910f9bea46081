// The room kit: a place's plan as its picture, and its collision forms as the
// kit's one rule makes them from that picture. The walls close the floor in
// every form, a door is drawn before its wall and leaves the wall whole, each
// piece of furniture is a part of its own that the forms hold round what is
// drawn of it (rugs, hatches and torches they do not), and one mesh line of
// the manifest gives the place's four meshes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sample_fixture.h"
#include "sample_world/place_forms.h"
#include "sample_world/room_entries.h"
#include "sample_world/room_kit.h"
#include "sample_world/sample_solids.h"

using namespace vorn_tools;
using sample_data_test::SampleFolder;

namespace {

// Whether the point lies inside the box (turned only about the upright) or
// the upright cylinder.
bool InsideBox(const Solid& box, const Vec3& p, float slack = 0) {
  if (box.kind == SolidKind::Cylinder) {
    return std::hypot(p[0] - box.at[0], p[2] - box.at[2]) <= std::max(box.size[0], box.size[2]) + slack &&
           p[1] >= box.at[1] - slack && p[1] <= box.at[1] + box.size[1] + slack;
  }
  if (box.kind != SolidKind::Box) return false;
  const float r = -box.turn[1] * 3.14159265f / 180.0f, c = std::cos(r), s = std::sin(r);
  const float dx = p[0] - box.at[0], dz = p[2] - box.at[2];
  const float lx = c * dx + s * dz, lz = -s * dx + c * dz;
  return std::fabs(lx) <= box.size[0] / 2 + slack && std::fabs(p[1] - box.at[1]) <= box.size[1] / 2 + slack &&
         std::fabs(lz) <= box.size[2] / 2 + slack;
}

bool InsideAny(const std::vector<Solid>& solids, const Vec3& p) {
  return std::any_of(solids.begin(), solids.end(), [&](const Solid& s) { return InsideBox(s, p); });
}

RoomPlan Hall() {
  RoomPlan plan;
  plan.x0 = 10;
  plan.z0 = -20;
  plan.x1 = 22;
  plan.z1 = -10;
  plan.doors = {{'s', 16}, {'w', -15}};
  return plan;
}

const PlaceForm CollisionForms[] = {PlaceForm::Body, PlaceForm::Camera, PlaceForm::Hit};

// The picture of the plan, then its body, camera and hit forms.
std::vector<std::vector<Solid>> EveryForm(const RoomPlan& plan) {
  const std::vector<Solid> picture = RoomSolids(plan);
  std::vector<std::vector<Solid>> forms = {picture};
  for (PlaceForm form : CollisionForms) forms.push_back(PlaceFormSolids(picture, form));
  return forms;
}

TEST(RoomKit, TheWallsCloseTheFloorInEveryFormAndLeaveItFree) {
  const RoomPlan plan = Hall();
  for (const std::vector<Solid>& solids : EveryForm(plan)) {
    // A tenth of a unit beyond each edge, at the heights the body and the
    // camera's eye move at, doors included: always in a wall.
    for (float y : {0.4f, 1.2f, 2.0f, 3.0f, 3.6f}) {
      for (float x = 10.05f; x < 22; x += 0.5f) {
        EXPECT_TRUE(InsideAny(solids, {x, y, -9.9f})) << "north of " << x << " at " << y;
        EXPECT_TRUE(InsideAny(solids, {x, y, -20.1f})) << "south of " << x << " at " << y;
      }
      for (float z = -19.95f; z < -10; z += 0.5f) {
        EXPECT_TRUE(InsideAny(solids, {9.9f, y, z})) << "west of " << z << " at " << y;
        EXPECT_TRUE(InsideAny(solids, {22.1f, y, z})) << "east of " << z << " at " << y;
      }
    }
    // The floor under the middle, nothing above it.
    EXPECT_TRUE(InsideAny(solids, {16, -0.05f, -15}));
    EXPECT_FALSE(InsideAny(solids, {16, 1.0f, -15}));
  }
}

TEST(RoomKit, ADoorIsDrawnBeforeItsWallAndTheCollisionFormsHoldTheWallBehindIt) {
  const RoomPlan plan = Hall();
  const std::vector<Solid> picture = RoomSolids(plan);
  // The leaf of the south door: a box between 0.02 and 0.2 in front of the
  // wall's face, none of its faces on the face's plane.
  const auto leaf = std::find_if(picture.begin(), picture.end(), [](const Solid& s) {
    return InsideBox(s, {16, 1.2f, -19.93f}) && s.size[2] < 0.1f;
  });
  ASSERT_NE(leaf, picture.end());
  EXPECT_GT(leaf->at[2] - leaf->size[2] / 2, -20.0f + 0.02f);
  EXPECT_EQ(leaf->colour, RoomDoor{}.colour);
  EXPECT_EQ(leaf->part, "door");
  // A door on its wall's face is walked up to, not into: the forms hold the
  // wall whole behind it, the camera's the clearance out past the leaf.
  for (PlaceForm form : CollisionForms) {
    const std::vector<Solid> solids = PlaceFormSolids(picture, form);
    EXPECT_TRUE(InsideAny(solids, {16, 1.2f, -20.05f})) << "the wall behind the door";
    EXPECT_TRUE(InsideAny(solids, {9.95f, 1.2f, -15})) << "the west door's wall";
    EXPECT_EQ(InsideAny(solids, {16, 1.2f, -19.85f}), form == PlaceForm::Camera) << "before the leaf";
  }
  RoomPlan off = plan;
  off.doors = {{'e', -10.5f}};
  EXPECT_THROW(RoomSolids(off), std::invalid_argument);
  off.doors = {{'x', -15}};
  EXPECT_THROW(RoomSolids(off), std::invalid_argument);
}

TEST(RoomKit, EveryPieceIsAPartHeldRoundWhatIsDrawnOfItAndRugsHatchesAndTorchesAreOnlyDrawn) {
  for (const std::string& kind : RoomPieceKinds()) {
    RoomPlan plan = Hall();
    plan.doors.clear();
    const RoomPlan bare = plan;
    plan.pieces = {{"rug", 18, -18}, {kind, 15, -14, {0, 0, 0}, 90}};
    const std::vector<Solid> drawn = RoomSolids(plan);
    const size_t own = RoomSolids(bare).size() + 2;  // the rug's two solids
    ASSERT_GT(drawn.size(), own) << kind << " draws something";
    for (size_t k = own; k < drawn.size(); ++k) EXPECT_EQ(drawn[k].part, kind + "2") << kind << " solid " << k - own;
    const bool onlyDrawn = kind == "rug" || kind == "hatch" || kind == "torch";
    for (PlaceForm form : CollisionForms) {
      const std::vector<Solid> held = PlaceFormSolids(drawn, form);
      const size_t walls = PlaceFormSolids(RoomSolids(bare), form).size();
      if (onlyDrawn) {
        EXPECT_EQ(held.size(), walls) << kind;
        continue;
      }
      ASSERT_EQ(held.size(), walls + 1) << kind;
      // The middle of every drawn solid of the piece lies in its one solid.
      for (size_t k = own; k < drawn.size(); ++k) {
        EXPECT_TRUE(InsideBox(held.back(), drawn[k].at, 0.2f))
            << kind << ": drawn solid " << k - own << " at (" << drawn[k].at[0] << ", " << drawn[k].at[1] << ", "
            << drawn[k].at[2] << ") is outside its form";
      }
    }
  }
  RoomPlan plan = Hall();
  plan.pieces = {{"throne", 15, -14}};
  EXPECT_THROW(RoomSolids(plan), std::invalid_argument);
}

TEST(RoomKit, OneMeshLineGivesThePlacesPictureAndItsThreeCollisionForms) {
  SampleFolder sample;
  sample.Write("game.manifest", u8"[archive main.cr]\n"
                                u8"texture room.ptx/planks fill=planks size=32x32 from=#302010 to=#c0a070\n"
                                u8"mesh hall.msh shape=place texture=room.ptx/planks area=10,-20,22,-10 "
                                u8"doors=\"s 16; w -15 width=1.2\" pieces=\"counter 16,-11; table 14,-16 turn=90; "
                                u8"torch 10.1,-12\"\n"
                                u8"texture roommini.ptx/hall fill=plan plan=hall.msh size=192x176\n");
  const SampleGameSources sources = sample.Load();
  std::vector<std::string> names;
  const ManifestEntry* body = nullptr;
  for (const ManifestEntry& entry : sources.manifest.containers.front().entries) {
    if (entry.kind != "mesh") continue;
    names.push_back(entry.name + " " + entry.Option("shape", "") + (entry.Has("texture") ? " drawn" : ""));
    if (entry.name == "0_hall.msh") body = &entry;
  }
  EXPECT_THAT(names, testing::ElementsAre("hall.msh place drawn", "0_hall.msh solid", "1_hall.msh solid",
                                          "2_hall.msh solid"));
  // The body holds the counter and the table where the line puts them, and no torch.
  ASSERT_NE(body, nullptr);
  const std::vector<Solid> held = ManifestSolids(*body, "shapes");
  EXPECT_TRUE(InsideAny(held, {16, 0.5f, -11})) << "the counter";
  EXPECT_TRUE(InsideAny(held, {14, 0.7f, -16})) << "the table's top";
  EXPECT_FALSE(InsideAny(held, {10.1f, 1.9f, -12})) << "the torch";
  WriteSampleGame(sources, sample.Game());
  EXPECT_TRUE(std::filesystem::is_regular_file(sample.Game() / "main" / "cr" / "main.cr"));

  sample.Write("game.manifest", u8"[archive main.cr]\n"
                                u8"mesh hall.msh shape=place area=10,-20,22,-10 pieces=\"throne 16,-11\"\n");
  EXPECT_THAT(sample.LoadError(), testing::AllOf(testing::HasSubstr("game.manifest:2"),
                                                 testing::HasSubstr("no furniture of the kind \"throne\"")));
  sample.Write("game.manifest", u8"[archive main.cr]\nmesh hall.msh shape=place area=10,-20,22,-10 doors=\"s\"\n");
  EXPECT_THAT(sample.LoadError(), testing::HasSubstr("is not <n|s|e|w>"));
  sample.Write("game.manifest", u8"[archive main.cr]\nmesh hall.msh shape=place area=22,-20,10,-10\n");
  EXPECT_THAT(sample.LoadError(), testing::HasSubstr("x0 < x1"));
}

// A desk two wide and half a unit deep, turned a quarter about the upright,
// and a figure of half a unit coming up to it: it stands against the desk's
// faces, not in them, whichever way round the desk is turned; the floor
// under it holds nobody off.
TEST(RoomKit, AFigureReachesIntoTheFootOfATurnedPieceWidenedByItsRadius) {
  RoomPlan plan = Hall();
  plan.pieces = {{"desk", 16, -15, {2, 0.78f, 0.5f}, 90}};
  const std::vector<Solid> body = PlaceFormSolids(RoomSolids(plan), PlaceForm::Body);
  const Solid& floor = body.front();
  const Solid& desk = body.back();
  struct Case {
    float x, z;
    bool reaches;
  };
  const Case cases[] = {
      {16.74f, -15, true}, {16.76f, -15, false},  // half its depth and the radius east of the middle
      {15.26f, -15, true}, {15.24f, -15, false},  // and west
      {16, -13.51f, true}, {16, -13.49f, false},  // half its width and the radius north
      {16.7f, -13.55f, true}, {16.8f, -13.4f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReachesInto(desk, c.x, c.z, 0.5f), c.reaches) << "a figure at (" << c.x << ", " << c.z << ")";
    EXPECT_FALSE(ReachesInto(floor, c.x, c.z, 0.5f)) << "the floor at (" << c.x << ", " << c.z << ")";
  }
}

}  // namespace
